#pragma once

#include "MediaBackend.h"
#include "core/audio/WaveFormat.h"

#include <optional>

namespace audio {

// The device form of a wave format; nothing for what a device cannot play as it stands.
inline std::optional<PcmFormat> ToPcmFormat(const WaveFormat& format) {
    if (!format.isPcm() || !format.isSupported())
        return std::nullopt;
    return PcmFormat{static_cast<int>(format.samplesPerSec), format.channels, format.bitsPerSample};
}

} // namespace audio
