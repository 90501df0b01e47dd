#pragma once

#include "core/practice/RecordingAlignment.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;
class QTextCharFormat;
namespace audio {
class MediaPlayer;
}

// Marks the sentence and the word of the left pane that a playing recording of the text has
// reached, and runs the sentence commands on the recording. The recording is aligned with the
// text once, off the GUI thread (and kept in the cache), with its progress told and a way to
// cancel; the marks are display only and go when the player stops or the text changes.
class RecordingFollower : public QObject {
    Q_OBJECT
public:
    // Finds where the sentences and words of the text sound in a recording file; runs on a worker
    // thread. Nothing when cancelled.
    using Aligner = std::function<std::optional<SpeechTimeline>(const QString& text, const QString& file,
                                                                const practice::AlignmentProgress& progress)>;

    RecordingFollower(QPlainTextEdit& pane, Aligner aligner, QObject* parent = nullptr);
    ~RecordingFollower() override;
    // The player to follow; the media player bar makes it on first use.
    void follow(audio::MediaPlayer& player);
    void setEnabled(bool enabled);

    // Whether the recording playing (or paused) is aligned with the pane: the sentence commands
    // then work on it.
    bool isFollowing() const;
    // Seek to the sentence before or after the one heard and play on from there; play the one
    // heard again, and only it; loop it with a silence as long as itself after it, to speak into.
    void previous();
    void next();
    void repeat();
    void setLooping(bool on);
    bool isLooping() const { return loopSentence_ >= 0; }
    // Stops an alignment in progress; the recording plays unmarked.
    void cancelAlignment();
    const std::optional<SpeechTimeline>& timeline() const { return timeline_; }

    // The aligner the reader uses: the cached alignment of the practice tools.
    static Aligner cachedAligner();

signals:
    // An alignment began, moved on (percent done) or ended, however it ended.
    void alignmentStarted();
    void alignmentProgress(int percent);
    void alignmentEnded();
    void loopingEnded();

private:
    struct Job {
        std::atomic<bool> cancelled = false;
        std::atomic<int> percent = 0;
    };

    void stateChanged();
    void positionChanged(qint64 ms);
    void aligned();
    void forget();
    void clearMarks();
    void mark(int layer, const TimedSpan* span, const QTextCharFormat& format);
    qsizetype current() const;
    void playSentence(qsizetype index);
    void loopGapEnded();

    QPlainTextEdit& pane_;
    Aligner aligner_;
    audio::MediaPlayer* player_ = nullptr;
    QFutureWatcher<std::optional<SpeechTimeline>> watcher_;
    std::shared_ptr<Job> job_;
    QTimer progressTimer_;
    std::optional<SpeechTimeline> timeline_;
    QString alignedText_;
    QString alignedSource_;
    qsizetype heardSentence_ = -1;
    qsizetype markedSentence_ = -1;
    qsizetype markedWord_ = -1;
    bool enabled_ = true;
    qsizetype loopSentence_ = -1;
    qint64 stopAt_ = -1; // where a sentence played again ends
    qint64 seekTo_ = -1; // a seek the player has not reported yet
    QElapsedTimer seekClock_;
    QTimer loopGap_;
};
