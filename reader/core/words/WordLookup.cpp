#include "WordLookup.h"

#include "SpellingSuggestions.h"
#include "WordForms.h"
#include "WordNet.h"

WordLookup::WordLookup(WordGlossary* glossary, const WordNet* wordNet, const SpellingSuggestions* speller)
    : glossary_(glossary), wordNet_(wordNet), speller_(speller) {}

WordLookupResult WordLookup::lookUp(const QString& surface, std::optional<bool> name) const {
    WordLookupResult result;
    result.word = surface;
    result.lemma = surface.toLower();
    if (const std::optional<GlossEntry> entry = glossary_ ? glossary_->lookUp(surface) : std::nullopt) {
        result.lemma = entry->word;
        result.ipa = entry->phonetic;
        result.chinese = entry->explanation;
        return result;
    }
    result.name = name ? *name : speller_ && speller_->isKnownName(surface);
    if (result.name)
        return result;
    if (wordNet_) {
        for (const QString& form : WordForms(surface)) {
            if (const auto definition = wordNet_->definition(form)) {
                result.lemma = form;
                result.english = definition->text();
                return result;
            }
        }
    }
    if (speller_)
        result.suggestions = speller_->suggest(surface);
    return result;
}
