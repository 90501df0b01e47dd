/*
 * Finds the pitch of each frame with YIN. YinPitch resamples the clip once to half the analysis
 * rate and pads it. It then calls FramePitch at each active frame's position, reusing one scratch
 * buffer for the difference function. Frames that are skipped, past the resampled audio, or
 * without a clear dip keep 0.
 */
#include "YinPitch.h"

#include "AudioClip.h"
#include "Frames.h"

#include <algorithm>
#include <cmath>

namespace practice {

namespace {
// Pitch is searched at half the analysis rate: a quarter of the work, and nothing lost below 500 Hz.
constexpr int kPitchRate = kAnalysisRate / 2;
// The lag range covers periods from kMaxPitchHz down to kMinPitchHz. The extra lag gives the
// parabola a right-hand neighbour.
constexpr int kWindow = 200; // 25 ms
constexpr int kMinLag = int(kPitchRate / kMaxPitchHz);
constexpr int kMaxLag = int(kPitchRate / kMinPitchHz) + 1;
constexpr float kThreshold = 0.15f;
// Without a dip under the threshold, the deepest dip still counts when it is this clear.
constexpr float kFallbackThreshold = 0.35f;

// x must have kWindow + kMaxLag readable samples, which the padding in YinPitch guarantees. d
// holds kMaxLag + 2 entries and is overwritten on each call.
float FramePitch(const float* x, std::vector<float>& d) {
    d[0] = 0;
    for (int lag = 1; lag <= kMaxLag; ++lag) {
        float sum = 0;
        for (int j = 0; j < kWindow; ++j) {
            const float delta = x[j] - x[j + lag];
            sum += delta * delta;
        }
        d[size_t(lag)] = sum;
    }
    // Cumulative mean normalisation, in place.
    float running = 0;
    // Each lag's difference becomes d(lag) × lag / (the sum of d over lags 1 through lag), so
    // values below 1 are dips deeper than the average so far.
    d[0] = 1;
    for (int lag = 1; lag <= kMaxLag; ++lag) {
        running += d[size_t(lag)];
        d[size_t(lag)] = running > 0 ? d[size_t(lag)] * float(lag) / running : 1.0f;
    }
    // The search starts at the shortest allowed period and stops at the first lag under the
    // threshold.
    int lag = kMinLag;
    while (lag < kMaxLag && d[size_t(lag)] >= kThreshold)
        ++lag;
    // Without such a lag, the deepest value in [kMinLag, kMaxLag) is taken. It is rejected as
    // unvoiced when it is 0.35 or more.
    if (lag >= kMaxLag) {
        lag = int(std::min_element(d.begin() + kMinLag, d.begin() + kMaxLag) - d.begin());
        if (d[size_t(lag)] >= kFallbackThreshold)
            return 0;
    }
    // Walks on down the dip to its bottom, so the parabola is fitted at a local minimum.
    while (lag + 1 < kMaxLag && d[size_t(lag + 1)] < d[size_t(lag)])
        ++lag;
    double period = lag;
    // Parabolic refinement of the period. With a = 0.3, b = 0.1 and c = 0.2, the curvature is 0.3
    // and the period moves by 0.5 × 0.1 / 0.3 ≈ +0.17 lags.
    const double a = d[size_t(lag - 1)], b = d[size_t(lag)], c = d[size_t(lag + 1)];
    const double curvature = a - 2 * b + c;
    if (curvature > 0)
        period += 0.5 * (a - c) / curvature;
    return float(kPitchRate / period);
}
} // namespace

std::vector<float> YinPitch(const std::vector<float>& samples, const std::vector<bool>& active) {
    const size_t frames = FrameCount(samples.size());
    std::vector<float> pitch(frames, 0.0f);
    if (frames == 0)
        return pitch;
    // Resampling happens once for the whole clip, not per frame.
    const AudioClip half = Resampled({samples, kAnalysisRate}, kPitchRate);
    std::vector<float> padded = half.samples;
    // The zeros let the last frames read a full window plus the longest lag.
    padded.resize(padded.size() + kWindow + kMaxLag + 1, 0.0f);
    std::vector<float> d(size_t(kMaxLag) + 2);
    // Analysis frame i starts at sample i × kHop of the half-rate signal.
    constexpr int kHop = kHopSamples * kPitchRate / kAnalysisRate;
    for (size_t i = 0; i < frames; ++i) {
        // Frames beyond the end of a shorter active mask count as inactive.
        if (!active.empty() && (i >= active.size() || !active[i]))
            continue;
        // The resampled signal can end before the last analysis frame; the remaining frames stay
        // 0.
        if (i * kHop >= half.samples.size())
            break;
        pitch[i] = FramePitch(padded.data() + i * kHop, d);
    }
    return pitch;
}

} // namespace practice
