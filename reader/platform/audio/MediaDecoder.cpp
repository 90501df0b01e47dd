/*
 * Installs the media backend's decoder as the fallback that the core's audio file reader turns to.
 */
#include "MediaDecoder.h"

#include "MediaBackend.h"
#include "core/audio/AudioFileReader.h"

namespace audio {

void InstallMediaDecoder() {
    SetFallbackDecoder(
        [](const QString& fileName, const QByteArray& bytes) { return Media().decode(fileName, bytes); });
}

} // namespace audio
