#pragma once

#include "PronunciationRules.h"

#include <QList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>

namespace recognition {

class SpeechRecognizer;

// What the recogniser heard of one word of a sentence.
struct WordHint {
    qsizetype start = 0; // the word's characters in the text
    qsizetype length = 0;
    qint64 beginMs = -1; // where it sounds in the take; -1 for a word with nothing to say
    qint64 endMs = -1;
    bool ok = true; // false when a typical wrong way of saying it fitted best
    QString heard;  // the phones that fitted best, in IPA
    QString tip;    // for a word that may be wrong, what to change, in Chinese
};

// How much less likely than the word's own pronunciations each wrong way of saying it is taken to
// be: small enough that a clear reading is never flagged, large enough that a clear mistake is.
constexpr double kVariantWeight = 1e-8;

// The words of the text's sentence [start, start + length), as heard in a take (16 kHz mono): the
// take is decoded against a grammar in which each word may be said as in the dictionary or in one
// of the wrong ways the rules make of it. Nothing when the take does not hold the sentence. With no
// rules, a plain forced alignment of the same words.
std::optional<QList<WordHint>> HearWords(SpeechRecognizer& recognizer, QStringView text, qsizetype start,
                                         qsizetype length, std::span<const std::int16_t> samples,
                                         const QList<PronunciationRule>& rules = DefaultPronunciationRules(),
                                         double variantWeight = kVariantWeight);

} // namespace recognition
