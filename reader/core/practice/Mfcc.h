#pragma once

#include <cstddef>
#include <vector>

namespace practice {

constexpr int kMelBands = 26;
constexpr int kCepstra = 13;
constexpr int kFftSize = 512;

// Rows of values, one row per frame.
struct FeatureMatrix {
    int dims = 0;
    std::vector<float> values;

    int rows() const { return dims > 0 ? int(values.size() / std::size_t(dims)) : 0; }
    const float* row(int i) const { return values.data() + std::size_t(i) * std::size_t(dims); }
    float* row(int i) { return values.data() + std::size_t(i) * std::size_t(dims); }
};

// Mel-frequency cepstral coefficients of samples at the analysis rate: pre-emphasis 0.97, a Hann
// window over each frame, the power spectrum of a 512-point FFT, 26 triangular filters evenly spaced
// on the mel scale from 0 to 8 kHz, the natural log (floored at 1e-10), and an orthonormal DCT-II
// of which the first 13 coefficients are kept.
FeatureMatrix Mfcc(const std::vector<float>& samples);

// Each column less its mean and divided by its deviation, so that voice and microphone matter less.
void NormaliseColumns(FeatureMatrix& features);

} // namespace practice
