/*
 * Marks paired sentences across two text panes and covers sentences for a self-test, all through
 * PaneMarks layers rather than the documents. Each edit bumps a revision and restarts a
 * single-shot pause timer; when it fires, startAlignment runs ParallelAligner::align on copies of
 * both texts on a worker thread, and alignmentDone adopts the result only if no edit came since.
 * Caret moves, focus changes, mouse releases and the spoken position feed updatePairMarks, which
 * picks one bead and marks both sides, and updateCovers, which redraws the Cover layer from the
 * revealed sets. While stale_ is set, no pair is marked and nothing is uncovered.
 */
#include "parallel/ParallelMarks.h"

#include "panes/PaneMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>

namespace {

const QColor kCoverColour(150, 150, 150);

// characterCount counts the final paragraph separator, so the last cursor position is
// characterCount() - 1: a 10-character text has characterCount 11 and positions 0 to 10.
int clampedPosition(const QPlainTextEdit& pane, qsizetype position) {
    return int(std::clamp<qsizetype>(position, 0, pane.document()->characterCount() - 1));
}

// Both ends are clamped, so a span that reaches past the current text still gives a valid cursor
// and selection.
QTextEdit::ExtraSelection markOf(const QPlainTextEdit& pane, const TextSpan& span,
                                 const QTextCharFormat& format) {
    QTextCursor cursor(pane.document());
    cursor.setPosition(clampedPosition(pane, span.start));
    cursor.setPosition(clampedPosition(pane, span.end()), QTextCursor::KeepAnchor);
    return {cursor, format};
}

// When hidden, the text takes the background colour, so the pair's place shows while its words
// stay unreadable.
QTextCharFormat pairFormat(const QPlainTextEdit& pane, bool hidden) {
    QTextCharFormat format = PaneMarks::sentenceFormat(pane);
    if (hidden)
        format.setForeground(format.background());
    return format;
}

// The sentence whose span holds the position (its end included), or -1.
qsizetype sentenceAt(const QList<TextSpan>& sentences, qsizetype position) {
    // upper_bound finds the first sentence starting after the position; the one before it is the
    // last starting at or before it. This needs the sentences sorted by start. With spans [0, end
    // 10] and [12, end 20], position 10 gives index 0, while position 11 lands in the gap and
    // gives -1.
    const auto after = std::upper_bound(sentences.begin(), sentences.end(), position,
                                        [](qsizetype p, const TextSpan& s) { return p < s.start; });
    if (after == sentences.begin())
        return -1;
    const qsizetype index = (after - sentences.begin()) - 1;
    return position <= sentences[index].end() ? index : -1;
}

// Scrolls the pane, without moving its caret, so that the span is in view when it is not.
void scrollToShow(QPlainTextEdit& pane, const TextSpan& span) {
    QTextDocument* document = pane.document();
    // Maps a document position to its visual line: the block's first line number plus the line
    // index inside the block's layout, or 0 when no layout line is found.
    const auto lineOf = [&](int position) {
        const QTextBlock block = document->findBlock(position);
        document->documentLayout()->blockBoundingRect(block); // lays the block out when it is not yet
        const QTextLine line =
            block.layout() ? block.layout()->lineForTextPosition(position - block.position()) : QTextLine();
        return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
    };
    const int top = lineOf(clampedPosition(pane, span.start));
    const int bottom = lineOf(clampedPosition(pane, span.end()));
    QScrollBar* bar = pane.verticalScrollBar();
    // QPlainTextEdit's vertical scroll bar counts lines, so the view's height in lines is the
    // viewport height over the line spacing, never below 1.
    const int visibleLines =
        std::max(1, pane.viewport()->height() / std::max(1, pane.fontMetrics().lineSpacing()));
    // No scroll when the span's first line is at or below the top line and its last line is inside
    // the view.
    if (top >= bar->value() && bottom < bar->value() + visibleLines)
        return;
    // Puts the span's first line a quarter of the view below the top: with 40 visible lines and
    // top 100, the bar goes to 90.
    bar->setValue(std::max(0, top - visibleLines / 4));
}

} // namespace

// caretPane_ starts on the left pane. The filter sits on each pane for focus, show, hide and
// palette events, and on each viewport, where the mouse releases arrive.
ParallelMarks::ParallelMarks(QPlainTextEdit& left, QPlainTextEdit& right, QObject* parent)
    : QObject(parent), left_(left), right_(right), caretPane_(&left), pause_(new QTimer(this)) {
    pause_->setSingleShot(true);
    pause_->setInterval(kTypingPauseMs);
    connect(pause_, &QTimer::timeout, this, &ParallelMarks::startAlignment);
    connect(&watcher_, &QFutureWatcher<ParallelAlignment>::finished, this, &ParallelMarks::alignmentDone);
    for (QPlainTextEdit* pane : {&left_, &right_}) {
        connect(pane, &QPlainTextEdit::textChanged, this, &ParallelMarks::textEdited);
        connect(pane, &QPlainTextEdit::cursorPositionChanged, this, [this, pane] { caretMoved(*pane); });
        pane->installEventFilter(this);
        pane->viewport()->installEventFilter(this);
    }
}

