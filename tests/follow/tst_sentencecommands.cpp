/*
 * Tests the sentence commands (reading from the caret's sentence, next, previous, repeat and the
 * loop) against a fake speech engine whose event log is built at once, with a WordFollower
 * watching the same clock. Each test moves the clock by hand through playTo, which sets the played
 * milliseconds and prompts the follower, so which sentence counts as heard follows from fixed
 * numbers rather than a real voice. Spoken text is checked as the engine receives it, with line
 * breaks as CR LF.
 */
#include "core/speech/SpeechEngine.h"
#include "core/speech/SpeechEventLog.h"
#include "core/text/AnsiCodec.h"
#include "follow/SentenceCommands.h"
#include "follow/WordFollower.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Renders at once: a word every 100 ms, at 1000 samples a second.
class FakeEngine final : public SpeechEngine {
public:
    QStringList spoken;
    std::shared_ptr<SpeechEventLog> log;

    // Word events use 1-based positions into the spoken text and start 100 ms apart, so "Seven
    // eight nine." logs words at positions 1, 7 and 13 at 0, 100 and 200 ms and lasts 300 ms.
    void speak(const QString& text, int) override {
        spoken << text;
        log = std::make_shared<SpeechEventLog>(text, 1000);
        qint64 ms = 0;
        log->record(EngineEvent::Sentence, 1, 0);
        qint64 position = 1;
        for (qsizetype i = 0; i < text.size(); ++i, ++position)
            if (text[i].isLetter() && (i == 0 || !text[i - 1].isLetter())) {
                log->record(EngineEvent::Word, position, ms);
                ms += 100;
            }
        // One sample per millisecond at 1000 samples a second, so the log lasts exactly as long as
        // its words' 100 ms slots.
        const std::vector<std::int16_t> loud(size_t(ms), 5000);
        log->setStreamOffset(0);
        log->addSamples(loud.data(), qsizetype(loud.size()));
        log->finish();
    }
    std::shared_ptr<const SpeechEventLog> lastEvents() const override { return log; }

    QStringList voices() override { return {}; }
    void setVoice(int) override {}
    int voice() override { return -1; }
    void pause() override {}
    void resume() override {}
    int rate() override { return 0; }
    void setRate(int) override {}
    int volume() override { return kMaxVolume; }
    void setVolume(int) override {}
    void setOutput(WaveFileStream*) override {}
    bool waitUntilDone(int) override { return true; }
    double progress() override { return 1; }
    void release() override {}
};

const QString kText = u"One two three. Four five six.\nSeven eight nine. Ten."_s;

} // namespace

class SentenceCommandsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    QPlainTextEdit pane;
    FakeEngine engine;
    // Milliseconds the voice has played of its last text, read by the shared clock; -1 means
    // nothing has played yet.
    qint64 played = -1;
    std::unique_ptr<WordFollower> follower;
    std::unique_ptr<SentenceCommands> commands;

    void setCaret(qsizetype position) {
        QTextCursor cursor = pane.textCursor();
        cursor.setPosition(int(position));
        pane.setTextCursor(cursor);
    }
    // The voice has played ms of what it was given; the follower has heard the word there.
    void playTo(qint64 ms, const QString& word = {}) {
        played = ms;
        follower->voiceTended();
        // The wait gives the follower's timer a turn to read the clock before the mark is checked.
        QTest::qWait(40);
        if (!word.isEmpty())
            QTRY_COMPARE(follower->markedWord()
                             ? pane.toPlainText().mid(follower->markedWord()->start, word.size())
                             : QString(),
                         word);
    }

