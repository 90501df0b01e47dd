// Export of a 5000-word text with its subtitles, lyrics and timeline against the export of the
// wave alone. Ratio printed last.
#include "core/speech/FileVoice.h"
#include "core/speech/SpeechExport.h"
#include "core/text/AnsiCodec.h"
#include "core/timeline/TimedSpeechExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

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
    constexpr int kRounds = 3;
    double alone = 1e300;
    double timed = 1e300;
    qsizetype cues = 0;
    QElapsedTimer clock;
    for (int round = 0; round < kRounds; ++round) {
        clock.start();
        ExportSpeech(voice, ansi::toCrLf(text), dir.filePath(QStringLiteral("alone.wav")));
        alone = std::min(alone, clock.nsecsElapsed() / 1e6);
        clock.restart();
        const auto timeline =
            ExportTimedSpeech(voice, text, dir.filePath(QStringLiteral("timed.wav")), files);
        timed = std::min(timed, clock.nsecsElapsed() / 1e6);
        cues = timeline ? timeline->sentences.size() : 0;
    }
    out << "export of the wave alone:         " << alone << " ms\n";
    out << "export with srt, vtt, lrc, json:  " << timed << " ms (" << cues << " cues)\n";
    out << "ratio timed/alone: " << timed / alone << " (budget 1.1)" << Qt::endl;
    return 0;
}
