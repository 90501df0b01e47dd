/*
 * Builds deterministic audio for tests. Tone makes a sine clip of a given length. Buzz, Chirp and
 * Silence start from a zero-amplitude Tone at kAnalysisRate to get the right number of samples,
 * then fill it. AddNoise and Join work on clips already made.
 */
#pragma once

#include "core/practice/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <numbers>

// Test signals at the analysis rate.
namespace testsignal {

inline practice::AudioClip Tone(double hz, double ms, double amplitude = 0.5,
                                int rate = practice::kAnalysisRate) {
    // The length is truncated to ms*rate/1000 samples; for example, 300 ms at 16000 Hz gives 4800.
    practice::AudioClip clip{std::vector<float>(size_t(ms * rate / 1000)), rate};
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return clip;
}

// A sawtooth-like voiced sound: a fundamental with falling harmonics, as a voice has.
inline practice::AudioClip Buzz(double hz, double ms, double amplitude = 0.3) {
    practice::AudioClip clip = Tone(hz, ms, 0);
    for (int h = 1; h <= 8; ++h)
        for (size_t i = 0; i < clip.samples.size(); ++i)
            clip.samples[i] +=
                float(amplitude / h *
                      std::sin(2 * std::numbers::pi * hz * h * double(i) / practice::kAnalysisRate));
    return clip;
}

// Frequency rising linearly from `from` to `to` Hz.
inline practice::AudioClip Chirp(double from, double to, double ms, double amplitude = 0.5) {
    practice::AudioClip clip = Tone(0, ms, 0);
    const double seconds = ms / 1000;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = double(i) / practice::kAnalysisRate;
        // The phase is the integral of the frequency from+(to-from)·t/seconds, so the frequency
        // reaches `to` at the clip's end.
        clip.samples[i] = float(
            amplitude * std::sin(2 * std::numbers::pi * (from * t + (to - from) * t * t / (2 * seconds))));
    }
    return clip;
}

inline practice::AudioClip Silence(double ms) {
    return Tone(0, ms, 0);
}

// Deterministic noise, so that every run sees the same signal.
inline void AddNoise(practice::AudioClip& clip, double amplitude, std::uint32_t seed = 12345) {
    for (float& sample : clip.samples) {
        // A linear congruential step. Bits 8 to 31 of the state, divided by 2^24, give a value in
        // [0,1), which is stretched to [-1,1) and scaled by amplitude.
        seed = seed * 1664525u + 1013904223u;
        sample += float(amplitude * (double(seed >> 8) / double(1u << 24) * 2 - 1));
    }
}

inline practice::AudioClip Join(std::initializer_list<practice::AudioClip> parts) {
    // The output takes the first part's rate, and every part's samples are appended as they are,
    // without resampling.
    practice::AudioClip out{{}, parts.begin()->sampleRate};
    for (const practice::AudioClip& part : parts)
        out.samples.insert(out.samples.end(), part.samples.begin(), part.samples.end());
    return out;
}

} // namespace testsignal
