/*
 * Opens the media module on first use and returns its backend.
 */
#include "MediaBackend.h"

#include "core/libraries/PrivateModule.h"

audio::MediaBackend& audio::Media() {
    return modules::Opened<MediaBackend>(QStringLiteral("liblectern-media.so"), "VERBALOOM_MEDIA_MODULE",
                                         "verbaloom_media_backend");
}
