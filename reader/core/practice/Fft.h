#pragma once

#include <complex>
#include <vector>

namespace practice {

// In-place radix-2 transform, X[k] = sum x[n] e^(-2 pi i k n / N); the size must be a power of two.
void Fft(std::vector<std::complex<float>>& values);

} // namespace practice
