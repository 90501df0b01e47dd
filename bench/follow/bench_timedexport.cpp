// Export of a 5000-word text with its subtitles, lyrics and timeline against the export of the
// wave alone. Best of alternating rounds, in wall time and in the process's CPU time; on a shared
// machine the CPU time says more, so its ratio is printed last.
#include "core/speech/FileVoice.h"
#include "core/speech/SpeechExport.h"
#include "core/text/AnsiCodec.h"
#include "core/timeline/TimedSpeechExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>

namespace {
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    QString text;
    const QString sentence = QStringLiteral("Learners of English read this text aloud, every day.\n");
    for (int i = 0; i < 5000 / 9 + 1; ++i)
        text += sentence;

    FileVoice voice;
    voice.setVoice(0);
    TimedFiles files{dir.filePath(QStringLiteral("t.srt")), dir.filePath(QStringLiteral("t.vtt")),
                     dir.filePath(QStringLiteral("t.lrc")), dir.filePath(QStringLiteral("t.json"))};
    // Best of alternating rounds: one slow round on a shared machine says little.
    constexpr int kRounds = 5;
    double alone = 1e300;
    double timed = 1e300;
    double aloneCpu = 1e300;
    double timedCpu = 1e300;
    qsizetype cues = 0;
    QElapsedTimer clock;
    for (int round = 0; round < kRounds; ++round) {
        double cpu = cpuMs();
        clock.start();
        ExportSpeech(voice, ansi::toCrLf(text), dir.filePath(QStringLiteral("alone.wav")));
        alone = std::min(alone, clock.nsecsElapsed() / 1e6);
        aloneCpu = std::min(aloneCpu, cpuMs() - cpu);
        cpu = cpuMs();
        clock.restart();
        const auto timeline =
            ExportTimedSpeech(voice, text, dir.filePath(QStringLiteral("timed.wav")), files);
        timed = std::min(timed, clock.nsecsElapsed() / 1e6);
        timedCpu = std::min(timedCpu, cpuMs() - cpu);
        cues = timeline ? timeline->sentences.size() : 0;
    }
    out << "export of the wave alone:         " << alone << " ms, CPU " << aloneCpu << " ms\n";
    out << "export with srt, vtt, lrc, json:  " << timed << " ms, CPU " << timedCpu << " ms (" << cues
        << " cues)\n";
    out << "wall ratio timed/alone: " << timed / alone << '\n';
    out << "ratio timed/alone (CPU): " << timedCpu / aloneCpu << " (budget 1.1)" << Qt::endl;
    return 0;
}
