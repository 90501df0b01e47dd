/*
 * Records from the input into a wave file and plays that file back. One file member serves both
 * modes, and state_ tells which mode is active. When recording, input blocks pass through
 * recordConvert_ into a fixed 11025 Hz, 8-bit stereo format and on to the RIFF writer; stopping
 * drains and flushes before the writer and file are released. When playing, a reader over the file
 * pushes blocks through playConvert_ to the output. Each audioPlayed refills one block until the
 * data runs out and no buffers are pending.
 */
#include "Recorder.h"

#include "core/UserError.h"
#include "core/text/SaveFile.h"

#include <QCoreApplication>

#include <climits>

using audio::WaveFormat;

Recorder::Recorder(QString recordedFile, QObject* parent)
    : QObject(parent), recordedFile_(std::move(recordedFile)) {
    // The file format is fixed here, whatever the input device delivers; startRecording only picks
    // the input side.
    recordConvert_.setFormatOut(WaveFormat::pcm(11025, 8, 2));
    output_.setBufferCount(4);
    connect(&input_, &audio::AudioProducer::audioData, this, [this](const QByteArray& block) {
        try {
            recordConvert_.push(block);
        } catch (const std::exception&) {
            stop(); // a block the chain cannot take ends the recording; the file stays valid
        }
    });
    connect(&recordConvert_, &audio::AudioConvertor::audioConverted, this, [this](const QByteArray& block) {
        if (writer_)
            writer_->append(block);
    });
    connect(&playConvert_, &audio::AudioConvertor::audioConverted, &output_, &audio::AudioOutput::write);
    connect(&output_, &audio::AudioOutput::audioPlayed, this, &Recorder::played);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (state_ == State::Recording)
            stopRecording();
    });
}

Recorder::~Recorder() {
    // A recording still running when the program ends is completed, so the file stays valid.
    if (state_ == State::Recording)
        stopRecording();
    else if (state_ == State::Playing)
        stopPlayback();
}

void Recorder::setState(State state) {
    state_ = state;
    emit stateChanged(state);
}

bool Recorder::saveCopy(const QString& target) const {
    // Copying is refused while recording or playing, since the file is then open and changing.
    if (state_ != State::Idle)
        return false;
    QFile source(recordedFile_);
    QSaveFile copy(target);
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        // An empty read before the end counts as a failure. cancelWriting discards the partial
        // copy, so an existing file at target is left as it was.
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size()) {
            copy.cancelWriting();
            return false;
        }
    }
    return CommitWhole(copy);
}

void Recorder::startRecording() {
    // The input opens in a format suggested for the target, and recordConvert_ bridges any
    // difference between the two.
    const WaveFormat format = audio::pcmSuggestion(recordConvert_.formatOut());
    input_.setFormat(format);
    // An eighth of a second per buffer: 44100 Hz 16-bit stereo is 176400 bytes/s, so 22050 + 4
    // bytes.
    input_.setBufferSize(static_cast<int>(format.avgBytesPerSec >> 3) + 4);
    try {
        recordConvert_.setFormatIn(format);
        recordConvert_.open();
        emit stepsChanged(State::Recording, recordConvert_.formatList());
        file_ = std::make_unique<QFile>(recordedFile_);
        if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw UserError(
                QStringLiteral("Cannot create file \"%1\". %2").arg(recordedFile_, file_->errorString()));
        writer_ = std::make_unique<audio::RiffWaveWriter>(*file_);
        writer_->setFormat(recordConvert_.formatOut());
        input_.open();
        setState(State::Recording);
    } catch (...) {
        // stopRecording releases whatever had been opened and emits Idle before the error is
        // rethrown.
        stopRecording();
        throw;
    }
}

void Recorder::stopRecording() {
    // What the input holds, the last partial block and the resampler's tail belong to the recording.
    input_.drain();
    recordConvert_.flush();
    recordConvert_.close();
    input_.close();
    // The writer is reset before the file it writes into.
    writer_.reset();
    file_.reset();
    setState(State::Idle);
}

void Recorder::play() {
    if (state_ == State::Playing) {
        // Calling play again during playback toggles pause instead of restarting.
        output_.isPaused() ? output_.resume() : output_.pause();
        return;
    }
    try {
        file_ = std::make_unique<QFile>(recordedFile_);
        if (!file_->open(QIODevice::ReadOnly))
            throw UserError(
                QStringLiteral("Cannot open file \"%1\". %2").arg(recordedFile_, file_->errorString()));
        reader_ = std::make_unique<audio::RiffWaveReader>(*file_);
        output_.setFormat(audio::pcmSuggestion(reader_->format()));
        playConvert_.setFormatIn(reader_->format());
        playConvert_.setFormatOut(output_.format());
        playConvert_.open();
        emit stepsChanged(State::Playing, playConvert_.formatList());
        data_ = std::make_unique<audio::DataStream>(reader_->dataStream());
        output_.open();
        emit playProgress(0, data_->size());
        // The condition is <= on purpose: with 4 buffers, 5 blocks are pushed up front, one more
        // than the buffer count.
        for (int i = 0; i <= output_.bufferCount(); ++i)
            feedPlayback();
        setState(State::Playing);
    } catch (...) {
        stopPlayback();
        throw;
    }
    // Nothing to play: done at once rather than waiting for sound that never comes.
    if (data_->size() == 0)
        stopPlayback();
}

void Recorder::feedPlayback() {
    // Each block is an eighth of a second of the file's data.
    qint64 blockSize = playConvert_.formatIn().avgBytesPerSec >> 3;
    // When less than two blocks remain, all of it is read at once so no tiny tail block is left.
    // For example, a 22050-byte block with 30000 remaining reads all 30000.
    if (data_->remaining() < 2 * blockSize)
        blockSize = data_->remaining();
    playConvert_.push(data_->read(blockSize));
    // Sound shorter than the output's hold-back would otherwise never reach the device.
    if (data_->remaining() == 0) {
        playConvert_.flush();
        output_.flush();
    }
}

void Recorder::played() {
    // After stopPlayback, data_ is null and late notifications are ignored.
    if (!data_)
        return;
    emit playProgress(data_->position(), data_->size());
    if (data_->remaining() > 0)
        feedPlayback();
    else if (output_.pendingBuffers() == 0)
        stopPlayback();
}

void Recorder::stopPlayback() {
    output_.close();
    playConvert_.close();
    data_.reset();
    reader_.reset();
    file_.reset();
    setState(State::Idle);
}

void Recorder::stop() {
    // When idle, stop does nothing.
    if (state_ == State::Recording)
        stopRecording();
    if (state_ == State::Playing)
        stopPlayback();
}
