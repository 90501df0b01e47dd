#include "MediaDecoder.h"

#include "core/audio/AudioFileReader.h"

#include <QAudioDecoder>
#include <QBuffer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

namespace audio {

namespace {

// A decoder that has made no progress for this long is stuck, not slow.
constexpr int kStallMs = 30000;

void AppendMono(const QAudioBuffer& buffer, practice::AudioClip& clip) {
    const QAudioFormat format = buffer.format();
    const int channels = format.channelCount();
    const int width = format.bytesPerSample();
    if (channels < 1 || width < 1)
        return;
    if (clip.samples.empty())
        clip.sampleRate = format.sampleRate();
    const auto* data = buffer.constData<char>();
    const qsizetype frames = buffer.frameCount();
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += format.normalizedSampleValue(data + (f * channels + c) * width);
        clip.samples.push_back(sum / float(channels));
    }
}

} // namespace

std::optional<practice::AudioClip> DecodeWithMediaFramework(const QString& fileName,
                                                            const QByteArray& bytes) {
    QAudioDecoder decoder;
    if (!decoder.isSupported())
        return std::nullopt;
    QBuffer device;
    if (fileName.isEmpty()) {
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        decoder.setSourceDevice(&device);
    } else {
        decoder.setSource(QUrl::fromLocalFile(fileName));
    }
    practice::AudioClip clip{{}, 0};
    bool failed = false;
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(kStallMs);
    QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
        failed = true;
        loop.quit();
    });
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        while (decoder.bufferAvailable())
            AppendMono(decoder.read(), clip);
        stall.start();
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, [&] {
        failed = true;
        loop.quit();
    });
    decoder.start();
    if (decoder.error() != QAudioDecoder::NoError)
        return std::nullopt;
    stall.start();
    loop.exec();
    decoder.stop();
    if (failed || clip.samples.empty() || clip.sampleRate <= 0)
        return std::nullopt;
    return clip;
}

void InstallMediaDecoder() {
    SetFallbackDecoder(DecodeWithMediaFramework);
}

} // namespace audio
