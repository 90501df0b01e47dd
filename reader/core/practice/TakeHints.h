#pragma once

#include "AudioClip.h"
#include "core/recognition/PronunciationHints.h"
#include "core/timeline/SpeechTimeline.h"

#include <QList>
#include <QString>

namespace practice {

// Which words of a take may have been said wrong, and how. Hints, not a grade.
struct TakeHints {
    QList<recognition::WordHint> words; // empty when there is nothing to show
    QString message;                    // why there are no hints, for the learner
    QList<TimedSpan> modelWords;        // where the same words sound in the model, when known
};

// The hints for a take of the sentence [start, start + length) of text. Loads the recogniser on
// first use: call it from a worker thread. Throws UserError when the model is not installed. Rules,
// when given, replace the program's own; modelFits, when given, is how well each word fits in the
// model's reading (recognition::ReadingFits).
TakeHints HintTake(const QString& text, qsizetype start, qsizetype length, const AudioClip& take,
                   const std::optional<QList<recognition::PronunciationRule>>& rules = std::nullopt,
                   const QList<double>& modelFits = {});

// What the hints take from the model's reading of the sentence [start, start + length): how well
// each word fits there (recognition::ReadingFits) and where it sounds, each empty when unknown.
// Worth working out while the learner listens, before any take. Loads the recogniser on first use.
struct ModelReading {
    QList<double> fits;
    QList<TimedSpan> words;
};
ModelReading ReadModel(const QString& text, qsizetype start, qsizetype length, const AudioClip& model);

// HintTake measured against the model's reading of the same words, with where each word sounds in
// the model, so that a word of each can be heard in turn.
TakeHints HintTakeBesideModel(const QString& text, qsizetype start, qsizetype length, const AudioClip& take,
                              const ModelReading& model);

} // namespace practice
