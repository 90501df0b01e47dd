#include "WordFollower.h"

#include "core/speech/SpeechEventLog.h"
#include "core/text/AnsiCodec.h"
#include "panes/PaneMarks.h"
#include "speech/SpeechController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {
// The timer wakes when the next word is due by the sink's clock, and no more: each wake-up of
// its own costs the reading CPU. A new text is seen as the voice takes it. While the clock stands
// (the sound not yet begun, or paused) it looks at most once a display frame.
constexpr int kFrameMilliseconds = 16;
// How long to wait while the next word is not yet rendered.
constexpr int kRenderWaitMilliseconds = 100;
// A look at least once a second, whatever the voice does.
constexpr int kLongestWaitMilliseconds = 1000;
} // namespace

WordFollower::WordFollower(QPlainTextEdit& pane, Clock clock, QObject* parent)
    : QObject(parent), pane_(pane), clock_(std::move(clock)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &WordFollower::tick);
    // The timeline indexes the text as it was when the voice began.
    connect(pane_.document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed || added)
            clear();
    });
    connect(pane_.verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (builder_ && value != ownScroll_)
            userMoved_ = true;
    });
    connect(&pane_, &QPlainTextEdit::selectionChanged, this, [this] {
        if (builder_ && pane_.textCursor().hasSelection())
            userMoved_ = true;
    });
    pane_.installEventFilter(this);
}

bool WordFollower::eventFilter(QObject* watched, QEvent* event) {
    // A new background or text colour asks for other colours of the mark.
    if (watched == &pane_ && event->type() == QEvent::PaletteChange && marked_)
        drawMark();
    return false;
}

void WordFollower::setEnabled(bool enabled) {
    // The voice is still followed, for the sentence commands; only the mark goes.
    enabled_ = enabled;
    if (!enabled && marked_) {
        marked_.reset();
        PaneMarks::of(pane_).clearLayer(PaneMarks::Word);
    }
}

void WordFollower::expect(const QString& spoken, qsizetype offset) {
    expectedText_ = spoken;
    expectedOffset_ = offset;
    heard_.reset(); // belongs to what the voice read until now
}

void WordFollower::voiceTended() {
    // The timer runs on the wall clock, and the sink's clock jumps ahead of it whenever the
    // server's timing comes in: a look in the voice's wake-up catches a word that came early.
    if (!timer_.isActive() || clock_.lastEvents() != log_ ||
        (nextBeginMs_ >= 0 && playedMs() >= nextBeginMs_))
        tick();
}

qint64 WordFollower::playedMs() const {
    if (!log_ || !builder_)
        return -1;
    const qint64 offset = log_->streamOffsetSamples();
    const qint64 played = clock_.playedSamples();
    if (offset < 0 || played < 0)
        return -1;
    return (played - offset) * 1000 / log_->sampleRate();
}

// Whether the log is speech of the pane's text (read or read selection), and from where.
bool WordFollower::follow(const std::shared_ptr<const SpeechEventLog>& log) {
    reset();
    log_ = log;
    if (!log || log->text().isEmpty())
        return false;
    const QString text = pane_.toPlainText();
    qsizetype offset = -1;
    if (log->text() == expectedText_) {
        offset = expectedOffset_;
    } else if (log->text() == ansi::toCrLf(text)) {
        offset = 0;
    } else if (const QTextCursor cursor = pane_.textCursor();
               cursor.hasSelection() && log->text() == SpeechSelection(pane_)) {
        offset = cursor.selectionStart();
        while (offset < text.size() && text.at(offset).unicode() <= 0x20)
            ++offset;
    }
    expectedText_.clear();
    if (offset < 0)
        return false;
    builder_.emplace(text, log->text(), offset);
    return true;
}

