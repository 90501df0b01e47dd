#include "TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace practice {

AudioClip TimeStretch(const AudioClip& clip, double speed) {
    speed = std::clamp(speed, 0.25, 1.0);
    if (speed >= 0.999 || clip.samples.empty())
        return clip;
    const int frame = std::max(64, clip.sampleRate * 30 / 1000) & ~1; // 30 ms
    const int hop = frame / 2;                                        // output hop
    const int tolerance = clip.sampleRate * 8 / 1000;                 // search ±8 ms
    const std::vector<float>& in = clip.samples;
    const auto inputSize = std::ptrdiff_t(in.size());
    std::vector<float> window(static_cast<size_t>(frame));
    for (int n = 0; n < frame; ++n)
        window[size_t(n)] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / frame));

    const auto outputSize = std::ptrdiff_t(double(in.size()) / speed);
    std::vector<float> out(size_t(outputSize + frame), 0.0f);
    const auto sample = [&](std::ptrdiff_t i) { return i >= 0 && i < inputSize ? in[size_t(i)] : 0.0f; };
    std::ptrdiff_t previous = 0; // where the last frame was taken from
    for (std::ptrdiff_t k = 0; k * hop < outputSize; ++k) {
        const auto nominal = std::ptrdiff_t(std::llround(double(k * hop) * speed));
        std::ptrdiff_t best = nominal;
        if (k > 0) {
            // The natural continuation of the last frame is what this frame should resemble.
            const std::ptrdiff_t continuation = previous + hop;
            double bestScore = -1e300;
            for (std::ptrdiff_t d = -tolerance; d <= tolerance; ++d) {
                const std::ptrdiff_t at = nominal + d;
                double score = 0;
                for (int n = 0; n < hop; n += 2)
                    score += double(sample(continuation + n)) * sample(at + n);
                if (score > bestScore) {
                    bestScore = score;
                    best = at;
                }
            }
        }
        for (int n = 0; n < frame; ++n)
            out[size_t(k * hop + n)] += window[size_t(n)] * sample(best + n);
        previous = best;
    }
    out.resize(size_t(outputSize));
    return {std::move(out), clip.sampleRate};
}

} // namespace practice
