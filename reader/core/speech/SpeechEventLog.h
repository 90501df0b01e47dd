#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <mutex>

// A word or sentence event of the engine: where in the text it was given (1-based, in Unicode
// characters) and when in the audio of that text (ms from its first sample).
struct EngineEvent {
    enum Kind : std::uint8_t { Word, Sentence, End };
    Kind kind = Word;
    qint64 position = 0;
    qint64 ms = 0;
};

// The events of one spoken text, written by the synthesis thread and read by any other.
// A word or sentence event is moved to the first audible sample at or after its time, so that
// a mark or a cue starts with the sound; events are handed out once that sample is known.
class SpeechEventLog {
public:
    // text: what the engine is given; positions count its characters.
    SpeechEventLog(QString text, int sampleRate)
        : text_(std::move(text)), rate_(sampleRate > 0 ? sampleRate : 1) {}
    const QString& text() const { return text_; }

    // Synthesis thread.
    void record(EngineEvent::Kind kind, qint64 position, qint64 audioMs);
    void addSamples(const std::int16_t* samples, qsizetype count);
    void setStreamOffset(qint64 samples);
    void finish();

    // Any thread. Events from index on, in order.
    QList<EngineEvent> events(qsizetype from = 0) const;
    bool finished() const;
    qint64 totalMs() const;
    // Where this text's first sample lies in the stream to the loudspeakers, counted from the
    // last purge; -1 until its first sample was queued.
    qint64 streamOffsetSamples() const;
    int sampleRate() const { return rate_; }

private:
    void releasePending();

    const QString text_;
    const int rate_;
    mutable std::mutex mutex_;
    QList<EngineEvent> released_;
    QList<EngineEvent> pending_; // waiting for their first audible sample
    qint64 pendingSample_ = 0;   // the sample where the pending events were reported
    qint64 samples_ = 0;
    qint64 streamOffset_ = -1;
    bool finished_ = false;
};
