/*
 * Decodes a sound file, or the same bytes held in memory, into a mono AudioClip. libsndfile is
 * tried first; it reads through a QIODevice by way of virtual I/O callbacks, so a QFile and a
 * QBuffer take the same path. If libsndfile fails, the process-wide fallback decoder is tried, if
 * one was installed. When both fail, a UserError is thrown.
 */
#include "AudioFileReader.h"

#include "core/UserError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace audio {

namespace {

// Guards the function-local decoder below; SetFallbackDecoder writes it, and ReadWithFallback
// copies it, only while holding this lock.
std::mutex fallbackMutex;
FallbackDecoder& Fallback() {
    static FallbackDecoder decoder;
    return decoder;
}

// libsndfile reads through the device, so files and bytes take one path.
sf_count_t DeviceLength(void* device) {
    return static_cast<QIODevice*>(device)->size();
}
sf_count_t DeviceSeek(sf_count_t offset, int whence, void* user) {
    auto* device = static_cast<QIODevice*>(user);
    // SEEK_SET counts from 0. For example, SEEK_END with offset -4 on a 100-byte device seeks to
    // 96, and the new position is returned.
    const qint64 base = whence == SEEK_CUR ? device->pos() : whence == SEEK_END ? device->size() : 0;
    if (!device->seek(base + offset))
        return -1;
    return device->pos();
}
sf_count_t DeviceRead(void* data, sf_count_t count, void* device) {
    // QIODevice::read gives -1 on error; clamping it to 0 makes libsndfile treat that as the end
    // of the data.
    return std::max<qint64>(0, static_cast<QIODevice*>(device)->read(static_cast<char*>(data), count));
}
sf_count_t DeviceWrite(const void*, sf_count_t, void*) {
    // Devices are only ever opened for reading, so every write reports zero bytes.
    return 0;
}
sf_count_t DeviceTell(void* device) {
    return static_cast<QIODevice*>(device)->pos();
}

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::optional<practice::AudioClip> ReadWithSndfile(QIODevice& device) {
    SF_VIRTUAL_IO io{DeviceLength, DeviceSeek, DeviceRead, DeviceWrite, DeviceTell};
    SF_INFO info{};
    // The unique_ptr closes the handle on every return path below, including the early nullopt.
    const std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &device));
    if (!file || info.channels < 1 || info.samplerate < 1)
        return std::nullopt;
    practice::AudioClip clip{{}, info.samplerate};
    if (info.frames > 0 && info.frames < SF_COUNT_MAX)
        clip.samples.reserve(size_t(info.frames));
    // A block at a time, so a long many-channel file never sits in memory whole.
    constexpr sf_count_t kBlockFrames = 8192;
    std::vector<float> block(size_t(kBlockFrames * info.channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(file.get(), block.data(), kBlockFrames);
        if (frames <= 0)
            break;
        for (sf_count_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < info.channels; ++c)
                sum += block[size_t(f * info.channels + c)];
            // Each frame is averaged over its channels; a stereo frame (0.5, -0.1) becomes 0.2.
            clip.samples.push_back(sum / float(info.channels));
        }
    }
    // A read error only fails the clip when nothing was read; otherwise the samples read so far
    // are kept.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR && clip.samples.empty())
        return std::nullopt;
    return clip;
}

std::optional<practice::AudioClip> ReadWithFallback(const QString& fileName, const QByteArray& bytes) {
    FallbackDecoder decoder;
    {
        std::lock_guard lock(fallbackMutex);
        // The decoder is copied under the lock and called outside it, so a slow decode never
        // blocks SetFallbackDecoder. A replacement installed during the decode does not affect the
        // running call.
        decoder = Fallback();
    }
    if (!decoder)
        return std::nullopt;
    return decoder(fileName, bytes);
}

[[noreturn]] void Unreadable(const QString& name) {
    throw UserError(QStringLiteral("无法读取音频文件：%1").arg(name));
}

} // namespace

void SetFallbackDecoder(FallbackDecoder decoder) {
    std::lock_guard lock(fallbackMutex);
    Fallback() = std::move(decoder);
}

practice::AudioClip ReadAudioFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("无法打开音频文件：%1（%2）").arg(fileName, file.errorString()));
    if (auto clip = ReadWithSndfile(file))
        return std::move(*clip);
    // The file is closed before the fallback runs, because the fallback is given the absolute path
    // and opens the file itself.
    file.close();
    if (auto clip = ReadWithFallback(QFileInfo(fileName).absoluteFilePath(), {}))
        return std::move(*clip);
    Unreadable(fileName);
}

practice::AudioClip ReadAudioBytes(const QByteArray& bytes, const QString& name) {
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    if (auto clip = ReadWithSndfile(device))
        return std::move(*clip);
    // The fallback gets the bytes with an empty name, which per FallbackDecoder tells it to decode
    // from the bytes.
    if (auto clip = ReadWithFallback({}, bytes))
        return std::move(*clip);
    // With no name to show, a generic message is thrown instead of Unreadable's.
    if (name.isEmpty())
        throw UserError(QStringLiteral("无法读取音频数据：格式无法识别。"));
    Unreadable(name);
}

} // namespace audio
