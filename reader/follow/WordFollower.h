#pragma once

#include "core/timeline/TimelineBuilder.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;
class SpeechEventLog;

// Marks the word being heard in the pane while the voice reads it. The mark follows the sound
// that was played, read from the sink's clock on the GUI thread when the next word is due, over a
// timeline built from the events the synthesis left in the log. The mark is display only; any
// change of the text ends it for that utterance.
class WordFollower : public QObject {
    Q_OBJECT
public:
    struct Clock {
        // The events of the last text given to the voice.
        std::function<std::shared_ptr<const SpeechEventLog>()> lastEvents;
        // Samples played since the last purge, -1 when nothing plays.
        std::function<qint64()> playedSamples;
    };

    WordFollower(QPlainTextEdit& pane, Clock clock, QObject* parent = nullptr);

    // Shows the mark or not; the voice is followed either way.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The voice is awake for its sink or took a new text: a look now costs no wake-up of its own.
    void voiceTended();
    // The next text given to the voice stands for the pane from offset on.
    void expect(const QString& spoken, qsizetype offset);
    // Where the word heard last starts in the pane, while the voice reads the pane.
    std::optional<qsizetype> heardPosition() const { return heard_; }
    // The word marked now, if any.
    std::optional<TimedSpan> markedWord() const { return marked_; }
    // The timeline of the utterance followed so far.
    const SpeechTimeline* timeline() const { return builder_ ? &builder_->timeline() : nullptr; }
    // Where the sound is now, in ms of the utterance; -1 when nothing is followed.
    qint64 playedMs() const;

signals:
    void wordMarked(qsizetype start, qsizetype length);
    // No word is marked any more.
    void markCleared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void drawMark();
    bool follow(const std::shared_ptr<const SpeechEventLog>& log);
    void clear();
    void reset();
    void show(const std::optional<TimedSpan>& heard);
    void keepInView(const TimedSpan& word);

    QPlainTextEdit& pane_;
    Clock clock_;
    QTimer timer_;
    bool enabled_ = true;
    std::shared_ptr<const SpeechEventLog> log_;
    std::optional<TimelineBuilder> builder_;
    qsizetype taken_ = 0; // events of the log already in the timeline
    bool complete_ = false;
    qint64 heardMs_ = -1;
    qint64 clockMs_ = -1;     // what the sink's clock said at the last look
    qint64 nextBeginMs_ = -1; // when the next word begins, if it is rendered
    std::optional<TimedSpan> marked_;
    std::optional<qsizetype> heard_;
    QString expectedText_;
    qsizetype expectedOffset_ = 0;
    // The user scrolled or selected: the view stays where they put it until the mark is in it.
    bool userMoved_ = false;
    int ownScroll_ = -1;
};
