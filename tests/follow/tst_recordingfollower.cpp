#include "core/align/SentenceSplitter.h"
#include "core/words/WordTokens.h"
#include "follow/RecordingFollower.h"
#include "panes/PaneMarks.h"
#include "support/SoundServer.h"
#include "support/TestSupport.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QTest>
#include <QtEndian>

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

// Each sentence 700 ms, its words sharing it evenly.
SpeechTimeline evenTimeline(const QString& text) {
    SpeechTimeline timeline;
    qint64 at = 0;
    for (const TextSpan& span : SplitEnglishSentences(text)) {
        const QList<WordToken> words = TokenizeWords(QStringView(text).mid(span.start, span.length));
        for (qsizetype i = 0; i < words.size(); ++i)
            timeline.words.append({span.start + words[i].start, words[i].length, at + 700 * i / words.size(),
                                   at + 700 * (i + 1) / words.size()});
        timeline.sentences.append({span.start, span.length, at, at + 700});
        at += 700;
    }
    return timeline;
}

} // namespace

class RecordingFollowerTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void marksTheSentenceTheRecordingHasReached() {
        if (QMediaDevices::defaultAudioOutput().isNull())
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
        QMediaPlayer player;
        QAudioOutput output;
        player.setAudioOutput(&output);
        follower.follow(player);
        player.setSource(QUrl::fromLocalFile(path));
        player.play();
        for (const QString& sentence : {u"One is here."_s, u"Two is here."_s, u"Three is here."_s})
            QTRY_COMPARE_WITH_TIMEOUT(heard(pane), sentence, 5000);
        // Display only: the text, its undo stack and the selection stay as they were.
        QCOMPARE(pane.toPlainText(), u"One is here. Two is here. Three is here."_s);
        QVERIFY(!pane.document()->isUndoAvailable());
        QVERIFY(!pane.textCursor().hasSelection());
        QTRY_COMPARE_WITH_TIMEOUT(player.playbackState(), QMediaPlayer::StoppedState, 5000);
        QCOMPARE(heard(pane), QString()); // the end of the recording takes the mark away

        // Played again, the alignment is reused; a change of the text drops it and the mark.
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(!heard(pane).isEmpty(), 5000);
        QCOMPARE(alignments, 1);
        pane.appendPlainText(u"Four."_s);
        QCOMPARE(heard(pane), QString());
        player.stop();
    }
};

QTEST_MAIN(RecordingFollowerTest)
#include "tst_recordingfollower.moc"
