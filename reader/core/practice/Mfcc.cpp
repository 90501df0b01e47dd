/*
 * Computes MFCC rows frame by frame. Each frame is pre-emphasised, Hann-windowed, zero-padded to
 * the FFT size and turned into a power spectrum. That spectrum is summed through triangular mel
 * filters, logged and projected by a DCT onto the cepstra. The filter bank, the DCT matrix and the
 * window are built once, in static locals, and shared by every later call. NormaliseColumns then
 * standardises each coefficient over all the frames of a matrix.
 */
#include "Mfcc.h"

#include "AudioClip.h"
#include "Fft.h"
#include "Frames.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace practice {

namespace {

constexpr float kPreEmphasis = 0.97f;
constexpr double kLogFloor = 1e-10;

// Mel scale in its 2595·log10 form; MelToHz is its exact inverse.
double HzToMel(double hz) {
    return 2595.0 * std::log10(1.0 + hz / 700.0);
}
double MelToHz(double mel) {
    return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0);
}

// Filter weights by the frequency of each bin, one row of kFftSize / 2 + 1 per band.
std::vector<float> MelFilters() {
    constexpr int bins = kFftSize / 2 + 1;
    std::vector<double> edges(kMelBands + 2);
    const double top = HzToMel(kAnalysisRate / 2.0);
    for (int m = 0; m < kMelBands + 2; ++m)
        edges[size_t(m)] = MelToHz(top * m / (kMelBands + 1));
    std::vector<float> weights(size_t(kMelBands) * bins, 0.0f);
    for (int m = 0; m < kMelBands; ++m) {
        const double low = edges[size_t(m)], centre = edges[size_t(m) + 1], high = edges[size_t(m) + 2];
        for (int k = 0; k < bins; ++k) {
            // Bin k lies at k · 16000 / 512 = 31.25·k Hz.
            const double hz = double(k) * kAnalysisRate / kFftSize;
            double w = 0;
            // The rising side includes the centre, which gets weight 1, while both outer edges
            // weigh zero.
            if (hz > low && hz <= centre)
                w = (hz - low) / (centre - low);
            else if (hz > centre && hz < high)
                w = (high - hz) / (high - centre);
            weights[size_t(m) * bins + size_t(k)] = float(w);
        }
    }
    return weights;
}

std::vector<float> DctMatrix() {
    std::vector<float> matrix(size_t(kCepstra) * kMelBands);
    for (int k = 0; k < kCepstra; ++k) {
        // Scaling the first row by sqrt(1/M) and the others by sqrt(2/M) makes the DCT-II
        // orthonormal. With 26 bands these are about 0.196 and 0.277.
        const double scale = std::sqrt((k == 0 ? 1.0 : 2.0) / kMelBands);
        for (int m = 0; m < kMelBands; ++m)
            matrix[size_t(k) * kMelBands + size_t(m)] =
                float(scale * std::cos(std::numbers::pi * k * (m + 0.5) / kMelBands));
    }
    return matrix;
}

} // namespace

FeatureMatrix Mfcc(const std::vector<float>& samples) {
    static const std::vector<float> filters = MelFilters();
    static const std::vector<float> dct = DctMatrix();
    static const std::vector<float> window = [] {
        std::vector<float> w(kFrameSamples);
        for (int n = 0; n < kFrameSamples; ++n)
            w[size_t(n)] = float(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * n / (kFrameSamples - 1)));
        return w;
    }();
    constexpr int bins = kFftSize / 2 + 1;

    // A clip shorter than one frame but not empty still yields one frame, zero-padded.
    const size_t frames = FrameCount(samples.size());
    FeatureMatrix out{kCepstra, std::vector<float>(frames * kCepstra)};
    // Pre-emphasis frame by frame: a copy of a half-hour recording would cost more than the rest.
    const auto emphasised = [&samples](size_t i) {
        // The first sample has no predecessor and passes unchanged.
        return samples[i] - (i > 0 ? kPreEmphasis * samples[i - 1] : 0.0f);
    };

    std::vector<std::complex<float>> spectrum(kFftSize);
    std::vector<float> power(bins);
    std::vector<float> logMel(kMelBands);
    for (size_t f = 0; f < frames; ++f) {
        const size_t from = f * kHopSamples;
        // The 512-point buffer is cleared for each frame, so points past the 400 samples, or past
        // the end of the clip, stay zero.
        std::fill(spectrum.begin(), spectrum.end(), std::complex<float>());
        for (size_t n = 0; n < size_t(kFrameSamples) && from + n < samples.size(); ++n)
            spectrum[n] = emphasised(from + n) * window[n];
        Fft(spectrum);
        for (int k = 0; k < bins; ++k)
            power[size_t(k)] = std::norm(spectrum[size_t(k)]);
        for (int m = 0; m < kMelBands; ++m) {
            const float* w = filters.data() + size_t(m) * bins;
            double sum = 0;
            for (int k = 0; k < bins; ++k)
                sum += double(w[k]) * power[size_t(k)];
            // The floor keeps a silent band from giving log(0); its log is about -23.0.
            logMel[size_t(m)] = float(std::log(std::max(sum, kLogFloor)));
        }
        float* row = out.row(int(f));
        for (int k = 0; k < kCepstra; ++k) {
            const float* c = dct.data() + size_t(k) * kMelBands;
            float sum = 0;
            for (int m = 0; m < kMelBands; ++m)
                sum += c[m] * logMel[size_t(m)];
            row[k] = sum;
        }
    }
    return out;
}

void NormaliseColumns(FeatureMatrix& features) {
    const int rows = features.rows();
    // An empty matrix is left as it is, which avoids dividing by zero rows.
    if (rows == 0)
        return;
    for (int c = 0; c < features.dims; ++c) {
        double sum = 0, squares = 0;
        for (int r = 0; r < rows; ++r) {
            const double v = features.row(r)[c];
            sum += v;
            squares += v * v;
        }
        const double mean = sum / rows;
        // The variance is the mean of squares less the squared mean, floored at 1e-12. A constant
        // column therefore divides its zeros by 1e-6 rather than by zero.
        const double deviation = std::sqrt(std::max(1e-12, squares / rows - mean * mean));
        for (int r = 0; r < rows; ++r)
            features.row(r)[c] = float((features.row(r)[c] - mean) / deviation);
    }
}

} // namespace practice
