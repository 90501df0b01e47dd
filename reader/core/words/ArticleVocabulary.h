#pragma once

#include "WordGlossary.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

struct VocabularyItem {
    QString lemma;     // the dictionary form; for an unknown word, the word in lower case
    QStringList forms; // as they stand in the text, lower case, in order of first appearance
    int count = 0;     // occurrences of all forms
    QString ipa;
    QString chinese; // empty for an unknown word
    bool known = false;
    bool name = false; // an unknown word the text shows as a name
};

struct ArticleVocabularyResult {
    QList<VocabularyItem> items; // known words by lemma, then unknown words by lemma
    int tooLong = 0;             // runs of letters too long to be words, left out
};

// The word list of a text: each word grouped under its dictionary form. lookUp gives the entry of a
// word from the text, or nothing.
ArticleVocabularyResult
ArticleVocabulary(QStringView text, const std::function<std::optional<GlossEntry>(const QString&)>& lookUp);
