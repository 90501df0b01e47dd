/*
 * Holds back each word and sentence event until the audio shows where its sound starts. record
 * keeps events in a pending batch tied to the sample their time maps to. addSamples scans incoming
 * samples from that point; at the first loud enough sample it moves the batch's times to that
 * sample and releases the batch. finish releases whatever is left. All state sits under one mutex,
 * so the synthesis thread can write while other threads read released events.
 */
#include "SpeechEventLog.h"

#include <algorithm>
#include <cstdlib>

namespace {
// About -36 dB: below it the engine's output is the silence between words.
constexpr int kAudible = 512;
} // namespace

void SpeechEventLog::record(EngineEvent::Kind kind, qint64 position, qint64 audioMs) {
    std::lock_guard lock(mutex_);
    const EngineEvent event{kind, position, audioMs};
    // The end of a sentence belongs to the sound before it: it keeps its time and waits only to
    // stay in order.
    if (kind == EngineEvent::End) {
        (pending_.isEmpty() ? released_ : pending_).append(event);
        return;
    }
    // For example, at 22050 Hz an event at 100 ms maps to sample 2205.
    const qint64 sample = audioMs * rate_ / 1000;
    // An event at a later sample releases the waiting batch with its times unchanged, so a batch
    // never waits past the next reported event.
    if (!pending_.isEmpty() && sample > pendingSample_)
        releasePending();
    if (pending_.isEmpty())
        pendingSample_ = sample;
    pending_.append(event);
}

void SpeechEventLog::addSamples(const std::int16_t* samples, qsizetype count) {
    std::lock_guard lock(mutex_);
    const qint64 first = samples_;
    samples_ += count;
    if (pending_.isEmpty() || pendingSample_ >= samples_)
        return;
    // Scanning starts at the batch's sample, or at this buffer's start if that sample lay in an
    // earlier buffer; i - first turns the absolute index into a buffer index.
    for (qint64 i = std::max(first, pendingSample_); i < samples_; ++i) {
        if (std::abs(int(samples[i - first])) >= kAudible) {
            for (EngineEvent& event : pending_)
                if (event.kind != EngineEvent::End)
                    event.ms = std::max(event.ms, i * 1000 / rate_);
            releasePending();
            return;
        }
    }
}

void SpeechEventLog::setStreamOffset(qint64 samples) {
    std::lock_guard lock(mutex_);
    // Only the first call counts, so the offset marks the text's first queued sample.
    if (streamOffset_ < 0)
        streamOffset_ = samples;
}

void SpeechEventLog::finish() {
    std::lock_guard lock(mutex_);
    releasePending();
    finished_ = true;
}

void SpeechEventLog::releasePending() {
    released_.append(pending_);
    pending_.clear();
}

QList<EngineEvent> SpeechEventLog::events(qsizetype from) const {
    std::lock_guard lock(mutex_);
    return from >= released_.size() ? QList<EngineEvent>() : released_.mid(from);
}

bool SpeechEventLog::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

qint64 SpeechEventLog::totalMs() const {
    std::lock_guard lock(mutex_);
    return samples_ * 1000 / rate_;
}

qint64 SpeechEventLog::streamOffsetSamples() const {
    std::lock_guard lock(mutex_);
    return streamOffset_;
}