private slots:
    void init() {
        pane.setPlainText(kText);
        engine.spoken.clear();
        engine.log.reset();
        played = -1;
        // The follower and the commands share one clock, so the sentence the commands take as
        // heard is the one the follower marks.
        const WordFollower::Clock clock{[this] { return engine.lastEvents(); }, [this] { return played; }};
        follower = std::make_unique<WordFollower>(pane, clock);
        commands = std::make_unique<SentenceCommands>(pane, engine, *follower, clock);
    }
    void cleanup() {
        // The commands go first, since they were built over the follower.
        commands.reset();
        follower.reset();
    }

    void readsFromTheCaretsSentence() {
        setCaret(kText.indexOf(u"five"_s));
        commands->readFromCaret();
        QCOMPARE(engine.spoken, QStringList{u"Four five six.\r\nSeven eight nine. Ten."_s});
        // The mark finds its words in the pane, not at the start of the text.
        playTo(150, u"five"_s);
    }

    void stepsFromTheSentenceBeingHeard() {
        setCaret(0);
        commands->readFromCaret();
        // Words start every 100 ms from the first sentence, so 450 ms falls in the fifth word,
        // "five", in the second sentence.
        playTo(450, u"five"_s); // the second sentence
        commands->next();
        QCOMPARE(engine.spoken.last(), u"Seven eight nine. Ten."_s);
        // Each new text restarts the clock, so 50 ms is the first word of the text just spoken.
        playTo(50, u"Seven"_s);
        commands->previous();
        QCOMPARE(engine.spoken.last(), u"Four five six.\r\nSeven eight nine. Ten."_s);
        playTo(50, u"Four"_s);
        commands->previous();
        QCOMPARE(engine.spoken.last(), ansi::toCrLf(kText));
        commands->previous(); // nothing before the first
        // The four texts come from readFromCaret, next and two previous calls; this third
        // previous, at the first sentence, speaks nothing.
        QCOMPARE(engine.spoken.size(), 4);
    }

    // A click while the voice reads moves the current sentence to the caret.
    void aClickPicksTheSentence() {
        setCaret(0);
        commands->readFromCaret();
        playTo(150, u"two"_s);
        setCaret(kText.indexOf(u"Ten"_s));
        // The caret moved during the reading, so repeat speaks the caret's sentence alone rather
        // than the one heard.
        commands->repeat();
        QCOMPARE(engine.spoken.last(), u"Ten."_s);
        // A click before the reading began does not count.
        engine.speak(ansi::toCrLf(kText), SpeechEngine::Async); // read, as the speech menu does it
        playTo(150, u"two"_s);
        // The caret at "Ten" was set before this reading began, so next steps from the heard first
        // sentence to the second.
        commands->next();
        QCOMPARE(engine.spoken.last(), u"Four five six.\r\nSeven eight nine. Ten."_s);
    }

    void repeatsTheSentenceBeingHeard() {
        pane.moveCursor(QTextCursor::End);
        commands->readFromCaret();
        setCaret(0);
        commands->readFromCaret();
        playTo(350, u"Four"_s);
        // At 350 ms the fourth word, "Four", is heard; repeat speaks only its sentence, not the
        // rest of the text.
        commands->repeat();
        QCOMPARE(engine.spoken.last(), u"Four five six."_s);
    }

    // The sentence again and again, with a silence as long as itself between.
    void loopsUntilSwitchedOff() {
        setCaret(kText.indexOf(u"eight"_s));
        QSignalSpy ended(commands.get(), &SentenceCommands::loopingEnded);
        // Turning the loop on speaks the caret's sentence at once: three words, 300 ms.
        commands->setLooping(true);
        QCOMPARE(engine.spoken, QStringList{u"Seven eight nine."_s});
        playTo(200); // still sounding
        QTest::qWait(100);
        QCOMPARE(engine.spoken.size(), 1);
        // At 300 ms the sentence is over; the next play comes only after a silence as long as the
        // sentence.
        playTo(300); // done: 300 ms of silence, then again
        QTest::qWait(150);
        QCOMPARE(engine.spoken.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(engine.spoken.size(), 2, 1000);
        QCOMPARE(engine.spoken.last(), u"Seven eight nine."_s);
        // Speaking nothing with a purge stops the voice, which ends the loop.
        engine.speak(QString(), SpeechEngine::PurgeBeforeSpeak); // stop
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(!commands->isLooping());
    }

    void nothingToRead() {
        pane.clear();
        commands->readFromCaret();
        commands->next();
        commands->repeat();
        commands->setLooping(true);
        QVERIFY(engine.spoken.isEmpty());
        QVERIFY(!commands->isLooping());
    }
};

QTEST_MAIN(SentenceCommandsTest)
#include "tst_sentencecommands.moc"
