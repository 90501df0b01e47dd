#pragma once

#include "SpeechAnalysis.h"

#include <QList>
#include <QString>

#include <optional>

namespace practice {

// Silence inside speech counts as a pause from this length on.
constexpr int kMinPauseMs = 150;

// One measured property of a take beside the model, with what it means in plain words.
struct Measure {
    enum Kind { Duration, Pauses, Loudness, Pitch };
    Kind kind = Duration;
    QString caption;
    std::optional<double> value; // none when it cannot be measured
    QString explanation;
};

struct PauseFigures {
    int count = 0;
    double totalMs = 0;
};

struct TakeComparison {
    double modelMs = 0; // from the first to the last speech frame
    double takeMs = 0;
    std::optional<double> durationRatio; // take against model
    PauseFigures modelPauses;
    PauseFigures takePauses;
    std::optional<double> loudnessCorrelation; // along the time alignment
    std::optional<double> pitchCorrelation;    // in semitones about each clip's own median
    int voicedPairs = 0;

    QList<Measure> measures() const;
};

// Compares the speech of a take with that of the model: each is cut to its speech, the two are
// aligned in time on their MFCCs, and the loudness and pitch are compared along the alignment.
TakeComparison CompareTake(const SpeechAnalysis& model, const SpeechAnalysis& take);

PauseFigures PausesOf(const std::vector<bool>& active);

// Pearson correlation; none for fewer than three pairs or no spread.
std::optional<double> Correlation(const std::vector<double>& x, const std::vector<double>& y);

} // namespace practice
