#pragma once

#include "core/practice/AudioClip.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace audio {

// Reads a sound file of any common kind (every WAV variant, FLAC, Ogg Vorbis and Opus, MP3, and
// whatever the installed fallback decoder reads, such as M4A), mixed down to mono at the file's own
// rate. Throws UserError with a Chinese message that names the file.
practice::AudioClip ReadAudioFile(const QString& fileName);
// The same for a file held in memory; name is what messages call it.
practice::AudioClip ReadAudioBytes(const QByteArray& bytes, const QString& name = {});

// Decodes what libsndfile cannot (M4A/AAC through the media framework). Given the file's name, or
// its bytes when the name is empty; returns nothing when it cannot read it either.
using FallbackDecoder =
    std::function<std::optional<practice::AudioClip>(const QString& fileName, const QByteArray& bytes)>;
// Programs with a media framework install one at start-up; the core alone has none.
void SetFallbackDecoder(FallbackDecoder decoder);

} // namespace audio
