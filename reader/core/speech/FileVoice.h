#pragma once

#include "SpeechEngine.h"
#include "SynthesisWorker.h"

#include <memory>

// The job for one text with the given voice settings; the voice index is clamped to the list.
SynthesisJob MakeSynthesisJob(const QString& text, int voice, int rate, int volume, WaveFileStream* stream);

// The speech engine over espeak-ng for files only: it renders into the stream given by setOutput
// and has no loudspeakers, so it needs no audio device and no event loop.
class FileVoice final : public SpeechEngine {
public:
    FileVoice();
    ~FileVoice() override;

    QList<VoiceEntry> voiceEntries();

    QStringList voices() override;
    void setVoice(int index) override;
    int voice() override { return voice_; }
    void speak(const QString& text, int flags) override;
    void pause() override {}
    void resume() override {}
    int rate() override { return rate_; }
    void setRate(int rate) override;
    int volume() override { return volume_; }
    void setVolume(int volume) override;
    void setOutput(WaveFileStream* stream) override;
    bool waitUntilDone(int msecs) override { return worker_->waitIdle(msecs); }
    double progress() override { return worker_->progress(); }
    void release() override;
    std::shared_ptr<const SpeechEventLog> lastEvents() const override { return lastEvents_; }

private:
    std::unique_ptr<SynthesisWorker> worker_;
    int voice_ = -1;
    int rate_ = 0;
    int volume_ = kMaxVolume;
    WaveFileStream* output_ = nullptr;
    std::shared_ptr<SpeechEventLog> lastEvents_;
};
