#pragma once

#include "core/practice/RecordingAlignment.h"

#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <optional>

class QMediaPlayer;
class QPlainTextEdit;

// Marks the sentence of the left pane that a playing recording of the text has reached. The
// recording is aligned with the text once, off the GUI thread (and kept in the cache); the mark is
// display only and goes when the player stops or the text changes.
class RecordingFollower : public QObject {
    Q_OBJECT
public:
    // Finds where the sentences of the text sound in a wave recording; may run on any thread.
    using Aligner = std::function<practice::RecordingTimeline(const QString& text, const QByteArray& wave)>;

    RecordingFollower(QPlainTextEdit& pane, Aligner aligner, QObject* parent = nullptr);
    // The player to follow; the media player bar makes it on first use.
    void follow(QMediaPlayer& player);
    void setEnabled(bool enabled);

    // The aligner the reader uses: the cached alignment of the practice tools.
    static Aligner cachedAligner();

private:
    void stateChanged();
    void positionChanged(qint64 ms);
    void aligned();
    void forget();
    void clearMark();

    QPlainTextEdit& pane_;
    Aligner aligner_;
    QMediaPlayer* player_ = nullptr;
    QFutureWatcher<practice::RecordingTimeline> watcher_;
    std::optional<practice::RecordingTimeline> timeline_;
    QString alignedText_;
    QString alignedSource_;
    qsizetype marked_ = -1;
    bool enabled_ = true;
};
