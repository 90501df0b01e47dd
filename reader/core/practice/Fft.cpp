/*
 * Transforms in place by radix-2 decimation in time. The values are first put in bit-reversed
 * order, then combined by butterfly stages of doubling length. Every stage reads one twiddle table
 * built for the full size. The table is cached per thread and rebuilt only when the size changes,
 * so repeated calls at one size on one thread reuse it.
 */
#include "Fft.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace practice {

void Fft(std::vector<std::complex<float>>& values) {
    const size_t n = values.size();
    if (n == 0 || (n & (n - 1)) != 0)
        throw std::invalid_argument("FFT size must be a power of two");
    // j is kept as the bit reverse of i. Adding one from the top bit clears leading set bits and
    // sets the next one. Each pair is swapped once, when i < j. For n = 8, index 1 swaps with 4,
    // and 3 with 6.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(values[i], values[j]);
    }
    // Twiddles of the largest stage, in double for precision, kept per thread for the last size.
    thread_local std::vector<std::complex<float>> twiddles;
    if (twiddles.size() != n / 2) {
        twiddles.resize(n / 2);
        for (size_t k = 0; k < n / 2; ++k) {
            const double angle = -2.0 * std::numbers::pi * double(k) / double(n);
            twiddles[k] = {float(std::cos(angle)), float(std::sin(angle))};
        }
    }
    const std::complex<float>* w = twiddles.data();
    std::complex<float>* v = values.data();
    for (size_t length = 2; length <= n; length <<= 1) {
        // A stage of length L reads every (n/L)-th table entry, since e^(-2πik/L) is entry k·n/L.
        // For n = 512 and L = 8 that is entries 0, 64, 128 and 192.
        const size_t stride = n / length;
        for (size_t start = 0; start < n; start += length) {
            for (size_t k = 0; k < length / 2; ++k) {
                // Spelled out: std::complex's operator* takes a slow path for infinities.
                const std::complex<float> t = w[k * stride];
                const std::complex<float> x = v[start + k + length / 2];
                const std::complex<float> odd(x.real() * t.real() - x.imag() * t.imag(),
                                              x.real() * t.imag() + x.imag() * t.real());
                const std::complex<float> even = v[start + k];
                v[start + k] = even + odd;
                v[start + k + length / 2] = even - odd;
            }
        }
    }
}

} // namespace practice
