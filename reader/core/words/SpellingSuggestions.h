#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct Hunhandle;

// The nearest real words to a misspelt one, from Hunspell's British and American dictionaries.
// Without the dictionaries it knows every word and suggests nothing.
class SpellingSuggestions {
public:
    // The folder of the en_GB and en_US .aff and .dic files; VERBALOOM_HUNSPELL names another.
    explicit SpellingSuggestions(const QString& folder = DefaultFolder());
    ~SpellingSuggestions();
    SpellingSuggestions(const SpellingSuggestions&) = delete;
    SpellingSuggestions& operator=(const SpellingSuggestions&) = delete;

    static QString DefaultFolder();

    // Whether either dictionary knows the word as written.
    bool isKnown(const QString& word) const;
    // Whether the word is known only with a capital, as names are (Paris, but not paris).
    bool isKnownName(const QString& word) const;
    // At most max suggestions, best first, without repeats; none for a known word.
    QStringList suggest(const QString& word, qsizetype max = 5) const;

private:
    struct Close {
        void operator()(Hunhandle* speller) const;
    };
    using Speller = std::unique_ptr<Hunhandle, Close>;

    Speller british_;
    Speller american_;
};
