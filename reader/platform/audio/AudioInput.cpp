/*
 * Captures sound through the media module. open() converts the wave format to a PCM format, starts
 * an input stream, and reads its device both on readyRead and on a 20 ms poll. Bytes collect in
 * pending_ and go out through audioData in chunks of exactly bufferSize_ bytes. drain() sends the
 * remainder in whole frames, and close() drops everything.
 */
#include "AudioInput.h"

#include "MediaBackend.h"
#include "PcmFormat.h"
#include "platform/ErrorGuard.h"

#include <QIODevice>
#include <QPointer>

namespace audio {

AudioInput::AudioInput(QObject* parent) : AudioProducer(parent) {
    // Sound servers do not always signal every arrival; a short poll keeps buffers flowing.
    poll_.setInterval(20);
    connect(&poll_, &QTimer::timeout, this, &AudioInput::readAvailable);
}

AudioInput::~AudioInput() {
    close();
}

void AudioInput::open() {
    close();
    if (const auto pcm = ToPcmFormat(format_))
        source_ = Media().input(*pcm);
    if (!source_)
        throw UserError(QStringLiteral("Error opening audio device for input."));
    // The size is rounded down to whole frames but never below one frame: 4096 with blockAlign 6
    // gives 4092, and 4 with blockAlign 6 gives 6.
    bufferSize_ = std::max<int>(format_.blockAlign, bufferSize_ - bufferSize_ % format_.blockAlign);
    device_ = source_->start();
    if (!device_ || source_->failed()) {
        close();
        throw UserError(QStringLiteral("Error opening audio device for input."));
    }
    connect(device_, &QIODevice::readyRead, this, &AudioInput::readAvailable);
    poll_.start();
}

void AudioInput::drain() {
    if (!device_)
        return;
    readAvailable();
    // A trailing partial frame is dropped; the max guards against a zero blockAlign.
    const qsizetype whole = pending_.size() - pending_.size() % std::max<int>(1, format_.blockAlign);
    const QByteArray rest = pending_.left(whole);
    pending_.clear();
    if (!rest.isEmpty())
        emit audioData(rest, format_);
}

void AudioInput::close() {
    poll_.stop();
    if (source_) {
        source_->stop();
        source_.reset();
    }
    device_ = nullptr;
    pending_.clear();
}

void AudioInput::readAvailable() {
    if (!device_)
        return;
    pending_ += device_->readAll();
    // The QPointer notices if a receiver destroys this object during the emit, and device_ turns
    // null if one closes it; either case stops the loop before freed or cleared state is touched.
    QPointer<AudioInput> alive(this);
    while (alive && device_ && pending_.size() >= bufferSize_) {
        const QByteArray buffer = pending_.left(bufferSize_);
        pending_.remove(0, bufferSize_);
        emit audioData(buffer, format_); // an observer may close us
    }
}

} // namespace audio
