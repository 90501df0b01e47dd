#include "core/align/SentenceSplitter.h"
#include "core/words/WordTokens.h"
#include "follow/RecordingFollower.h"
#include "panes/PaneMarks.h"
#include "platform/audio/MediaPlayer.h"
#include "support/SoundServer.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <QTest>
#include <QThread>
#include <QtEndian>
#include <algorithm>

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
        if (!audio::Media().hasOutput())
            QSKIP("no sound server");
        const QString path = writeWave(6000);
        QPlainTextEdit pane;
        pane.setPlainText(u"One is here. Two is here. Three is here."_s);
        RecordingFollower follower(
            pane, [](const QString& text, const QString&, const practice::AlignmentProgress&) {
                return std::optional(evenTimeline(text, 1500));
            });
        audio::MediaPlayer player;
        follower.follow(player);
        QVERIFY(!follower.isFollowing());
        player.setSource(QUrl::fromLocalFile(path));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(follower.isFollowing(), 5000);
        // The word heard is marked over its sentence, behind the same switch as the voice's.
        QTRY_COMPARE_WITH_TIMEOUT(marked(pane, PaneMarks::Word), u"is"_s, 5000);
        follower.setEnabled(false);
        QCOMPARE(marked(pane, PaneMarks::Word), QString());
        follower.setEnabled(true);

        // Next and previous seek to the sentence; repeat goes back to the start of the one heard.
        follower.next();
        QCOMPARE(heard(pane), u"Two is here."_s);
        QTRY_VERIFY(player.position() >= 1400 && player.position() < 3000);
        follower.next();
        QCOMPARE(heard(pane), u"Three is here."_s);
        follower.previous();
        QCOMPARE(heard(pane), u"Two is here."_s);
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 2200, 5000);
        follower.repeat();
        QTRY_VERIFY(player.position() < 2000);
        QCOMPARE(heard(pane), u"Two is here."_s);
        // Played again, the sentence ends where it does.
        QTRY_COMPARE_WITH_TIMEOUT(player.playbackState(), audio::PlaybackState::Paused, 5000);
        QVERIFY(player.position() >= 2900 && player.position() < 3500);

        // The loop plays the sentence, waits as long as it lasts, and plays it again.
        follower.setLooping(true);
        QVERIFY(follower.isLooping());
        // A player busy beside other suites reports the sentence's end late, as it does the seek.
        QTRY_COMPARE_WITH_TIMEOUT(player.playbackState(), audio::PlaybackState::Paused, 10000);
        QSignalSpy replayed(&player, &audio::MediaPlayer::positionChanged);
        QTRY_COMPARE_WITH_TIMEOUT(player.playbackState(), audio::PlaybackState::Playing, 10000);
        // It plays the sentence again from its start; a busy player may report the seek back late.
        const auto inTheSentence = [&replayed] {
            return std::any_of(replayed.cbegin(), replayed.cend(), [](const QList<QVariant>& report) {
                return report.at(0).toLongLong() >= 1300 && report.at(0).toLongLong() < 2500;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(inTheSentence(), 10000);
        QCOMPARE(heard(pane), u"Two is here."_s);
        QSignalSpy ended(&follower, &RecordingFollower::loopingEnded);
        follower.setLooping(false);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(pane.toPlainText(), u"One is here. Two is here. Three is here."_s);
        QVERIFY(!pane.document()->isUndoAvailable());
        player.stop();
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
