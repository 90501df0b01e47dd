/*
 * Streams 16-bit speech samples into an 8-bit, 32 kHz mono wave file using a queue and one worker
 * thread. write() copies each chunk into chunks_ under mutex_ and wakes the converter thread. That
 * thread resamples each chunk with soxr and appends the bytes through the RIFF writer. While the
 * thread runs, it alone uses resampler_, error_ and dataBytes_; close() and cancel() join it
 * before touching them. close() drains the queue and the resampler, pads to an even length,
 * completes the header and commits the QSaveFile, while cancel() drops the queued chunks and the
 * temporary file.
 */
#include "WaveFileStream.h"

#include "core/UserError.h"
#include "core/audio/RiffWave.h"
#include "core/text/SaveFile.h"

#include <QSaveFile>

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kHeaderSize = 44; // RIFF, fmt and data headers of a PCM file

} // namespace

WaveFileStream::WaveFileStream() = default;

WaveFileStream::~WaveFileStream() {
    // Joining here matters because a std::thread still joinable at destruction terminates the
    // program; an unclosed stream's temporary file is discarded.
    cancel();
}

void WaveFileStream::setFormatType(int type) {
    if (type != k32kHz8BitMono)
        throw UserError(QStringLiteral("不支持的音频格式：%1").arg(type));
    formatType_ = type;
}

void WaveFileStream::open(const QString& fileName) {
    // A second open() first stops the previous thread and drops its half-written file.
    cancel();
    auto file = std::make_unique<QSaveFile>(fileName);
    if (!file->open(QIODevice::WriteOnly))
        throw UserError(QStringLiteral("无法创建文件 %1：%2").arg(fileName, file->errorString()));
    file_ = std::move(file);
    writer_ = std::make_unique<audio::RiffWaveWriter>(*file_);
    writer_->setFormat(audio::WaveFormat::pcm(kSampleRate, 8, 1));
    writer_->writeHeader(); // an empty text still makes a wave file
    dataBytes_ = 0;
    error_.clear();
    closing_ = false;
    // The thread starts last, after every field it reads has been reset.
    converter_ = std::thread([this] { convertLoop(); });
}

void WaveFileStream::stopConverter(bool drain) {
    if (!converter_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        // Without drain, the queue is emptied so the join waits for at most the chunk already
        // being converted.
        if (!drain)
            chunks_.clear();
        closing_ = true;
    }
    queued_.notify_all();
    converter_.join();
}

void WaveFileStream::resetResampler() {
    if (resampler_)
        soxr_delete(resampler_);
    resampler_ = nullptr;
    sourceRate_ = 0;
}

void WaveFileStream::write(const std::int16_t* samples, std::size_t count, int sourceRate) {
    // Empty calls queue nothing; the samples are copied, so the caller may reuse its buffer at
    // once.
    if (!file_ || count == 0)
        return;
    {
        std::lock_guard lock(mutex_);
        chunks_.push_back({std::vector<std::int16_t>(samples, samples + count), sourceRate});
    }
    queued_.notify_one();
}

void WaveFileStream::convertLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The loop exits only once the queue is empty, so closing with drain still converts every
        // chunk queued before it.
        queued_.wait(lock, [&] { return !chunks_.empty() || closing_; });
        if (chunks_.empty())
            return;
        const Chunk chunk = std::move(chunks_.front());
        chunks_.pop_front();
        // The lock is released during conversion so write() never waits on resampling.
        lock.unlock();
        convert(chunk);
        lock.lock();
    }
}

