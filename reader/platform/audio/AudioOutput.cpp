/*
 * Plays blocks through the media module's output stream. write holds back the first blocks until
 * more than bufferCount_ have arrived; after that every block goes through send into queue_, and
 * ends_ records its running end offset. feedDevice moves whole frames from the queue into the sink
 * as room allows. The 10 ms pump timer keeps feeding and compares how much has been heard with
 * those offsets, emitting audioPlayed once per finished block. close resets all of this for the
 * next open.
 */
#include "AudioOutput.h"

#include "MediaBackend.h"
#include "PcmFormat.h"
#include "platform/ErrorGuard.h"

#include <QIODevice>
#include <QPointer>

namespace audio {

AudioOutput::AudioOutput(QObject* parent) : AudioProducer(parent) {
    pump_.setInterval(10);
    connect(&pump_, &QTimer::timeout, this, &AudioOutput::pump);
}

AudioOutput::~AudioOutput() {
    close();
}

void AudioOutput::open() {
    close();
    if (const auto pcm = ToPcmFormat(format_))
        sink_ = Media().output(*pcm, [this] { ranDry_ = true; });
    if (!sink_)
        throw UserError(QStringLiteral("Error opening audio device for output."));
    device_ = sink_->start();
    if (!device_ || sink_->failed()) {
        close();
        throw UserError(QStringLiteral("Error opening audio device for output."));
    }
    pump_.start();
}

void AudioOutput::close() {
    pump_.stop();
    if (sink_) {
        // Queued sound is dropped before the stream stops, so close ends playback at once.
        sink_->reset();
        sink_->stop();
        sink_.reset();
    }
    device_ = nullptr;
    held_.clear();
    holding_ = true;
    paused_ = false;
    ranDry_ = false;
    queue_.clear();
    ends_.clear();
    sent_ = taken_ = 0;
}

void AudioOutput::write(const QByteArray& block) {
    if (!sink_ || block.isEmpty())
        return;
    if (!holding_) {
        send(block);
        return;
    }
    held_ << block;
    // With bufferCount_ 4, the fifth block triggers the flush and all five go out in order.
    if (held_.size() > bufferCount_)
        flush();
}

void AudioOutput::flush() {
    if (!holding_)
        return;
    holding_ = false;
    const QList<QByteArray> blocks = std::exchange(held_, {});
    for (const QByteArray& block : blocks)
        send(block);
}

void AudioOutput::send(const QByteArray& block) {
    queue_ += block;
    sent_ += block.size();
    // Blocks of 100 and then 50 bytes record ends 100 and 150.
    ends_.push_back(sent_);
    feedDevice();
}

void AudioOutput::pause() {
    if (sink_ && !paused_) {
        sink_->suspend();
        paused_ = true;
    }
}

void AudioOutput::resume() {
    if (sink_ && paused_) {
        sink_->resume();
        paused_ = false;
    }
}

void AudioOutput::feedDevice() {
    if (!queue_.isEmpty()) {
        const qint64 room = std::min<qint64>(sink_->bytesFree(), queue_.size());
        // Only whole frames are written: 1000 bytes free with blockAlign 4 and 1002 bytes queued
        // allows 1000.
        const qint64 whole = room - room % format_.blockAlign;
        if (whole > 0) {
            const qint64 n = device_->write(queue_.constData(), whole);
            if (n > 0) {
                // Observers see exactly the bytes the device took, at the moment it takes them.
                emit audioData(queue_.left(n), format_);
                queue_.remove(0, n);
                taken_ += n;
                ranDry_ = false;
            }
        }
    }
}

// Completions are only reported from the timer, never from inside write().
void AudioOutput::pump() {
    if (!sink_)
        return;
    feedDevice();
    if (!sink_)
        return;
    // What has been heard: the sink's clock, or everything once it ran dry.
    qint64 played = sink_->processedUSecs() * qint64(format_.avgBytesPerSec) / 1000000;
    if (queue_.isEmpty() && ranDry_)
        played = taken_;
    // The count never exceeds what the device was given, so no block is reported before its bytes
    // reached it.
    played = std::min(played, taken_);
    QPointer<AudioOutput> alive(this);
    while (alive && sink_ && !ends_.empty() && ends_.front() <= played) {
        ends_.pop_front();
        emit audioPlayed(); // the listener may feed more or close us
    }
}

} // namespace audio
