#pragma once

#include "SpeechRecognizer.h"
#include "core/timeline/SpeechTimeline.h"

#include <QList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>

namespace recognition {

// The forced alignment of one sentence: every word token timed as AlignSentenceWords times it, and
// the segments of the tokens the recogniser could say, in order, with the token each one is.
struct SentenceAlignment {
    QList<TimedSpan> words;
    std::vector<Segment> segments;
    QList<qsizetype> aligned;
};
std::optional<SentenceAlignment> AlignSentence(SpeechRecognizer& recognizer, QStringView text,
                                               qsizetype sentenceStart, qsizetype sentenceLength,
                                               std::span<const std::int16_t> samples, qint64 startMs);

// Where each word token of one sentence of the text sounds in a stretch of a recording (16 kHz
// mono samples that begin at startMs of the whole), by forced alignment. Spans index the text.
// A token the recogniser cannot say gets the time between its neighbours. Nothing when the
// stretch cannot hold the sentence's words.
std::optional<QList<TimedSpan>> AlignSentenceWords(SpeechRecognizer& recognizer, QStringView text,
                                                   qsizetype sentenceStart, qsizetype sentenceLength,
                                                   std::span<const std::int16_t> samples, qint64 startMs);

// The word tokens of a sentence spread over a time in proportion to their length: the words of a
// sentence the recogniser could not align still have a time, near enough to follow.
QList<TimedSpan> SpreadWords(QStringView text, qsizetype sentenceStart, qsizetype sentenceLength,
                             qint64 beginMs, qint64 endMs);

} // namespace recognition
