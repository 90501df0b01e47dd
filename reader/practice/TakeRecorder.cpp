/*
 * Captures 16 kHz mono 16-bit input and converts each block into float samples appended to take_.
 * Those samples are also fed to the end-of-speech detector. When the detector reports silence or
 * the sample limit is reached, the input closes and finished carries the whole take. cancel drops
 * a take without emitting anything.
 */
#include "TakeRecorder.h"

#include "core/UserError.h"
#include "platform/audio/MediaBackend.h"

#include <cstring>

TakeRecorder::TakeRecorder(QObject* parent) : QObject(parent) {
    input_.setFormat(audio::WaveFormat::pcm(kRate, 16, 1));
    // 16000 samples per second at 2 bytes each, divided by 50, gives 640 bytes, which is 320
    // samples.
    input_.setBufferSize(kRate * 2 / 50); // 20 ms
    connect(&input_, &audio::AudioInput::audioData, this,
            [this](const QByteArray& data, const audio::WaveFormat&) { received(data); });
}

void TakeRecorder::start(double limitMs) {
    cancel();
    if (!audio::Media().hasInput())
        throw UserError(QStringLiteral("Error opening audio device for input."));
    take_ = {{}, kRate};
    end_.emplace(kRate, kSilenceMs);
    // For example, a 5000 ms limit becomes 80000 samples.
    limitSamples_ = size_t(limitMs * kRate / 1000);
    input_.open();
    emit started();
}

void TakeRecorder::received(const QByteArray& data) {
    const qsizetype count = data.size() / 2;
    const size_t from = take_.samples.size();
    take_.samples.resize(from + size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        std::int16_t value;
        std::memcpy(&value, data.constData() + i * 2, 2);
        take_.samples[from + size_t(i)] = value / 32768.0f;
    }
    const bool silent = end_->feed(take_.samples.data() + from, int(count));
    if (silent || take_.samples.size() >= limitSamples_)
        finish();
}

void TakeRecorder::finish() {
    // Once the input is closed, later calls emit nothing, so a take is reported at most once.
    if (!input_.isOpen())
        return;
    input_.close();
    emit finished(take_);
}

void TakeRecorder::cancel() {
    input_.close();
    take_.samples.clear();
}
