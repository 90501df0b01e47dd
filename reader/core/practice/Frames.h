#pragma once

#include <cstddef>

namespace practice {

// Every per-frame track (energy, voice activity, pitch, MFCC) uses the same frames: frame i covers
// kFrameSamples samples at the analysis rate from i * kHopSamples, and stands for the time i * kHopMs.
constexpr int kHopMs = 10;
constexpr int kHopSamples = 160;
constexpr int kFrameSamples = 400;

inline std::size_t FrameCount(std::size_t samples) {
    return samples < size_t(kFrameSamples) ? (samples > 0 ? 1 : 0)
                                           : 1 + (samples - kFrameSamples) / kHopSamples;
}

} // namespace practice
