/*
 * Turns samples into a per-frame loudness in dB, then into a speech mask. The mask uses a
 * threshold taken from the clip's own percentiles, and is then smoothed by bridging short gaps and
 * dropping short bursts. SpeechSpan and Pauses read that mask, and Pauses is itself used inside
 * VoiceActivity to find the gaps to bridge. EndOfSpeech applies the same dB measure while
 * recording, with a running noise floor instead of percentiles, to tell when the learner has
 * stopped.
 */
#include "VoiceActivity.h"

#include "Frames.h"

#include <algorithm>
#include <cmath>

namespace practice {

namespace {
// Gaps this short inside speech are closures of stops, not pauses; bursts this short are clicks.
constexpr int kBridgeFrames = 8;
// Bursts of fewer than four frames are removed, but only after bridging; a short burst close to
// speech has by then joined it.
constexpr int kMinBurstFrames = 4;
// Speech stands this far above the quietest frames, or, where a clip has hardly any silence (a
// rendering cut to a sentence), at least within this much of the loudest.
constexpr float kAboveFloorDb = 12.0f;
// The threshold is min(floor + 12, peak − 28), never below −60. With floor −70 and peak −20 it is
// min(−58, −48) = −58. For a clip with hardly any silence, floor −30 and peak −15, it is min(−18,
// −43) = −43.
constexpr float kBelowPeakDb = 28.0f;
constexpr float kAbsoluteFloorDb = -60.0f;

// The vector is taken by value because nth_element reorders it. It must not be empty;
// VoiceActivity checks. For 100 values and share 0.05, the index is int(0.05 × 99) = 4.
float Percentile(std::vector<float> values, double share) {
    const auto at = values.begin() + std::ptrdiff_t(share * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}
} // namespace

// Frame i starts at i × kHopSamples and may run short at the end of the clip; the mean is over the
// samples actually there. The max with 1 avoids dividing by zero, and an all-zero frame stays at
// kSilenceDb.
std::vector<float> FrameEnergyDb(const std::vector<float>& samples) {
    const size_t frames = FrameCount(samples.size());
    std::vector<float> energy(frames, kSilenceDb);
    for (size_t i = 0; i < frames; ++i) {
        const size_t from = i * kHopSamples;
        const size_t to = std::min(samples.size(), from + kFrameSamples);
        double sum = 0;
        for (size_t j = from; j < to; ++j)
            sum += double(samples[j]) * samples[j];
        const double mean = sum / double(std::max<size_t>(1, to - from));
        if (mean > 0)
            energy[i] = std::max(kSilenceDb, float(10.0 * std::log10(mean)));
    }
    return energy;
}

std::vector<bool> VoiceActivity(const std::vector<float>& energyDb) {
    std::vector<bool> active(energyDb.size(), false);
    if (energyDb.empty())
        return active;
    const float floor = Percentile(energyDb, 0.05);
    const float peak = Percentile(energyDb, 0.95);
    const float threshold = std::max(std::min(floor + kAboveFloorDb, peak - kBelowPeakDb), kAbsoluteFloorDb);
    for (size_t i = 0; i < energyDb.size(); ++i)
        active[i] = energyDb[i] > threshold;
    // Bridge short gaps, then drop short bursts.
    for (const FrameRun gap : Pauses(active, 0))
        if (gap.length() < kBridgeFrames)
            std::fill(active.begin() + gap.begin, active.begin() + gap.end, true);
    // Each run of true frames is measured and cleared when it is shorter than kMinBurstFrames; i
    // then jumps past the run.
    for (size_t i = 0; i < active.size();) {
        if (!active[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < active.size() && active[end])
            ++end;
        if (end - i < size_t(kMinBurstFrames))
            std::fill(active.begin() + std::ptrdiff_t(i), active.begin() + std::ptrdiff_t(end), false);
        i = end;
    }
    return active;
}

// rend() − last is one past the index of the last true frame. For {0,1,1,0}, this gives the run
// [1, 3).
FrameRun SpeechSpan(const std::vector<bool>& active) {
    const auto first = std::find(active.begin(), active.end(), true);
    if (first == active.end())
        return {};
    const auto last = std::find(active.rbegin(), active.rend(), true);
    return {int(first - active.begin()), int(active.rend() - last)};
}

// Only gaps inside the speech span count, so silence before the first and after the last speech
// frame is never a pause. With minFrames 0, every inner gap is returned.
std::vector<FrameRun> Pauses(const std::vector<bool>& active, int minFrames) {
    std::vector<FrameRun> pauses;
    const FrameRun span = SpeechSpan(active);
    for (int i = span.begin; i < span.end;) {
        if (active[size_t(i)]) {
            ++i;
            continue;
        }
        int end = i;
        while (end < span.end && !active[size_t(end)])
            ++end;
        if (end - i >= minFrames)
            pauses.push_back({i, end});
        i = end;
    }
    return pauses;
}

// Both values are at least 1. A silenceMs shorter than one hop still needs one quiet frame.
EndOfSpeech::EndOfSpeech(int sampleRate, int silenceMs)
    : frameSamples_(std::max(1, sampleRate * kHopMs / 1000)),
      silenceFrames_(std::max(1, silenceMs / kHopMs)) {}

// The sum and the fill count persist across calls, so a frame may span two buffers. Once ended_ is
// set, the rest of the input is ignored, and nothing resets it.
bool EndOfSpeech::feed(const float* samples, int count) {
    for (int i = 0; i < count && !ended_; ++i) {
        sum_ += double(samples[i]) * samples[i];
        if (++filled_ == frameSamples_) {
            const double mean = sum_ / filled_;
            frameDone(mean > 0 ? std::max(kSilenceDb, float(10.0 * std::log10(mean))) : kSilenceDb);
            sum_ = 0;
            filled_ = 0;
        }
    }
    return ended_;
}

// The first frame sets the floor. A louder frame later moves it up by only 0.2% of the difference
// per frame.
void EndOfSpeech::frameDone(float energyDb) {
    // The floor falls at once to a quieter frame and rises only slowly, so speech does not lift it.
    if (!haveFloor_ || energyDb < floorDb_)
        floorDb_ = energyDb;
    else
        floorDb_ += 0.002f * (energyDb - floorDb_);
    haveFloor_ = true;
    const bool loud = energyDb > std::max(floorDb_ + kAboveFloorDb, kAbsoluteFloorDb);
    if (loud) {
        ++speechFrames_;
        quietRun_ = 0;
    } else if (speechStarted() && ++quietRun_ >= silenceFrames_) {
        ended_ = true;
    }
}

} // namespace practice
