#pragma once

namespace audio {

// Makes the media framework's decoder (MediaBackend::decode: M4A/AAC and the rest GStreamer plays
// and libsndfile does not read) the fallback of every sound file the core reads.
void InstallMediaDecoder();

} // namespace audio