// Disconnects first so alignmentDone cannot run during destruction, then blocks until a running
// alignment ends.
ParallelMarks::~ParallelMarks() {
    watcher_.disconnect(this);
    watcher_.waitForFinished();
}

// Turning pairing on over a stale alignment starts one at once instead of waiting for the next
// typing pause.
void ParallelMarks::setPairing(bool on) {
    pairing_ = on;
    if (on && stale_)
        startAlignment();
    updatePairMarks();
}

// The revealed set is cleared on every switch, so each self-test starts fully covered.
void ParallelMarks::setCoverRight(bool on) {
    coverRight_ = on;
    revealedRight_.clear();
    if (on && stale_)
        startAlignment();
    updateCovers();
    updatePairMarks();
}

void ParallelMarks::setCoverLeft(bool on) {
    coverLeft_ = on;
    revealedLeft_.clear();
    if (on && stale_)
        startAlignment();
    updateCovers();
    updatePairMarks();
}

// A stale alignment's beads may not fit the text, so nothing is uncovered until a current one
// arrives.
void ParallelMarks::markSpoken(qsizetype start, qsizetype length) {
    Q_UNUSED(length); // the sentence that holds the start is the one being read
    spoken_ = start;
    if (!stale_)
        reveal(alignment_.beadAtLeft(start));
    updatePairMarks();
}

void ParallelMarks::clearSpoken() {
    spoken_.reset();
    updatePairMarks();
}

// Always returns false, so the panes still handle every event themselves.
bool ParallelMarks::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::PaletteChange: // a new background asks for other colours
        if (watched == &left_ || watched == &right_)
            updatePairMarks();
        break;
    case QEvent::FocusIn:
        if (watched == &left_ || watched == &right_) {
            caretPane_ = static_cast<QPlainTextEdit*>(watched);
            updatePairMarks();
        }
        break;
    case QEvent::MouseButtonRelease:
        // A click on the sentence that already holds the caret moves nothing, yet uncovers it.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched == left_.viewport())
                caretMoved(left_);
            else if (watched == right_.viewport())
                caretMoved(right_);
        }
        break;
    default:
        break;
    }
    return false;
}

// Every change restarts the timer, so alignment starts only kTypingPauseMs after the last edit;
// stale_ hides the pair marks at once.
void ParallelMarks::textEdited() {
    ++revision_;
    stale_ = true;
    if (active())
        pause_->start();
    updatePairMarks();
}

void ParallelMarks::startAlignment() {
    if (!active())
        return;
    // Only one alignment runs at a time; realign_ makes alignmentDone start a new run on the
    // current texts when this one ends.
    if (watcher_.isRunning()) {
        realign_ = true;
        return;
    }
    realign_ = false;
    requested_ = revision_;
    // The texts are copied into the task, so the worker never reads the panes.
    watcher_.setFuture(QtConcurrent::run([left = left_.toPlainText(), right = right_.toPlainText()] {
        return ParallelAligner::align(left, right);
    }));
}

void ParallelMarks::alignmentDone() {
    // A pause that ended during the run means newer text: this result is dropped and a fresh run
    // begins.
    if (realign_) {
        startAlignment();
        return;
    }
    if (requested_ != revision_)
        return; // made from texts edited since; the pause timer asks for a new one
    alignment_ = watcher_.result();
    stale_ = false;
    updateCovers();
    updatePairMarks();
    emit aligned();
}

void ParallelMarks::caretMoved(QPlainTextEdit& pane) {
    if (!pane.hasFocus())
        return; // moved by a load or a command, not by the learner
    caretPane_ = &pane;
    // Putting the caret into a covered sentence, by a click or by the keyboard, uncovers it.
    const bool isLeft = &pane == &left_;
    // Uncovering needs a current alignment, since stale sentence indices may not match the text.
    if ((isLeft ? coverLeft_ : coverRight_) && !stale_) {
        const qsizetype position = pane.textCursor().position();
        const qsizetype sentence =
            sentenceAt(isLeft ? alignment_.leftSentences : alignment_.rightSentences, position);
        QSet<qsizetype>& revealed = isLeft ? revealedLeft_ : revealedRight_;
        if (sentence >= 0 && !revealed.contains(sentence)) {
            revealed.insert(sentence);
            updateCovers();
        }
    }
    updatePairMarks();
}

