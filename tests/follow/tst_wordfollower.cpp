/*
 * Tests that WordFollower marks the word being heard in a pane, first with hand-built speech event
 * logs and a clock the test sets, then with the real eSpeak voice. The follower reads two things
 * through its Clock: the latest event log and how much of it has played; playTo sets the latter
 * and calls voiceTended so the follower's timer looks again. Marks are read back from the pane's
 * Word layer.
 */
#include "core/speech/SpeechEventLog.h"
#include "core/text/AnsiCodec.h"
#include "follow/WordFollower.h"
#include "panes/PaneMarks.h"
#include "platform/speech/EspeakVoice.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The log of a text whose words start at the given ms, at 1000 samples a second.
std::shared_ptr<SpeechEventLog> logOf(const QString& spoken, const QList<std::pair<qint64, qint64>>& words,
                                      qint64 totalMs) {
    // Positions are 1-based into the spoken text; at 1000 samples a second a sample count equals
    // milliseconds, so totalMs samples make the log last totalMs.
    auto log = std::make_shared<SpeechEventLog>(spoken, 1000);
    log->record(EngineEvent::Sentence, 1, 0);
    for (const auto& [position, ms] : words)
        log->record(EngineEvent::Word, position, ms);
    const std::vector<std::int16_t> loud(size_t(totalMs), 5000);
    log->setStreamOffset(0);
    log->addSamples(loud.data(), qsizetype(loud.size()));
    log->finish();
    return log;
}

// Text under the first word mark, or empty when none is shown.
QString marked(QPlainTextEdit& pane) {
    const auto& marks = PaneMarks::of(pane).layer(PaneMarks::Word);
    return marks.isEmpty() ? QString() : marks.first().cursor.selectedText();
}

} // namespace

class WordFollowerTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    QPlainTextEdit pane;
    std::shared_ptr<SpeechEventLog> log;
    // Played amount handed to the follower's clock; with the logs' 1000 samples a second it reads
    // as milliseconds, and -1 means nothing yet.
    qint64 played = -1;
    std::unique_ptr<WordFollower> follower;

    // Lets the follower's timer see the clock at ms.
    void playTo(qint64 ms) {
        played = ms;
        follower->voiceTended();
        QTest::qWait(40);
    }

