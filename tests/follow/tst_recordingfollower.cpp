#include "core/align/SentenceSplitter.h"
#include "core/words/WordTokens.h"
#include "follow/RecordingFollower.h"
#include "panes/PaneMarks.h"
#include "platform/audio/MediaPlayer.h"
#include "support/SoundServer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <QTest>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const KeepSoundServer keep;

// Quiet 8-bit mono wave data at 8 kHz: the player's clock runs over it like over speech.
QByteArray quietWave(int milliseconds) {
    const QByteArray data(8 * milliseconds, char(0x80));
    QByteArray head(44, '\0');
    const auto u32 = [&](int at, quint32 v) { qToLittleEndian(v, head.data() + at); };
    const auto u16 = [&](int at, quint16 v) { qToLittleEndian(v, head.data() + at); };
    memcpy(head.data(), "RIFF", 4);
    u32(4, 36 + quint32(data.size()));
    memcpy(head.data() + 8, "WAVEfmt ", 8);
    u32(16, 16);
    u16(20, 1);
    u16(22, 1);
    u32(24, 8000);
    u32(28, 8000);
    u16(32, 1);
    u16(34, 8);
    memcpy(head.data() + 36, "data", 4);
    u32(40, quint32(data.size()));
    return head + data;
}

QString marked(QPlainTextEdit& pane, PaneMarks::Layer layer) {
    const auto& marks = PaneMarks::of(pane).layer(layer);
    return marks.isEmpty() ? QString() : marks.first().cursor.selectedText();
}

QString heard(QPlainTextEdit& pane) {
    return marked(pane, PaneMarks::Heard);
}

// Each sentence 700 ms (or as given), its words sharing it evenly.
SpeechTimeline evenTimeline(const QString& text, qint64 sentenceMs = 700) {
    SpeechTimeline timeline;
    qint64 at = 0;
    for (const TextSpan& span : SplitEnglishSentences(text)) {
        const QList<WordToken> words = TokenizeWords(QStringView(text).mid(span.start, span.length));
        for (qsizetype i = 0; i < words.size(); ++i)
            timeline.words.append({span.start + words[i].start, words[i].length,
                                   at + sentenceMs * i / words.size(),
                                   at + sentenceMs * (i + 1) / words.size()});
        timeline.sentences.append({span.start, span.length, at, at + sentenceMs});
        at += sentenceMs;
    }
    return timeline;
}

// A player whose clock the test moves, so that the sentence commands are checked without the
// timing of a real player beside other suites.
class ScriptedEngine : public audio::PlayerEngine {
public:
    ScriptedEngine(audio::PlayerEvents events, qint64 duration)
        : events_(std::move(events)), duration_(duration) {}

    void setSource(const QUrl& source) override {
        source_ = source;
        events_.sourceChanged();
    }
    QUrl source() const override { return source_; }
    void play() override { setState(audio::PlaybackState::Playing); }
    void pause() override { setState(audio::PlaybackState::Paused); }
    void stop() override {
        position_ = 0;
        setState(audio::PlaybackState::Stopped);
    }
    // Reported with the next step of the clock, as a real player does.
    void setPosition(qint64 ms) override { position_ = ms; }
    qint64 position() const override { return position_; }
    qint64 duration() const override { return duration_; }
    audio::PlaybackState state() const override { return state_; }
    audio::MediaStatus status() const override { return audio::MediaStatus::Loaded; }
    bool failed() const override { return false; }
    void setVolume(float) override {}

    // Plays on by the given time, reporting every 100 ms.
    void advance(qint64 ms) {
        for (const qint64 end = std::min(position_ + ms, duration_);
             position_ < end && state_ == audio::PlaybackState::Playing;)
            events_.positionChanged(position_ = std::min(position_ + 100, end));
    }
    void report(qint64 ms) { events_.positionChanged(ms); }

private:
    void setState(audio::PlaybackState state) {
        if (std::exchange(state_, state) != state)
            events_.stateChanged();
    }

    audio::PlayerEvents events_;
    qint64 duration_;
    QUrl source_;
    qint64 position_ = 0;
    audio::PlaybackState state_ = audio::PlaybackState::Stopped;
};

} // namespace

class RecordingFollowerTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void marksTheSentenceTheRecordingHasReached() {
        if (!audio::Media().hasOutput())
            QSKIP("no sound server");
        const QString path = env.path(u"reading.wav"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(quietWave(2400)) > 0);
        file.close();

        QPlainTextEdit pane;
        pane.setPlainText(u"One is here. Two is here. Three is here."_s);
        int alignments = 0;
        RecordingFollower follower(pane, [&alignments](const QString& text, const QString& recording,
                                                       const practice::AlignmentProgress&) {
            ++alignments;
            return QFileInfo(recording).size() > 44 ? evenTimeline(text) : std::optional<SpeechTimeline>();
        });
        audio::MediaPlayer player;
        follower.follow(player);
        player.setSource(QUrl::fromLocalFile(path));
        player.play();
        for (const QString& sentence : {u"One is here."_s, u"Two is here."_s, u"Three is here."_s})
            QTRY_COMPARE_WITH_TIMEOUT(heard(pane), sentence, 5000);
        // Display only: the text, its undo stack and the selection stay as they were.
        QCOMPARE(pane.toPlainText(), u"One is here. Two is here. Three is here."_s);
        QVERIFY(!pane.document()->isUndoAvailable());
        QVERIFY(!pane.textCursor().hasSelection());
        QTRY_COMPARE_WITH_TIMEOUT(player.playbackState(), audio::PlaybackState::Stopped, 5000);
        QCOMPARE(heard(pane), QString()); // the end of the recording takes the mark away

