#include "MediaBackend.h"

#include "core/libraries/PrivateModule.h"

namespace audio {

MediaBackend& Media() {
    static MediaBackend* const backend = static_cast<MediaBackend*>(modules::EntryPoint(
        QStringLiteral("liblectern-media.so"), "VERBALOOM_MEDIA_MODULE", "verbaloom_media_backend"));
    return *backend;
}

} // namespace audio