private slots:
    void init() {
        pane.setPlainText(u"One two\nthree four."_s);
        pane.document()->clearUndoRedoStacks();
        // In the CR LF text "One two\r\nthree four." the words start at indexes 0, 4, 9 and 15,
        // hence positions 1, 5, 10 and 16, each 100 ms apart over 500 ms.
        log = logOf(ansi::toCrLf(pane.toPlainText()), {{1, 0}, {5, 100}, {10, 200}, {16, 300}}, 500);
        played = -1;
        follower = std::make_unique<WordFollower>(
            pane, WordFollower::Clock{[this] { return log; }, [this] { return played; }});
    }
    void cleanup() { follower.reset(); }

    void marksTheWordPlayedAndMovesOn() {
        const QList<std::pair<qint64, QString>> heard{
            {50, u"One"_s}, {150, u"two"_s}, {250, u"three"_s}, {350, u"four"_s}};
        for (const auto& [ms, word] : heard) {
            playTo(ms);
            QTRY_COMPARE(marked(pane), word);
        }
        // Display only: the text, its undo stack and the selection stay as they were.
        QCOMPARE(pane.toPlainText(), u"One two\nthree four."_s);
        QVERIFY(!pane.document()->isUndoAvailable());
        QVERIFY(!pane.textCursor().hasSelection());
        // 600 ms lies past the log's 500 ms of sound.
        playTo(600); // past the end: the mark goes
        QTRY_COMPARE(marked(pane), QString());
    }

    void pauseFreezesAndResumeMovesOn() {
        playTo(150);
        QTRY_COMPARE(marked(pane), u"two"_s);
        QTest::qWait(100); // a paused sink's clock stands still
        QTRY_COMPARE(marked(pane), u"two"_s);
        playTo(250);
        QTRY_COMPARE(marked(pane), u"three"_s);
    }

    void stopOrAnEditClearsForGood() {
        playTo(150);
        // A log of empty text replaces the one being heard, as a stop leaves it.
        log = logOf(QString(), {}, 0); // stop: the voice was given nothing
        playTo(250);
        QCOMPARE(marked(pane), QString());

        // init rebuilds the pane, log and follower for the second case.
        init();
        playTo(150);
        // Inserting at the start shifts every word four places from where the log puts it.
        QTextCursor(pane.document()).insertText(u"Now "_s);
        QCOMPARE(marked(pane), QString());
        playTo(350); // the words moved: nothing is marked on them
        QCOMPARE(marked(pane), QString());
    }

    void switchedOff() {
        follower->setEnabled(false);
        playTo(150);
        QCOMPARE(marked(pane), QString());
        follower->setEnabled(true);
        playTo(250);
        QTRY_COMPARE(marked(pane), u"three"_s);
    }

    // Read selection speaks a trimmed part of the pane.
    void selectionIsFollowedInPlace() {
        QTextCursor cursor(pane.document());
        cursor.setPosition(3);
        cursor.setPosition(18, QTextCursor::KeepAnchor); // " two\nthree four"
        pane.setTextCursor(cursor);
        // The spoken selection is trimmed of its leading space; in "two\r\nthree four" the words
        // sit at positions 1, 6 and 12.
        log = logOf(u"two\r\nthree four"_s, {{1, 0}, {6, 100}, {12, 200}}, 300);
        playTo(150);
        // 150 ms falls in the second word, and the mark lands on "three" inside the selected part
        // of the pane.
        QTRY_COMPARE(marked(pane), u"three"_s);
        playTo(250);
        QTRY_COMPARE(marked(pane), u"four"_s);
    }

    void keepsTheWordInViewUnlessTheUserScrolled() {
        pane.resize(300, 120);
        pane.show();
        QString text;
        for (int i = 0; i < 200; ++i)
            text += u"line%1\n"_s.arg(i);
        pane.setPlainText(text);
        QList<std::pair<qint64, qint64>> words;
        for (int i = 0; i < 200; ++i)
            words.append({text.indexOf(u"line%1\n"_s.arg(i)) + 1 + i, i * 10}); // CR LF counts one more
        log = logOf(ansi::toCrLf(text), words, 2000);
        QScrollBar* bar = pane.verticalScrollBar();
        bar->setValue(0);
        // 1505 ms falls in line150's slot, 1500 to 1510 ms.
        playTo(1505);
        QTRY_COMPARE(marked(pane), u"line150"_s);
        // The pane scrolled so the marked line stays in view.
        QVERIFY(bar->value() > 100);
        bar->setValue(0); // the user looks elsewhere
        playTo(1705);
        QTRY_COMPARE(marked(pane), u"line170"_s);
        // Once the user has moved the scroll bar, later marks leave it where it is.
        QCOMPARE(bar->value(), 0);
        pane.hide();
    }

    // The real voice into the sound server: marks come in text order while it plays, stand still
    // while it is paused and go on when it resumes.
    void followsTheRealVoice() {
        EspeakVoice voice;
        pane.setPlainText(
            u"Reading aloud helps learners hear how English sounds. And then some more words follow here."_s);
        // Here the clock reads the voice's own log and played sample count, and each tended signal
        // prompts the follower.
        WordFollower real(pane, {[&] { return voice.lastEvents(); }, [&] { return voice.playedSamples(); }});
        connect(&voice, &EspeakVoice::tended, &real, &WordFollower::voiceTended);
        QSignalSpy spy(&real, &WordFollower::wordMarked);
        voice.speak(ansi::toCrLf(pane.toPlainText()), SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
        QTRY_VERIFY_WITH_TIMEOUT(spy.size() >= 3, 15000);
        qsizetype last = -1;
        for (const QList<QVariant>& call : spy) {
            // Positions reported by wordMarked must rise strictly, that is, in text order.
            QVERIFY(call[0].toLongLong() > last);
            last = call[0].toLongLong();
        }
        voice.pause();
        // Marks already due may still arrive just after pausing, so the count is taken after a
        // short wait.
        QTest::qWait(100);
        const auto frozen = spy.size();
        QTest::qWait(600);
        QCOMPARE(spy.size(), frozen);
        voice.resume();
        QTRY_VERIFY_WITH_TIMEOUT(spy.size() > frozen, 5000);
        // Speaking nothing with a purge stops the voice, and the mark goes.
        voice.speak(QString(), SpeechEngine::PurgeBeforeSpeak);
        QTRY_COMPARE(marked(pane), QString());
    }
};

QTEST_MAIN(WordFollowerTest)
#include "tst_wordfollower.moc"
