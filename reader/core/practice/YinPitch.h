#pragma once

#include <vector>

namespace practice {

constexpr float kMinPitchHz = 60.0f;
constexpr float kMaxPitchHz = 500.0f;

// The fundamental frequency of each frame by YIN (cumulative mean normalised difference with an
// absolute threshold and parabolic refinement); 0 where the frame is not voiced. Samples are at the
// analysis rate; only frames marked in `active` are examined (all when it is empty).
std::vector<float> YinPitch(const std::vector<float>& samples, const std::vector<bool>& active = {});

} // namespace practice
