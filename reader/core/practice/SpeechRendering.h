#pragma once

#include "AudioClip.h"

#include <QString>

namespace practice {

// Renders text with an espeak-ng voice (an index into the voice list) at the given words per minute,
// in 16-bit samples at the library's own rate. Needs no audio device. Throws UserError.
AudioClip RenderSpeech(const QString& text, int voice, int wordsPerMinute);

} // namespace practice
