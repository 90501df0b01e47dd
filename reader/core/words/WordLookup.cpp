/*
 * Resolves a word from a text against up to three borrowed sources, stopping at the first that
 * answers: the Chinese glossary, then a name check, then WordNet over each candidate form, then
 * spelling suggestions. NoChineseText turns a result without Chinese into a message, checked in
 * the same order.
 */
#include "WordLookup.h"

#include "SpellingSuggestions.h"
#include "WordForms.h"

std::optional<std::pair<QString, EnglishDefinition>> FindEnglishDefinition(const WordNet& wordNet,
                                                                           const QString& surface) {
    // The first form WordNet defines wins, so the order WordForms yields decides which lemma is
    // reported.
    for (const QString& form : WordForms(surface))
        if (auto definition = wordNet.definition(form))
            return std::pair{form, *definition};
    return std::nullopt;
}

QString NoChineseText(const WordLookupResult& r) {
    if (r.name)
        return QStringLiteral("人名或地名，词典里没有。");
    if (!r.english.isEmpty())
        return QStringLiteral("英文释义（词典里没有中文）：\n") + r.english;
    QString text = QStringLiteral("词典里没有这个词。");
    if (!r.suggestions.isEmpty())
        text += QStringLiteral("\n您要找的是不是：") + r.suggestions.join(QStringLiteral("，"));
    return text;
}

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
    // An explicit flag from the caller overrides the speller's guess, and with no speller the word
    // is no name; a name skips WordNet and suggestions.
    result.name = name ? *name : speller_ && speller_->isKnownName(surface);
    if (result.name)
        return result;
    if (wordNet_) {
        if (const auto found = FindEnglishDefinition(*wordNet_, surface)) {
            result.lemma = found->first;
            result.english = found->second.text();
            return result;
        }
    }
    if (speller_)
        result.suggestions = speller_->suggest(surface);
    return result;
}
