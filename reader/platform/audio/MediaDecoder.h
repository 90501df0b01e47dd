#pragma once

#include "core/practice/AudioClip.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace audio {

// Decodes a sound file through Qt Multimedia, which plays what GStreamer plays (M4A/AAC and the
// rest libsndfile does not read), mixed down to mono at the file's rate. Given the file's name, or
// its bytes when the name is empty; nothing when it cannot be decoded. Waits in a local event loop.
std::optional<practice::AudioClip> DecodeWithMediaFramework(const QString& fileName, const QByteArray& bytes);

// Makes it the fallback of every sound file the core reads.
void InstallMediaDecoder();

} // namespace audio
