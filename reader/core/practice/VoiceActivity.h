#pragma once

#include <vector>

namespace practice {

// Loudness of each frame as RMS in dB below full scale (floored at kSilenceDb).
constexpr float kSilenceDb = -100.0f;
std::vector<float> FrameEnergyDb(const std::vector<float>& samples);

// Which frames hold speech: above a threshold set between the clip's own noise floor and its loud
// parts, with short gaps (stop closures) bridged and short bursts (clicks) dropped.
std::vector<bool> VoiceActivity(const std::vector<float>& energyDb);

// A run of frames [begin, end).
struct FrameRun {
    int begin = 0;
    int end = 0;
    int length() const { return end - begin; }
};

// The silent runs between the first and the last speech frame that last at least minFrames.
std::vector<FrameRun> Pauses(const std::vector<bool>& active, int minFrames);
// The first and one past the last speech frame; empty run when there is no speech.
FrameRun SpeechSpan(const std::vector<bool>& active);

// Decides while recording when the learner has finished: after speech began, the given time of
// silence. The threshold follows the quietest frames heard so far.
class EndOfSpeech {
public:
    EndOfSpeech(int sampleRate, int silenceMs);
    // Feeds mono samples; returns whether the speech has ended.
    bool feed(const float* samples, int count);
    bool speechStarted() const { return speechFrames_ >= kMinSpeechFrames; }

private:
    static constexpr int kMinSpeechFrames = 8;
    void frameDone(float energyDb);

    int frameSamples_;
    int silenceFrames_;
    double sum_ = 0;
    int filled_ = 0;
    float floorDb_ = 0;
    bool haveFloor_ = false;
    int speechFrames_ = 0;
    int quietRun_ = 0;
    bool ended_ = false;
};

} // namespace practice
