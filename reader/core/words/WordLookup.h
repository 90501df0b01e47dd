#pragma once

#include "WordGlossary.h"
#include "WordNet.h"

#include <QString>
#include <QStringList>

#include <optional>

class SpellingSuggestions;

// Everything the reader knows of one word from a text.
struct WordLookupResult {
    QString word;    // as given
    QString lemma;   // the dictionary form, or the word in lower case
    QString ipa;     // from the Chinese list
    QString chinese; // the Chinese list's explanation, empty when it has none
    QString english; // an English definition where there is no Chinese, else empty
    bool name = false;
    QStringList suggestions; // nearest real words, for a word no source knows

    bool hasEntry() const { return !chinese.isEmpty() || !english.isEmpty(); }
};

// WordNet's definition of the first candidate form of a word from a text that WordNet knows, with
// that form.
std::optional<std::pair<QString, EnglishDefinition>> FindEnglishDefinition(const WordNet& wordNet,
                                                                           const QString& surface);

// What to show for a word the Chinese list lacks: that it is a name, its English definition, or the
// nearest real words.
QString NoChineseText(const WordLookupResult& result);

// One look-up over the sources in order: our Chinese list, WordNet's English definitions, and
// Hunspell's suggestions for a word neither knows. The sources are borrowed; any may be absent.
class WordLookup {
public:
    WordLookup(WordGlossary* glossary, const WordNet* wordNet, const SpellingSuggestions* speller);

    // name: the text shows the word as a name. A word given alone counts as one when it is
    // capitalised, has no Chinese entry and the spelling dictionaries know it only capitalised.
    // Throws UserError when the word list fails.
    WordLookupResult lookUp(const QString& surface, std::optional<bool> name = std::nullopt) const;

private:
    WordGlossary* glossary_;
    const WordNet* wordNet_;
    const SpellingSuggestions* speller_;
};
