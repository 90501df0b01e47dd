#pragma once

// Reads a text of the given number of words through the real voice and sink into a pane, with
// the word mark on or off, and reports what happened.
#include "core/text/AnsiCodec.h"
#include "follow/WordFollower.h"
#include "platform/speech/EspeakVoice.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

inline QString benchText(int words) {
    const QString sentence = QStringLiteral("Learners of English read this text aloud, every day. ");
    QString text;
    for (int i = 0; i < words / 9 + 1; ++i)
        text += sentence;
    return text;
}

inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct FollowRun {
    double cpuMs = 0;
    double wallMs = 0;
    std::vector<double> lagsMs;  // per word: from its first sample leaving the sink to its mark
    double worstLookGapMs = 0;   // the longest time the sink's clock went unwatched
    double worstLookGapAtMs = 0; // and when it ended, from the start of the reading
    std::vector<std::pair<double, double>> lateMarks; // over 10 ms: when each was due, and its lag
    // Times when a thread that only sleeps 1 ms at a time woke more than 20 ms late: the whole
    // process was held up (by the machine, not by the reading), from start to end.
    std::vector<std::pair<double, double>> machineStalls;
    // Whether a mark due at dueMs and shown lagMs later waited through a stall of the machine.
    bool heldByMachine(double dueMs, double lagMs) const {
        return std::any_of(machineStalls.begin(), machineStalls.end(), [&](const auto& stall) {
            return stall.first < dueMs + lagMs && stall.second > dueMs;
        });
    }
};

// probe: also watch the sink's clock every millisecond to time when each word starts sounding.
inline FollowRun readAloud(const QString& text, bool mark, bool probe) {
    QPlainTextEdit pane;
    pane.setPlainText(text);
    EspeakVoice voice;
    voice.setVoice(0);
    FollowRun run;
    QElapsedTimer clock;
    std::vector<std::pair<qsizetype, double>> marks;
    // Without the mark nothing follows the voice at all.
    std::unique_ptr<WordFollower> follower;
    if (mark) {
        follower =
            std::make_unique<WordFollower>(pane, WordFollower::Clock{[&] { return voice.lastEvents(); },
                                                                     [&] { return voice.playedSamples(); }});
        QObject::connect(&voice, &EspeakVoice::tended, follower.get(), &WordFollower::voiceTended);
        QObject::connect(follower.get(), &WordFollower::wordMarked, [&](qsizetype start, qsizetype) {
            marks.push_back({start, clock.nsecsElapsed() / 1e6});
        });
    }

    std::vector<double> sounded; // by word start position order
    std::vector<qsizetype> soundedStart;
    qsizetype nextWord = 0;
    // The sink's clock runs with the sound, also while this thread is held up: a word that began
    // between two looks began where the clock crossed it, found by interpolation.
    double lastWall = -1;
    qint64 lastMs = -1;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const SpeechTimeline* timeline = follower->timeline();
        const qint64 ms = follower->playedMs();
        const double wall = clock.nsecsElapsed() / 1e6;
        if (!timeline || ms < 0)
            return;
        if (lastMs >= 0 && wall - lastWall > run.worstLookGapMs) {
            run.worstLookGapMs = wall - lastWall;
            run.worstLookGapAtMs = wall;
        }
        while (nextWord < timeline->words.size() && timeline->words[nextWord].beginMs <= ms) {
            const qint64 begin = timeline->words[nextWord].beginMs;
            const bool between = lastMs >= 0 && lastMs < begin && ms > lastMs;
            sounded.push_back(
                between ? lastWall + double(begin - lastMs) / double(ms - lastMs) * (wall - lastWall) : wall);
            soundedStart.push_back(timeline->words[nextWord].start);
            ++nextWord;
        }
        lastWall = wall;
        lastMs = ms;
    });
    if (probe && follower)
        watch.start();

    QEventLoop loop;
    QTimer done;
    done.setInterval(100);
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (voice.waitUntilDone(0))
            loop.quit();
    });
    std::atomic<bool> reading{true};
    std::mutex stallsMutex;
    std::thread watcher;
    const double cpu = cpuMs();
    clock.start();
    if (probe)
        watcher = std::thread([&] {
            double last = clock.nsecsElapsed() / 1e6;
            while (reading) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                const double now = clock.nsecsElapsed() / 1e6;
                if (now - last > 20) {
                    std::lock_guard lock(stallsMutex);
                    run.machineStalls.push_back({last, now});
                }
                last = now;
            }
        });
    voice.speak(ansi::toCrLf(text), SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
    done.start();
    loop.exec();
    run.wallMs = clock.nsecsElapsed() / 1e6;
    run.cpuMs = cpuMs() - cpu;
    reading = false;
    if (watcher.joinable())
        watcher.join();

    size_t m = 0;
    for (size_t i = 0; i < sounded.size(); ++i) {
        while (m < marks.size() && marks[m].first < soundedStart[i])
            ++m;
        if (m < marks.size() && marks[m].first == soundedStart[i]) {
            const double lag = std::max(0.0, marks[m].second - sounded[i]);
            if (lag > 10)
                run.lateMarks.push_back({sounded[i], lag});
            run.lagsMs.push_back(lag);
        }
    }
    return run;
}
