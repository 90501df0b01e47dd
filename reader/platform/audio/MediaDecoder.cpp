#include "MediaDecoder.h"

#include "MediaBackend.h"
#include "core/audio/AudioFileReader.h"

namespace audio {

std::optional<practice::AudioClip> DecodeWithMediaFramework(const QString& fileName,
                                                            const QByteArray& bytes) {
    return Media().decode(fileName, bytes);
}

void InstallMediaDecoder() {
    SetFallbackDecoder(DecodeWithMediaFramework);
}

} // namespace audio
