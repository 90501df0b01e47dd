#pragma once

#include "core/align/ParallelAligner.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSet>

#include <optional>

class QPlainTextEdit;
class QTimer;

// Sentence pairs of the left text and its translation in the right pane, shown while both panes are
// visible: the sentence that holds the caret (or that the voice reads) is marked, its counterpart too,
// and the other pane scrolls to show it. Either side can be covered sentence by sentence for a self-test;
// a click on a covered sentence, or the voice reaching it, uncovers it. Everything goes through the panes'
// display-only marks: the texts, their undo and their selections are never touched. The alignment is
// recomputed off the GUI thread after a pause in typing.
class ParallelMarks : public QObject {
    Q_OBJECT
public:
    ParallelMarks(QPlainTextEdit& left, QPlainTextEdit& right, QObject* parent = nullptr);
    ~ParallelMarks() override;

    void setPairing(bool on);    // 句子对照
    void setCoverRight(bool on); // 遮盖译文
    void setCoverLeft(bool on);  // 遮盖原文

    // The voice reads [start, start + length) of the left text (positions of the pane's text): that
    // sentence and its counterpart are marked instead of the caret's, and uncovered. clearSpoken()
    // returns the mark to the caret.
    void markSpoken(qsizetype start, qsizetype length);
    void clearSpoken();

    const ParallelAlignment& alignment() const { return alignment_; }
    bool isCurrent() const { return !stale_ && !watcher_.isRunning(); }

    static constexpr int kTypingPauseMs = 400;

signals:
    // A new alignment is in use.
    void aligned();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool active() const { return pairing_ || coverLeft_ || coverRight_; }
    void textEdited();
    void startAlignment();
    void alignmentDone();
    void caretMoved(QPlainTextEdit& pane);
    void updatePairMarks();
    void updateCovers();
    void reveal(qsizetype bead);

    QPlainTextEdit& left_;
    QPlainTextEdit& right_;
    QPlainTextEdit* caretPane_;
    QTimer* pause_;
    QFutureWatcher<ParallelAlignment> watcher_;
    ParallelAlignment alignment_;
    quint64 revision_ = 0;  // counts the edits of both texts
    quint64 requested_ = 0; // the revision that the running alignment was made from
    bool stale_ = true;     // the texts changed since the alignment in use was made
    bool realign_ = false;  // the pause ended while an alignment was still being made
    bool pairing_ = false;
    bool coverLeft_ = false;
    bool coverRight_ = false;
    QSet<qsizetype> revealedLeft_; // sentence indices
    QSet<qsizetype> revealedRight_;
    std::optional<qsizetype> spoken_; // a position of the left text
};
