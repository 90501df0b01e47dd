#pragma once

#include "RecorderStatus.h"
#include "core/audio/AudioConvertor.h"
#include "core/audio/RiffWave.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioOutput.h"

#include <QFile>
#include <QObject>
#include <QStringList>

#include <memory>

// Records from the default input into one scratch wave file in the chosen format and plays it
// back, each through its conversion chain. Errors are thrown as UserError; the recorder is then idle.
class Recorder : public QObject {
    Q_OBJECT
public:
    using State = recorder::RecorderState;

    explicit Recorder(QString recordedFile, QObject* parent = nullptr);
    ~Recorder() override;

    State state() const { return state_; }
    const QString& recordedFile() const { return recordedFile_; }
    bool hasRecording() const { return QFile::exists(recordedFile_); }

    const audio::WaveFormat& recordFormat() const { return recordConvert_.formatOut(); }
    void setRecordFormat(const audio::WaveFormat& format) { recordConvert_.setFormatOut(format); }
    // The format being played.
    const audio::WaveFormat& playFormat() const { return playConvert_.formatIn(); }
    // Bytes of the recording fed to the output so far, and its whole size.
    qint64 playPosition() const { return data_ ? data_->position() : 0; }
    qint64 playSize() const { return data_ ? data_->size() : 0; }

    // Copies the recording to target, replacing it only once the whole copy is written. False when
    // there is no recording, while it is held open for recording or playing, or when the copy fails.
    bool saveCopy(const QString& target) const;

    void startRecording();
    // Playing starts playback, or pauses and resumes it while it plays.
    void play();
    void stop();

    audio::AudioInput& input() { return input_; }
    audio::AudioOutput& output() { return output_; }
    audio::AudioConvertor& recordConvert() { return recordConvert_; }

signals:
    void stateChanged(recorder::RecorderState state);
    // A conversion chain was built for recording or playing: one description per format.
    void stepsChanged(recorder::RecorderState forState, const QStringList& formats);
    void playProgress(qint64 position, qint64 size);

private:
    void setState(State state);
    void stopRecording();
    void stopPlayback();
    void feedPlayback();
    void played();

    QString recordedFile_;
    State state_ = State::Idle;
    audio::AudioInput input_;
    audio::AudioConvertor recordConvert_;
    audio::AudioConvertor playConvert_;
    audio::AudioOutput output_;
    // Declared before the writer and reader so they are released first.
    std::unique_ptr<QFile> file_;
    std::unique_ptr<audio::RiffWaveWriter> writer_;
    std::unique_ptr<audio::RiffWaveReader> reader_;
    std::unique_ptr<audio::DataStream> data_;
};
