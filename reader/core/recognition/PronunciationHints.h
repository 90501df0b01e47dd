#pragma once

#include "PronunciationRules.h"
#include "WordAlignment.h"

#include <QList>
#include <QStringView>

#include <cstdint>
#include <limits>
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
    bool ok = true; // false when a typical wrong way of saying it fitted best, or nothing like it did
    QString heard;  // the phones that fitted best, in IPA
    QString tip;    // for a word that may be wrong, what to change, in Chinese
    // How well the frames fit the word's own pronunciation: its acoustic score per frame less that
    // of a free loop of phones over the same frames. Near 0 or above is a close fit; NaN when unknown.
    double fit = std::numeric_limits<double>::quiet_NaN();
};

// A word whose fit is this far below the take's average is taken to be garbled or left out, even
// when no rule names what happened to it. Chosen on correct synthetic readings, where about 1 word
// in 400 falls below it: alone this measure tells right from wrong poorly, so only the extreme counts.
constexpr double kGarbledWordFit = -40;
// With the model's reading at hand, a word is taken to be garbled only when it also fits this much
// worse than the same word in the model.
constexpr double kGarbledBelowModel = 15;

// In a take whose words fit the model worse than this on average (see WordHint::fit), a vowel
// rule's way weighs kPoorFitVowelFactor times less: clear readings fit near 0, while a voice the
// model fits poorly (about -12 and below) has its close vowels heard as one another, and only a
// vowel said far off still wins. Chosen on synthetic takes, the rules' weights tuned with it in force.
constexpr double kVowelRuleTakeFit = -12;
constexpr double kPoorFitVowelFactor = 1e-12;

// The words of the text's sentence [start, start + length), as heard in a take (16 kHz mono): the
// take is decoded against a grammar in which each word may be said as in the dictionary or in one
// of the wrong ways the rules make of it, each with its rule's weight times weightScale, a vowel
// rule's lowered in a take that fits the model poorly overall (kVowelRuleTakeFit).
// A word whose frames fit its own pronunciation far worse than the take's other words (and, when
// modelFits gives the fit of each word in the model's reading, far worse than there) is marked
// too. Nothing when the take does not hold the sentence. With no rules, a plain forced alignment
// of the same words and nothing marked. takeLoop is the take's phoneLoop() when it is at hand
// already, as when one take is heard with many weights.
std::optional<QList<WordHint>> HearWords(SpeechRecognizer& recognizer, QStringView text, qsizetype start,
                                         qsizetype length, std::span<const std::int16_t> samples,
                                         const QList<PronunciationRule>& rules = DefaultPronunciationRules(),
                                         double weightScale = 1, const QList<double>& modelFits = {},
                                         const std::vector<Segment>* takeLoop = nullptr);

// The fit of each word of the sentence in a correct reading, such as the model's, for HearWords;
// NaN for a word with nothing to say. Nothing when the reading does not hold the sentence.
std::optional<QList<double>> ReadingFits(SpeechRecognizer& recognizer, QStringView text, qsizetype start,
                                         qsizetype length, std::span<const std::int16_t> samples);
// The same from the reading's alignment, when it is at hand already.
std::optional<QList<double>> ReadingFits(SpeechRecognizer& recognizer, const SentenceAlignment& alignment,
                                         std::span<const std::int16_t> samples);

} // namespace recognition
