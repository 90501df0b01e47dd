#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace practice {

// Every analysis runs at this rate; speech carries little above 8 kHz.
constexpr int kAnalysisRate = 16000;

// Mono samples in -1..1 at a known rate.
struct AudioClip {
    std::vector<float> samples;
    int sampleRate = kAnalysisRate;

    double durationMs() const { return sampleRate > 0 ? samples.size() * 1000.0 / sampleRate : 0.0; }
    // The samples between two times, clamped to the clip.
    AudioClip slice(double beginMs, double endMs) const;
};

// The clip at another rate (libsoxr).
AudioClip Resampled(const AudioClip& clip, int rate);

// A 16-bit mono PCM RIFF WAVE file of the clip.
QByteArray WaveFileBytes(const AudioClip& clip);
// Writes it so that the file appears only when complete. Throws UserError.
void WriteWaveFile(const AudioClip& clip, const QString& fileName);

} // namespace practice
