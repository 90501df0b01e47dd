/*
 * Provides the clip operations: slicing by time, resampling with one libsoxr call, and encoding as
 * 16-bit mono PCM WAVE bytes. WriteWaveFile writes those bytes through a QSaveFile and throws
 * UserError when opening, writing or committing fails.
 */
#include "AudioClip.h"

#include "core/UserError.h"
#include "core/audio/RiffWave.h"
#include "core/text/SaveFile.h"

#include <QBuffer>
#include <QSaveFile>

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace practice {

AudioClip AudioClip::slice(double beginMs, double endMs) const {
    // Milliseconds become a sample index clamped to the clip. For example, 1250 ms at 16000 Hz is
    // sample 20000. The end is raised to the begin, so a reversed range gives an empty clip.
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
    // Equal rates or an empty clip need no conversion, so the samples are returned as they are,
    // under the requested rate.
    if (clip.sampleRate == rate || clip.samples.empty())
        return {clip.samples, rate};
    // Output room is the scaled length rounded up plus 16 spare samples. For example, 1000 samples
    // from 44100 to 16000 Hz give ceil(362.8) + 16 = 379. The count in done then trims the vector
    // to what was produced.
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

QByteArray WaveFileBytes(const AudioClip& clip) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    {
        audio::RiffWaveWriter writer(device);
        writer.setFormat(audio::WaveFormat::pcm(std::uint32_t(clip.sampleRate), 16, 1));
        QByteArray data(qsizetype(clip.samples.size()) * 2, Qt::Uninitialized);
        for (size_t i = 0; i < clip.samples.size(); ++i) {
            // Samples are clamped to -1..1 and scaled by 32767. For example, 0.5 becomes
            // lround(16383.5) = 16384, stored as two bytes.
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
