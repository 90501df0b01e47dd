/*
 * Plays a list of mono float clips one after another. Each clip is turned into 16-bit PCM, the
 * output is reopened at that clip's rate, and the bytes are written in 40 ms blocks. Each played
 * block triggers blockPlayed, which starts the next clip or emits finished once no buffers remain.
 */
#include "ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Blocks of 40 ms: the end of a clip is noticed within one block of its last sample.
constexpr int kBlockMs = 40;
} // namespace

QByteArray PcmBytes(const practice::AudioClip& clip) {
    QByteArray bytes(qsizetype(clip.samples.size()) * 2, Qt::Uninitialized);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        // Clamped to -1..1 and scaled by 32767, so 0.5 becomes lround(16383.5) = 16384 and -1
        // becomes -32767.
        const auto value = std::int16_t(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f));
        std::memcpy(bytes.data() + i * 2, &value, 2);
    }
    return bytes;
}

ClipPlayer::ClipPlayer(QObject* parent) : QObject(parent) {
    output_.setBufferCount(0);
    connect(&output_, &audio::AudioOutput::audioPlayed, this, &ClipPlayer::blockPlayed);
}

void ClipPlayer::play(const QList<practice::AudioClip>& clips) {
    stop();
    queue_ = clips;
    // Empty clips are dropped first, so a list of only empty clips emits finished at once, inside
    // play().
    queue_.removeIf([](const practice::AudioClip& c) { return c.samples.empty(); });
    if (queue_.isEmpty()) {
        emit finished();
        return;
    }
    startNext();
}

void ClipPlayer::startNext() {
    const practice::AudioClip clip = queue_.takeFirst();
    // The format is set per clip, so clips of different rates can share one queue.
    output_.setFormat(audio::WaveFormat::pcm(std::uint32_t(clip.sampleRate), 16, 1));
    output_.open();
    const QByteArray pcm = PcmBytes(clip);
    // Bytes per 40 ms of 16-bit mono: at 16000 Hz that is 16000 * 40 / 1000 * 2 = 1280; the floor
    // of 2 keeps at least one sample per block when the rate is tiny.
    const qsizetype block = std::max<qsizetype>(2, qsizetype(clip.sampleRate) * kBlockMs / 1000 * 2);
    for (qsizetype at = 0; at < pcm.size(); at += block)
        output_.write(pcm.mid(at, block));
    output_.flush();
}

void ClipPlayer::blockPlayed() {
    // Only the block that empties the output ends the clip.
    if (output_.pendingBuffers() > 0)
        return;
    output_.close();
    if (!queue_.isEmpty())
        startNext();
    else
        emit finished();
}

void ClipPlayer::stop() {
    queue_.clear();
    output_.close();
}