        // Played again, the alignment is reused; a change of the text drops it and the mark.
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(!heard(pane).isEmpty(), 5000);
        QCOMPARE(alignments, 1);
        pane.appendPlainText(u"Four."_s);
        QCOMPARE(heard(pane), QString());
        player.stop();
    }

    void marksWordsAndRunsSentenceCommands() {
        QPlainTextEdit pane;
        pane.setPlainText(u"One is here. Two is here. Three is here."_s);
        RecordingFollower follower(
            pane, [](const QString& text, const QString&, const practice::AlignmentProgress&) {
                return std::optional(evenTimeline(text, 1500));
            });
        ScriptedEngine* engine = nullptr;
        audio::MediaPlayer player([&engine](audio::PlayerEvents events) {
            auto made = std::make_unique<ScriptedEngine>(std::move(events), 4500);
            engine = made.get();
            return made;
        });
        follower.follow(player);
        QVERIFY(!follower.isFollowing());
        player.setSource(QUrl::fromLocalFile(env.path(u"reading.wav"_s)));
        player.play();
        QTRY_VERIFY(follower.isFollowing());
        // The word heard is marked over its sentence, behind the same switch as the voice's.
        engine->advance(600);
        QCOMPARE(marked(pane, PaneMarks::Word), u"is"_s);
        follower.setEnabled(false);
        QCOMPARE(marked(pane, PaneMarks::Word), QString());
        follower.setEnabled(true);
        QCOMPARE(marked(pane, PaneMarks::Word), u"is"_s);

        // Next and previous seek to the sentence; repeat goes back to the start of the one heard.
        follower.next();
        QCOMPARE(heard(pane), u"Two is here."_s);
        QCOMPARE(player.position(), 1500);
        follower.next();
        QCOMPARE(heard(pane), u"Three is here."_s);
        QCOMPARE(player.position(), 3000);
        follower.previous();
        QCOMPARE(player.position(), 1500);
        // A player reports where it was for a moment after a seek; that report moves nothing.
        engine->report(3200);
        QCOMPARE(heard(pane), u"Two is here."_s);
        engine->advance(800);
        follower.repeat();
        QCOMPARE(player.position(), 1500);
        QCOMPARE(heard(pane), u"Two is here."_s);
        // Played again, the sentence ends where it does.
        engine->advance(1400);
        QCOMPARE(player.playbackState(), audio::PlaybackState::Playing);
        engine->advance(200);
        QCOMPARE(player.playbackState(), audio::PlaybackState::Paused);
        QCOMPARE(heard(pane), u"Two is here."_s);

        // The loop plays the sentence, waits as long as it lasts, and plays it again.
        follower.setLooping(true);
        QVERIFY(follower.isLooping());
        QCOMPARE(player.playbackState(), audio::PlaybackState::Playing);
        QCOMPARE(player.position(), 1500);
        engine->advance(1600);
        QCOMPARE(player.playbackState(), audio::PlaybackState::Paused);
        QElapsedTimer gap;
        gap.start();
        QTRY_COMPARE_WITH_TIMEOUT(player.playbackState(), audio::PlaybackState::Playing, 5000);
        QVERIFY2(gap.elapsed() >= 1400, qPrintable(QString::number(gap.elapsed())));
        QCOMPARE(player.position(), 1500);
        QCOMPARE(heard(pane), u"Two is here."_s);
        QSignalSpy ended(&follower, &RecordingFollower::loopingEnded);
        follower.setLooping(false);
        QCOMPARE(ended.size(), 1);
        // Out of the loop, it plays on past the sentence's end.
        engine->advance(1600);
        QCOMPARE(player.playbackState(), audio::PlaybackState::Playing);
        QCOMPARE(heard(pane), u"Three is here."_s);
        QCOMPARE(pane.toPlainText(), u"One is here. Two is here. Three is here."_s);
        QVERIFY(!pane.document()->isUndoAvailable());
    }

    void alignmentShowsProgressAndCanBeCancelled() {
        if (!audio::Media().hasOutput())
            QSKIP("no sound server");
        const QString path = writeWave(3000);
        QPlainTextEdit pane;
        pane.setPlainText(u"One is here. Two is here."_s);
        // An alignment that goes on until it is cancelled.
        RecordingFollower follower(
            pane, [](const QString& text, const QString&, const practice::AlignmentProgress& progress) {
                for (int step = 0; progress(std::min(step, 99) / 100.0); ++step)
                    QThread::msleep(20);
                return std::optional(evenTimeline(text));
            });
        QSignalSpy started(&follower, &RecordingFollower::alignmentStarted);
        QSignalSpy progress(&follower, &RecordingFollower::alignmentProgress);
        QSignalSpy ended(&follower, &RecordingFollower::alignmentEnded);
        audio::MediaPlayer player;
        follower.follow(player);
        player.setSource(QUrl::fromLocalFile(path));
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 5000);
        QTRY_VERIFY(progress.size() >= 2 && progress.last().first().toInt() > 0);
        follower.cancelAlignment();
        QTRY_COMPARE(ended.size(), 1);
        // Given up, it plays on unmarked.
        QTest::qWait(300);
        QVERIFY(!follower.isFollowing());
        QCOMPARE(heard(pane), QString());
        player.stop();
    }

private:
    QString writeWave(int milliseconds) {
        const QString path = env.path(u"reading%1.wav"_s.arg(milliseconds));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(quietWave(milliseconds)) <= 0)
            return {};
        return path;
    }
};

QTEST_MAIN(RecordingFollowerTest)
#include "tst_recordingfollower.moc"