void WaveFileStream::convert(const Chunk& chunk) {
    // After the first error later chunks are dropped, so close() reports that first message.
    if (!error_.isEmpty())
        return;
    const int sourceRate = chunk.sourceRate;
    // A new source rate rebuilds the resampler, and whatever the old one still buffered is
    // discarded with it.
    if (sourceRate != sourceRate_) {
        resetResampler();
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
        // Medium quality is far beyond what 8-bit samples can hold, at half the cost of high.
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
        resampler_ = soxr_create(sourceRate, kSampleRate, 1, &error, &io, &quality, nullptr);
        if (error) {
            resampler_ = nullptr;
            error_ = QString::fromUtf8(error);
            return;
        }
        sourceRate_ = sourceRate;
    }
    const std::size_t count = chunk.samples.size();
    // Room for the converted samples plus slack: 2205 samples at 22050 Hz give 2205 * 32000 /
    // 22050 = 3200, plus 64; max(…, 1) avoids dividing by zero.
    std::vector<float> out(count * kSampleRate / std::max(sourceRate, 1) + 64);
    std::size_t done = 0;
    soxr_process(resampler_, chunk.samples.data(), count, nullptr, out.data(), out.size(), &done);
    convertAndWrite(out.data(), done);
}

void WaveFileStream::convertAndWrite(const float* samples, std::size_t count) {
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    // Worked values: 0.0 gives 128.5 and so 128; -1.0 gives 0.5 and so 0; 1.0 gives 256.5, which
    // is clamped to 255.
    for (std::size_t i = 0; i < count; ++i) {
        // Rounded to nearest: the value is made non-negative before the truncating conversion.
        const float v = std::clamp(samples[i] * 128.0f + 128.5f, 0.0f, 255.0f);
        bytes[static_cast<qsizetype>(i)] = static_cast<char>(static_cast<unsigned char>(v));
    }
    writeBytes(bytes);
    // One byte per sample, so this is both the data size and sampleCount().
    dataBytes_ += static_cast<std::int64_t>(count);
}

void WaveFileStream::writeBytes(const QByteArray& bytes) {
    // Only the first file error is kept.
    writer_->append(bytes);
    if (file_->error() != QFileDevice::NoError && error_.isEmpty())
        error_ = file_->errorString();
}

void WaveFileStream::close() {
    if (!file_)
        return;
    stopConverter(true);
    if (resampler_ && error_.isEmpty()) {
        // Drain what the resampler still holds.
        std::vector<float> out(4096);
        for (;;) {
            std::size_t done = 0;
            // A null input tells soxr the input has ended, so it returns its remaining output
            // until it yields nothing.
            soxr_process(resampler_, nullptr, 0, nullptr, out.data(), out.size(), &done);
            if (done == 0)
                break;
            convertAndWrite(out.data(), done);
        }
    }
    resetResampler();
    // One more silent sample instead of a pad byte: GStreamer's wave reader, and so the reader's
    // own player, refuses a file whose data chunk has an odd length.
    if (error_.isEmpty() && (dataBytes_ & 1)) {
        writeBytes(QByteArray(1, '\x80'));
        ++dataBytes_;
    }
    // The data size plus the headers must fit the 32-bit RIFF size fields.
    if (error_.isEmpty() && dataBytes_ > 0xFFFFFFFFLL - kHeaderSize)
        error_ = QStringLiteral("音频文件过大。");
    if (error_.isEmpty()) {
        writer_->finish();
        if (file_->error() != QFileDevice::NoError)
            error_ = file_->errorString();
    }
    writer_.reset();
    // The name is taken now because file_ is released before the message is built.
    const QString name = file_->fileName();
    // The file is committed only without an error; otherwise resetting file_ leaves it
    // uncommitted.
    if (error_.isEmpty() && !CommitWhole(*file_))
        error_ = file_->errorString();
    const QString error = error_;
    file_.reset();
    if (!error.isEmpty())
        throw UserError(QStringLiteral("无法写入文件 %1：%2").arg(name, error));
}

void WaveFileStream::cancel() {
    // The thread is stopped before the resampler and writer it uses are destroyed.
    stopConverter(false);
    resetResampler();
    writer_.reset();
    if (file_)
        file_->cancelWriting();
    file_.reset();
}
