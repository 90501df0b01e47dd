#pragma once

#include "AudioClip.h"

namespace practice {

// Plays a clip slower without lowering its voice (waveform-similarity overlap-add): the result
// lasts 1/speed as long, at the same pitch. speed is clamped to 0.25..1.
AudioClip TimeStretch(const AudioClip& clip, double speed);

} // namespace practice
