// Aligning a reading of over three minutes that we did not time ourselves (another voice, another
// rate, pauses of uneven length) with the text, and how close the sentence starts come, against
// the rendering of the text alone, which the alignment has to do first.
#include "BenchText.h"
#include "core/practice/ReadAloud.h"

#include "core/practice/RecordingAlignment.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

using namespace practice;

int main() {
    QTextStream out(stdout);
    QString text = LibraryText(440);
    const testsignal::Reading reading =
        testsignal::ReadAloud(text, QStringLiteral("en-gb"), 140, {300, 1200, 500, 2000, 150, 800, 400});
    out << "recording: " << reading.audio.durationMs() / 60000 << " minutes, " << reading.onsetsMs.size()
        << " sentences\n";

    QElapsedTimer clock;
    clock.start();
    double cpu = CpuMs();
    RenderSentences(text, 0, 160);
    const double rendering = clock.nsecsElapsed() / 1e6;
    const double renderingCpu = CpuMs() - cpu;

    clock.start();
    cpu = CpuMs();
    const SpeechTimeline timeline = *AlignRecording(text, reading.audio);
    const double alignment = clock.nsecsElapsed() / 1e6;
    const double alignmentCpu = CpuMs() - cpu;

    std::vector<double> errors;
    for (qsizetype i = 0; i < timeline.sentences.size() && size_t(i) < reading.onsetsMs.size(); ++i)
        errors.push_back(std::abs(double(timeline.sentences[i].beginMs) - reading.onsetsMs[size_t(i)]));
    std::sort(errors.begin(), errors.end());
    const auto within = std::count_if(errors.begin(), errors.end(), [](double e) { return e <= 150; });
    out << "aligning the recording (rendering the text included): " << alignment / 1000 << " s (CPU "
        << alignmentCpu / 1000 << " s) (budget 5 s)\n";
    out << "sentence starts within 150 ms: " << within << " of " << reading.onsetsMs.size() << " ("
        << 100.0 * double(within) / double(reading.onsetsMs.size())
        << " %, goal at least 95 %); median error " << errors[errors.size() / 2] << " ms, largest "
        << errors.back() << " ms\n";
    out << "rendering the text alone: " << rendering / 1000 << " s (CPU " << renderingCpu / 1000 << " s)\n";
    out << "alignment / rendering ratio: " << alignment / rendering << Qt::endl;
    return 0;
}
