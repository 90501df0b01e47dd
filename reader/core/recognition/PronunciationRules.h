#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace recognition {

// The weight of a rule whose line gives none.
constexpr double kDefaultRuleWeight = 1e-8;

// A typical mistake of a learner: one phone said as another, or one consonant of the cluster that
// ends a word left out, with a hint in Chinese.
struct PronunciationRule {
    enum Kind { Substitute, DropFinal };
    Kind kind = Substitute;
    QString from; // a phone of the dictionary, or "*" for any consonant
    QString to;   // the phone said instead; empty for a left-out phone
    QString tip;  // "{sound}" stands for the phone in IPA
    // How likely the mistake is taken to be against the word's own pronunciations: small enough that
    // a clear reading is never flagged, large enough that a clear mistake is.
    double weight = kDefaultRuleWeight;
};

// Rules from tab-separated lines "KIND FROM TO WEIGHT TIP" (KIND "sub" or "final", "#" starts a
// comment); a line without WEIGHT has kDefaultRuleWeight. Lines that cannot be read are skipped.
QList<PronunciationRule> ParsePronunciationRules(const QString& table);
// The rules that come with the program.
const QList<PronunciationRule>& DefaultPronunciationRules();

// One wrong way to say a word, made by one rule at one phone of its pronunciation.
struct PronunciationVariant {
    QStringList phones;
    qsizetype rule = 0;     // index into the rules
    qsizetype position = 0; // the phone of the pronunciation the rule changed
};

// The variants of a pronunciation, each rule at each phone it fits, without repeats and without any
// that equals one of the word's own pronunciations (it could never be told apart).
QList<PronunciationVariant> ErrorVariants(const QStringList& pronunciation, const QList<QStringList>& own,
                                          const QList<PronunciationRule>& rules);

// Whether a phone of the dictionary is a vowel.
bool IsVowelPhone(const QString& phone);
// The dictionary's phones in IPA ("TH IH NG K" → "θɪŋk").
QString IpaOfPhones(const QStringList& phones);
// The hint for a variant of a word: "think：th 读成了 s（…）".
QString VariantTip(const QString& word, const QStringList& pronunciation, const PronunciationVariant& variant,
                   const QList<PronunciationRule>& rules);

} // namespace recognition
