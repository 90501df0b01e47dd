#pragma once

#include "core/practice/AudioClip.h"
#include "core/practice/VoiceActivity.h"
#include "platform/audio/AudioInput.h"

#include <QObject>

#include <optional>

// Records one take from the default input: until the time limit, until the learner has spoken and
// then fallen silent, or until finish().
class TakeRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int kRate = 16000;
    static constexpr int kSilenceMs = 900;

    explicit TakeRecorder(QObject* parent = nullptr);

    // Throws UserError when there is no input device or it cannot be opened.
    void start(double limitMs);
    void finish();
    void cancel();
    bool isRecording() const { return input_.isOpen(); }

signals:
    // Capturing has begun.
    void started();
    void finished(const practice::AudioClip& take);

private:
    void received(const QByteArray& data);

    audio::AudioInput input_;
    practice::AudioClip take_;
    std::optional<practice::EndOfSpeech> end_;
    size_t limitSamples_ = 0;
};
