// Export of a 5000-word text against the espeak-ng command writing the same text with the same
// voice; then the time from a read to the first samples in the audio sink. Ratio printed last.
#include "core/speech/SpeechExport.h"
#include "platform/speech/EspeakVoice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    QString text;
    const QString sentence = QStringLiteral("Learners of English read this text aloud every day. ");
    for (int i = 0; i < 5000 / 9 + 1; ++i)
        text += sentence;
    QFile input(dir.filePath(QStringLiteral("text.txt")));
    input.open(QIODevice::WriteOnly);
    input.write(text.toUtf8());
    input.close();

    EspeakVoice voice;
    voice.setVoice(0); // en-us
    // Best of a few alternating rounds: one slow round on a shared machine says little.
    constexpr int kRounds = 3;
    double baseline = 1e300;
    double ours = 1e300;
    QElapsedTimer clock;
    for (int round = 0; round < kRounds; ++round) {
        clock.start();
        QProcess::execute(QStringLiteral("espeak-ng"),
                          {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-f"),
                           input.fileName(), QStringLiteral("-w"),
                           dir.filePath(QStringLiteral("baseline.wav"))});
        baseline = std::min(baseline, clock.nsecsElapsed() / 1e6);
        clock.restart();
        ExportSpeech(voice, text, dir.filePath(QStringLiteral("export.wav")));
        ours = std::min(ours, clock.nsecsElapsed() / 1e6);
    }

    // Median time from the read to the first samples in the sink.
    std::vector<double> firstSamples;
    for (int round = 0; round < 5; ++round) {
        double firstSample = -1;
        QEventLoop loop;
        const auto connection = QObject::connect(&voice, &EspeakVoice::audioHanded, &loop, [&] {
            if (firstSample < 0)
                firstSample = clock.nsecsElapsed() / 1e6;
            loop.quit();
        });
        clock.restart();
        voice.speak(text, SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
        loop.exec();
        QObject::disconnect(connection);
        voice.speak(QString(), SpeechEngine::PurgeBeforeSpeak);
        firstSamples.push_back(firstSample);
    }
    const double coldFirstSample = firstSamples.front();
    std::sort(firstSamples.begin(), firstSamples.end());
    const double firstSample = firstSamples[firstSamples.size() / 2];

    out << "first sample to the audio sink: " << coldFirstSample << " ms on the first read, median "
        << firstSample << " ms (goal under 50 ms)\n";
    out << "espeak-ng command: " << baseline << " ms, export: " << ours << " ms\n";
    out << "export / espeak-ng ratio: " << ours / baseline << " (goal at most 1.2)" << Qt::endl;
    return 0;
}
