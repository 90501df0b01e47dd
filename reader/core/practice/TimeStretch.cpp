#include "TimeStretch.h"

#include <sonic.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace practice {

namespace {

struct SonicCloser {
    void operator()(sonicStreamStruct* stream) const { sonicDestroyStream(stream); }
};

} // namespace

AudioClip TimeStretch(const AudioClip& clip, double speed) {
    speed = std::clamp(speed, 0.5, 1.0);
    if (speed >= 0.999 || clip.samples.empty() || clip.sampleRate <= 0)
        return clip;
    const std::unique_ptr<sonicStreamStruct, SonicCloser> stream(sonicCreateStream(clip.sampleRate, 1));
    if (!stream)
        throw std::bad_alloc();
    sonicSetSpeed(stream.get(), float(speed));
    sonicSetQuality(stream.get(), 1); // pitch found at the full rate: a clip is short, quality counts
    AudioClip out{{}, clip.sampleRate};
    out.samples.reserve(size_t(double(clip.samples.size()) / speed) + 1024);
    std::vector<float> block(8192);
    const auto drain = [&] {
        int got = 0;
        while ((got = sonicReadFloatFromStream(stream.get(), block.data(), int(block.size()))) > 0)
            out.samples.insert(out.samples.end(), block.begin(), block.begin() + got);
    };
    // In pieces: sonic takes an int count, and what it has made is collected as it goes.
    // It copies what it is given; the pointer is non-const only in its signature.
    auto* input = const_cast<float*>(clip.samples.data());
    constexpr size_t kPiece = 1 << 16;
    for (size_t at = 0; at < clip.samples.size(); at += kPiece) {
        const int count = int(std::min(kPiece, clip.samples.size() - at));
        if (!sonicWriteFloatToStream(stream.get(), input + at, count))
            throw std::bad_alloc();
        drain();
    }
    sonicFlushStream(stream.get());
    drain();
    // Sonic works in whole pitch periods and its flush pads with silence: fit the exact length.
    out.samples.resize(size_t(std::llround(double(clip.samples.size()) / speed)), 0.0f);
    return out;
}

} // namespace practice