void WordFollower::tick() {
    const std::shared_ptr<const SpeechEventLog> log = clock_.lastEvents();
    if (log != log_ && !follow(log)) {
        timer_.stop();
        return;
    }
    if (!builder_) {
        timer_.stop();
        return;
    }
    // Finished is read first: every event is in the log by then.
    const bool rendered = log_->finished();
    const QList<EngineEvent> events = log_->events(taken_);
    taken_ += events.size();
    builder_->add(events);
    // Rendered into a file, not for the loudspeakers: nothing to follow.
    if (rendered && log_->streamOffsetSamples() < 0) {
        clear();
        return;
    }
    if (rendered && !complete_) {
        builder_->finish(log_->totalMs());
        complete_ = true;
    }
    // The mark never steps back, whatever the clock does.
    const qint64 clock = playedMs();
    const bool standing = clock == clockMs_;
    clockMs_ = clock;
    const qint64 ms = std::max(clock, heardMs_);
    if (ms < 0) {
        timer_.start(kFrameMilliseconds);
        return;
    }
    heardMs_ = ms;
    const SpeechTimeline& timeline = builder_->timeline();
    if (complete_ && (timeline.words.isEmpty() || ms >= timeline.words.last().endMs)) {
        clear();
        return;
    }
    const qsizetype index = timeline.wordAt(ms);
    show(index < 0 ? std::nullopt : std::optional(timeline.words[index]));
    const auto next = std::upper_bound(timeline.words.cbegin(), timeline.words.cend(), ms,
                                       [](qint64 at, const TimedSpan& word) { return at < word.beginMs; });
    nextBeginMs_ = next != timeline.words.cend() ? next->beginMs : -1;
    // Past the last word rendered so far: its end, or the next word once it is rendered.
    const qint64 due = next != timeline.words.cend() ? next->beginMs - ms
                       : complete_                   ? timeline.words.last().endMs - ms
                                                     : kRenderWaitMilliseconds;
    timer_.start(int(std::clamp<qint64>(due, standing ? kFrameMilliseconds : 1, kLongestWaitMilliseconds)));
}

void WordFollower::show(const std::optional<TimedSpan>& heard) {
    if (heard)
        heard_ = heard->start;
    const std::optional<TimedSpan> word = enabled_ ? heard : std::nullopt;
    if (word == marked_)
        return;
    marked_ = word;
    if (!word) {
        PaneMarks::of(pane_).clearLayer(PaneMarks::Word);
        return;
    }
    drawMark();
    keepInView(*word);
    emit wordMarked(word->start, word->length);
}

void WordFollower::drawMark() {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(pane_.document());
    mark.cursor.setPosition(int(marked_->start));
    mark.cursor.setPosition(int(marked_->end()), QTextCursor::KeepAnchor);
    mark.format = PaneMarks::wordFormat(pane_);
    PaneMarks::of(pane_).setLayer(PaneMarks::Word, {mark});
}

void WordFollower::keepInView(const TimedSpan& word) {
    // A plain text pane scrolls by lines of its layout.
    QTextCursor at(pane_.document());
    at.setPosition(int(word.start));
    const QTextBlock block = at.block();
    int line = block.firstLineNumber();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0)
        line += layout->lineForTextPosition(at.positionInBlock()).lineNumber();
    QScrollBar* bar = pane_.verticalScrollBar();
    const int lines =
        std::max(1, pane_.viewport()->height() / std::max(1, pane_.fontMetrics().lineSpacing()));
    if (line >= bar->value() && line < bar->value() + lines) {
        userMoved_ = false;
        return;
    }
    if (userMoved_ || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // The word's line goes to the upper third, so the words after it are seen coming.
    ownScroll_ = std::clamp(line - lines / 3, bar->minimum(), bar->maximum());
    bar->setValue(ownScroll_);
}

void WordFollower::clear() {
    timer_.stop();
    reset();
}

void WordFollower::reset() {
    builder_.reset();
    complete_ = false;
    heardMs_ = -1;
    clockMs_ = -1;
    nextBeginMs_ = -1;
    heard_.reset();
    taken_ = 0;
    userMoved_ = false;
    ownScroll_ = -1;
    if (marked_) {
        marked_.reset();
        PaneMarks::of(pane_).clearLayer(PaneMarks::Word);
        emit markCleared();
    }
}