// A bead index below 0 means no bead and is ignored. On each covered side, the sentence at the
// span's start and the next count - 1 indices are revealed: a bead holding left sentences 3 and 4
// with leftCount 2 adds 3 and 4.
void ParallelMarks::reveal(qsizetype bead) {
    if (bead < 0)
        return;
    const AlignedBead& b = alignment_.beads[bead];
    bool changed = false;
    const auto uncover = [&](bool covered, QSet<qsizetype>& revealed, const QList<TextSpan>& sentences,
                             const TextSpan& span, int count) {
        if (!covered || count == 0)
            return;
        const qsizetype first = sentenceAt(sentences, span.start);
        for (qsizetype i = first; i < first + count; ++i) {
            changed = changed || !revealed.contains(i);
            revealed.insert(i);
        }
    };
    uncover(coverLeft_, revealedLeft_, alignment_.leftSentences, b.left, b.leftCount);
    uncover(coverRight_, revealedRight_, alignment_.rightSentences, b.right, b.rightCount);
    // Covers are redrawn only when some index was newly added.
    if (changed)
        updateCovers();
}

// The bead comes from the spoken position first, then the caret of the right pane if it was the
// last to get focus or a caret move, else the left caret; with no bead, both Sentence layers are
// cleared.
void ParallelMarks::updatePairMarks() {
    PaneMarks& leftMarks = PaneMarks::of(left_);
    PaneMarks& rightMarks = PaneMarks::of(right_);
    // Pairs are shown only while both panes are visible.
    const bool shown = left_.isVisible() && right_.isVisible();
    qsizetype bead = -1;
    if (pairing_ && shown && !stale_) {
        if (spoken_)
            bead = alignment_.beadAtLeft(*spoken_);
        else if (caretPane_ == &right_)
            bead = alignment_.beadAtRight(right_.textCursor().position());
        else
            bead = alignment_.beadAtLeft(left_.textCursor().position());
    }
    if (bead < 0) {
        leftMarks.clearLayer(PaneMarks::Sentence);
        rightMarks.clearLayer(PaneMarks::Sentence);
        return;
    }
    const AlignedBead& b = alignment_.beads[bead];
    const auto hidden = [](bool covered, const QSet<qsizetype>& revealed, const QList<TextSpan>& sentences,
                           const TextSpan& span) {
        return covered && !revealed.contains(sentenceAt(sentences, span.start));
    };
    QList<QTextEdit::ExtraSelection> leftPair;
    QList<QTextEdit::ExtraSelection> rightPair;
    // A side with no sentences in the bead, an unmatched sentence, gets no mark.
    if (b.leftCount > 0)
        leftPair << markOf(
            left_, b.left,
            pairFormat(left_, hidden(coverLeft_, revealedLeft_, alignment_.leftSentences, b.left)));
    if (b.rightCount > 0)
        rightPair << markOf(
            right_, b.right,
            pairFormat(right_, hidden(coverRight_, revealedRight_, alignment_.rightSentences, b.right)));
    leftMarks.setLayer(PaneMarks::Sentence, leftPair);
    rightMarks.setLayer(PaneMarks::Sentence, rightPair);
    // The pane of the caret (or of the voice, the left one) shows its sentence already.
    if (spoken_ || caretPane_ == &left_) {
        if (b.rightCount > 0)
            scrollToShow(right_, b.right);
    } else if (b.leftCount > 0) {
        scrollToShow(left_, b.left);
    }
}

// The cover paints text and background in one colour, so covered words cannot be read.
void ParallelMarks::updateCovers() {
    QTextCharFormat cover;
    cover.setBackground(kCoverColour);
    cover.setForeground(kCoverColour);
    const auto coverSide = [&](QPlainTextEdit& pane, bool on, const QList<TextSpan>& sentences,
                               const QSet<qsizetype>& revealed) {
        QList<QTextEdit::ExtraSelection> marks;
        // With covering on but no sentences known yet, the whole document is covered.
        if (on && sentences.isEmpty() && stale_) {
            marks << markOf(pane, {0, pane.document()->characterCount()},
                            cover); // until the sentences are known
        } else if (on) {
            // One mark for each run of covered sentences keeps the marks few in a long text.
            for (qsizetype i = 0; i < sentences.size();) {
                if (revealed.contains(i)) {
                    ++i;
                    continue;
                }
                qsizetype j = i;
                // Extends the run over the following unrevealed sentences: with five sentences and
                // only 2 revealed, the marks cover 0 to 1 and 3 to 4.
                while (j + 1 < sentences.size() && !revealed.contains(j + 1))
                    ++j;
                // The mark runs from the first sentence's start to the last one's end, covering
                // the gaps between sentences too.
                marks << markOf(pane, {sentences[i].start, sentences[j].end() - sentences[i].start}, cover);
                i = j + 1;
            }
        }
        PaneMarks::of(pane).setLayer(PaneMarks::Cover, marks);
    };
    coverSide(left_, coverLeft_, alignment_.leftSentences, revealedLeft_);
    coverSide(right_, coverRight_, alignment_.rightSentences, revealedRight_);
}
