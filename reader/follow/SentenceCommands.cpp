/*
 * Finds the current sentence of the pane, from the caret or from the position WordFollower last
 * heard, and speaks from there through the engine. Before each reading, the follower is told what
 * text and offset to expect. Sentences are split again from the pane's text at each command. A
 * loop repeats one sentence: a 20 ms timer watches the clock's latest event log. The log recorded
 * when the loop last spoke is how the loop tells its own speech from anything else given to the
 * voice.
 */
#include "SentenceCommands.h"

#include "core/speech/SpeechEngine.h"
#include "core/speech/SpeechEventLog.h"
#include "core/text/AnsiCodec.h"
#include "core/timeline/SentencePick.h"

#include <QPlainTextEdit>

namespace {
constexpr int kLoopPollMilliseconds = 20;
} // namespace

SentenceCommands::SentenceCommands(QPlainTextEdit& pane, SpeechEngine& engine, WordFollower& follower,
                                   WordFollower::Clock clock, QObject* parent)
    : QObject(parent), pane_(pane), engine_(engine), follower_(follower), clock_(std::move(clock)) {
    // The log current at each caret move is kept. If it is still the current log later, the user
    // moved the caret during this reading.
    connect(&pane_, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { caretLog_ = clock_.lastEvents(); });
    loopTimer_.setInterval(kLoopPollMilliseconds);
    connect(&loopTimer_, &QTimer::timeout, this, &SentenceCommands::loopTick);
    gap_.setSingleShot(true);
    connect(&gap_, &QTimer::timeout, this, [this] {
        if (looping_)
            speak(loopStart_, loopLength_);
    });
}

// Whether the voice is still reading (or holding, paused) what it was last given.
bool SentenceCommands::sounding() const {
    const auto log = clock_.lastEvents();
    if (!log || log->text().isEmpty())
        return false;
    if (!log->finished())
        return true;
    const qint64 offset = log->streamOffsetSamples();
    const qint64 played = clock_.playedSamples();
    if (offset < 0 || played < 0)
        return true; // not in the sink yet
    // A finished log still sounds while the sink plays it: 44100 samples past the offset at 22050
    // Hz is 2000 ms, so a 3000 ms log is still sounding.
    return (played - offset) * 1000 / log->sampleRate() < log->totalMs();
}

qsizetype SentenceCommands::current(const QList<TextSpan>& sentences) const {
    // A click while the voice reads picks the sentence under the caret.
    const bool clicked = caretLog_ && caretLog_ == clock_.lastEvents();
    if (!clicked && sounding())
        if (const std::optional<qsizetype> heard = follower_.heardPosition())
            return SentenceAt(sentences, *heard);
    return SentenceAt(sentences, pane_.textCursor().position());
}

void SentenceCommands::speak(qsizetype start, qsizetype length) {
    // The follower gets exactly the converted string and its start, so it can match the log's text
    // to this range of the pane.
    const QString spoken = ansi::toCrLf(pane_.toPlainText().mid(start, length));
    follower_.expect(spoken, start);
    engine_.speak(spoken, SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
    // Recorded after the engine has taken the text, so the loop knows the log of its own speech.
    if (looping_)
        loopLog_ = clock_.lastEvents();
}

void SentenceCommands::readFrom(qsizetype step, bool fromCaret) {
    const QString text = pane_.toPlainText();
    const QList<TextSpan> sentences = SplitEnglishSentences(text);
    const qsizetype here =
        fromCaret ? SentenceAt(sentences, pane_.textCursor().position()) : current(sentences);
    if (here < 0)
        return;
    const qsizetype to = here + step;
    // Stepping off either end reads nothing and leaves a running loop as it is.
    if (to < 0 || to >= sentences.size())
        return;
    // The loop ends before speaking, so speak does not take this reading for the loop's. With here
    // at 3 and step -1, reading runs from sentence 2 to the end of the text.
    setLooping(false);
    speak(sentences[to].start, text.size() - sentences[to].start);
}

void SentenceCommands::readFromCaret() {
    readFrom(0, true);
}

void SentenceCommands::previous() {
    readFrom(-1, false);
}

void SentenceCommands::next() {
    readFrom(1, false);
}

void SentenceCommands::repeat() {
    const QList<TextSpan> sentences = SplitEnglishSentences(pane_.toPlainText());
    const qsizetype here = current(sentences);
    if (here < 0)
        return;
    loopStart_ = sentences[here].start;
    loopLength_ = sentences[here].length;
    speak(loopStart_, loopLength_);
}

void SentenceCommands::setLooping(bool on) {
    if (on == looping_)
        return;
    looping_ = on;
    gap_.stop();
    if (!on) {
        loopTimer_.stop();
        loopLog_.reset();
        emit loopingEnded();
        return;
    }
    repeat();
    if (!loopLog_) { // nothing to say
        looping_ = false;
        emit loopingEnded();
        return;
    }
    loopTimer_.start();
}

void SentenceCommands::loopTick() {
    const auto log = clock_.lastEvents();
    // Anything else given to the voice (read, stop, a new document) ends the loop.
    if (log != loopLog_) {
        setLooping(false);
        return;
    }
    // The tick waits while the gap runs or the voice still sounds. The gap is at least 300 ms: a
    // 2400 ms sentence gets 2400 ms of silence, and a 100 ms one gets 300 ms.
    if (gap_.isActive() || sounding())
        return;
    // A silence as long as the sentence, for the learner to say it.
    gap_.start(int(std::max<qint64>(log->totalMs(), 300)));
}
