// From the model's last sample to the start of recording in the practice window's automatic run,
// through the null sink and the sine source, against starting the recorder on its own.
#include "practice/PracticeWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kSentences = 8;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    // Takes go to a folder of our own, never into the user's data.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList sentences;
    for (int i = 0; i < kSentences; ++i)
        sentences << QStringLiteral("Sentence number %1 is short.").arg(i + 1);
    PracticeWindow window(PracticeDocument{sentences.join(u' '), QString(), QString(), 0});

    // Baseline: starting the recorder from rest.
    std::vector<double> direct;
    for (int i = 0; i < kSentences; ++i) {
        QElapsedTimer clock;
        clock.start();
        window.recorder().start(1000);
        direct.push_back(clock.nsecsElapsed() / 1e6);
        window.recorder().cancel();
    }

    // The run: the model ends, the recording begins; then on to the next sentence.
    std::vector<double> gaps;
    QElapsedTimer sinceModel;
    bool waitingForAudio = false;
    QObject::connect(&window.player(), &ClipPlayer::finished, [&] { sinceModel.start(); });
    QObject::connect(&window.recorder(), &TakeRecorder::started, [&] {
        if (window.session().step() != PracticeSession::Step::Recording || !sinceModel.isValid())
            return;
        gaps.push_back(sinceModel.nsecsElapsed() / 1e6);
        waitingForAudio = true;
    });
    int sentence = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (window.session().step() == PracticeSession::Step::Recording && waitingForAudio) {
            waitingForAudio = false;
            // Stop here and go on with the next sentence.
            window.session().goTo(++sentence);
            sinceModel.invalidate();
            if (sentence >= kSentences)
                app.quit();
            else
                window.session().setAutomatic(true);
        }
    });
    poll.start();
    window.session().setAutomatic(true);
    QTimer::singleShot(120000, &app, &QApplication::quit);
    app.exec();

    if (gaps.empty()) {
        out << "no recording started (is a sound server with an input running?)" << Qt::endl;
        return 1;
    }
    out << "model's last sample played to recording started: median " << Median(gaps) << " ms, worst "
        << *std::max_element(gaps.begin(), gaps.end()) << " ms over " << gaps.size()
        << " sentences (budget 100 ms)\n";
    out << "starting the recorder from rest: median " << Median(direct) << " ms\n";
    out << "model end to recording / recorder start ratio: " << Median(gaps) / std::max(0.001, Median(direct))
        << Qt::endl;
    return 0;
}
