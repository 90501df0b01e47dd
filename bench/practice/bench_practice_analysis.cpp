// Analysing a 10-second take (loudness, voice activity, pitch, MFCC) and comparing it with its
// model, against a bare pass of one FFT per frame over the same take.
#include "BenchText.h"
#include "core/practice/ReadAloud.h"

#include "core/practice/Fft.h"
#include "core/practice/Frames.h"
#include "core/practice/SpeechAnalysis.h"
#include "core/practice/TakeComparison.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <complex>
#include <functional>

using namespace practice;

namespace {

struct Times {
    // Starts out larger than any real time, so the first round always replaces it.
    double wallMs = 1e300;
    double cpuMs = 1e300;
};

// The best of several rounds, by the wall clock and by CPU time.
Times Best(int rounds, const std::function<void()>& work) {
    Times best;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = CpuMs();
        work();
        // The two minima are kept apart and may come from different rounds.
        best.cpuMs = std::min(best.cpuMs, CpuMs() - cpu);
        best.wallMs = std::min(best.wallMs, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main() {
    QTextStream out(stdout);
    const QString text = LibraryText(60);
    const AudioClip model =
        testsignal::ReadAloud(text, QStringLiteral("en-us"), 175, {300}).audio.slice(0, 10000);
    const AudioClip take =
        testsignal::ReadAloud(text, QStringLiteral("en-gb"), 150, {500, 900}).audio.slice(0, 10000);
    // The model is analysed once, outside the timing, so the timed work covers only the take.
    const SpeechAnalysis modelAnalysis = Analyse(model);

    // Each timed pass feeds the volatile sink, so the compiler cannot drop work whose results are
    // otherwise unused.
    volatile float sink = 0;
    const Times baseline = Best(7, [&] {
        std::vector<std::complex<float>> frame(kFftSize);
        for (size_t at = 0; at + kFrameSamples <= take.samples.size(); at += kHopSamples) {
            // The frame is cleared each time, because only its first kFrameSamples entries get
            // samples; the rest of the kFftSize buffer stays zero, and a last frame shorter than
            // kFrameSamples is skipped.
            std::fill(frame.begin(), frame.end(), std::complex<float>());
            for (int n = 0; n < kFrameSamples; ++n)
                frame[size_t(n)] = take.samples[at + size_t(n)];
            Fft(frame);
            sink = sink + std::norm(frame[1]);
        }
    });
    const Times analyseOnly = Best(7, [&] { sink = sink + float(Analyse(take).frames()); });
    double ratioFound = 0;
    // durationRatio is dereferenced without a check, so the comparison has to yield a ratio.
    const Times analysis =
        Best(7, [&] { ratioFound = *CompareTake(modelAnalysis, Analyse(take)).durationRatio; });

    out << "take: " << take.durationMs() / 1000 << " s; model: " << model.durationMs() / 1000
        << " s; duration ratio found: " << ratioFound << "\n";
    out << "analysing the take: " << analyseOnly.wallMs << " ms (CPU " << analyseOnly.cpuMs
        << " ms); with the comparison against the analysed model: " << analysis.wallMs << " ms (CPU "
        << analysis.cpuMs << " ms) (budget 100 ms)\n";
    out << "one FFT per frame over the take: " << baseline.wallMs << " ms (CPU " << baseline.cpuMs
        << " ms)\n";
    // CPU times are used because on a busy machine the wall clock also counts time other programs
    // ran.
    out << "analysis and comparison / bare FFT pass ratio (CPU): " << analysis.cpuMs / baseline.cpuMs
        << Qt::endl;
    return 0;
}
