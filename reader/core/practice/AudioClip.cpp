#include "AudioClip.h"

#include "core/UserError.h"
#include "core/audio/AudioConvertor.h"
#include "core/audio/RiffWave.h"
#include "core/text/SaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace practice {

AudioClip AudioClip::slice(double beginMs, double endMs) const {
    const auto at = [this](double ms) {
        return std::clamp<qint64>(std::llround(ms * sampleRate / 1000.0), 0, qint64(samples.size()));
    };
    const qint64 from = at(beginMs);
    const qint64 to = std::max(from, at(endMs));
    return {std::vector<float>(samples.begin() + from, samples.begin() + to), sampleRate};
}

AudioClip Resampled(const AudioClip& clip, int rate) {
    if (clip.sampleRate <= 0 || rate <= 0)
        throw UserError(QStringLiteral("无法转换采样率：%1 Hz 到 %2 Hz。").arg(clip.sampleRate).arg(rate));
    if (clip.sampleRate == rate || clip.samples.empty())
        return {clip.samples, rate};
    const size_t capacity = size_t(std::ceil(clip.samples.size() * double(rate) / clip.sampleRate)) + 16;
    AudioClip out{std::vector<float>(capacity), rate};
    size_t done = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    const soxr_error_t error =
        soxr_oneshot(clip.sampleRate, rate, 1, clip.samples.data(), clip.samples.size(), nullptr,
                     out.samples.data(), capacity, &done, &io, &quality, nullptr);
    if (error)
        throw UserError(QStringLiteral("无法转换采样率：%1").arg(QString::fromLatin1(error)));
    out.samples.resize(done);
    return out;
}

namespace {

QByteArray ToPcm(const QByteArray& data, const audio::WaveFormat& format, audio::WaveFormat& pcm) {
    pcm = audio::pcmSuggestion(format);
    if (format.isPcm())
        return data;
    audio::AudioConvertor convertor;
    convertor.setFormatIn(format);
    convertor.setFormatOut(pcm);
    convertor.open();
    QByteArray out;
    QObject::connect(&convertor, &audio::AudioConvertor::audioConverted,
                     [&out](const QByteArray& block) { out.append(block); });
    convertor.push(data);
    return out;
}

float SampleAt(const char* frame, int bits) {
    switch (bits) {
    case 8:
        return (static_cast<unsigned char>(*frame) - 128) / 128.0f;
    case 16: {
        std::int16_t value;
        std::memcpy(&value, frame, 2);
        return value / 32768.0f;
    }
    case 24: {
        const auto* b = reinterpret_cast<const unsigned char*>(frame);
        const std::int32_t value =
            std::int32_t(std::uint32_t(b[0]) << 8 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 24) >>
            8;
        return value / 8388608.0f;
    }
    default: {
        std::int32_t value;
        std::memcpy(&value, frame, 4);
        return float(value / 2147483648.0);
    }
    }
}

} // namespace

AudioClip ReadWaveBytes(const QByteArray& bytes) {
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    const audio::RiffWaveReader reader(device);
    audio::DataStream stream = reader.dataStream();
    audio::WaveFormat pcm;
    const QByteArray data = ToPcm(stream.read(stream.size()), reader.format(), pcm);
    const int bits = pcm.bitsPerSample;
    const int channels = std::max<int>(1, pcm.channels);
    const int width = (bits + 7) / 8;
    // A rate this far outside what sound cards use is a damaged header.
    if (pcm.samplesPerSec < 1000 || pcm.samplesPerSec > 384000)
        throw UserError(QStringLiteral("声音文件的采样率 %1 Hz 无效。").arg(pcm.samplesPerSec));
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw UserError(QStringLiteral("不支持每个采样 %1 位的声音文件。").arg(bits));
    const qsizetype frames = data.size() / (width * channels);
    AudioClip clip{std::vector<float>(size_t(frames)), int(pcm.samplesPerSec)};
    for (qsizetype i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += SampleAt(data.constData() + (i * channels + c) * width, bits);
        clip.samples[size_t(i)] = sum / channels;
    }
    return clip;
}

AudioClip ReadWaveFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("无法打开声音文件 %1：%2").arg(fileName, file.errorString()));
    return ReadWaveBytes(file.readAll());
}

QByteArray WaveFileBytes(const AudioClip& clip) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    {
        audio::RiffWaveWriter writer(device);
        writer.setFormat(audio::WaveFormat::pcm(std::uint32_t(clip.sampleRate), 16, 1));
        QByteArray data(qsizetype(clip.samples.size()) * 2, Qt::Uninitialized);
        for (size_t i = 0; i < clip.samples.size(); ++i) {
            const auto value = std::int16_t(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f));
            std::memcpy(data.data() + i * 2, &value, 2);
        }
        writer.append(data);
        writer.finish();
    }
    return device.data();
}

void WriteWaveFile(const AudioClip& clip, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(WaveFileBytes(clip)) < 0 || !CommitWhole(file))
        throw UserError(QStringLiteral("无法写入声音文件 %1：%2").arg(fileName, file.errorString()));
}

} // namespace practice
