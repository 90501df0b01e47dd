#pragma once

#include "AudioClip.h"

namespace practice {

// Plays a clip slower without lowering its voice (libsonic, pitch-synchronous and made for speech):
// the result lasts 1/speed as long, at the same pitch. speed is clamped to 0.5..1.
AudioClip TimeStretch(const AudioClip& clip, double speed);

} // namespace practice
