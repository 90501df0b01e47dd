/*
 * Builds the word list of a text by tokenizing it, looking up each distinct lower-case form once,
 * and grouping the forms under a lemma. Two hashes share the work. One maps a form to its item, so
 * a repeated form skips the lookup. The other maps a lemma with a known or unknown prefix, so a
 * known word and an unknown word with the same lemma stay separate items.
 */
#include "ArticleVocabulary.h"

#include "VocabularyMarks.h"
#include "WordForms.h"
#include "WordTokens.h"

#include <QHash>

#include <algorithm>

ArticleVocabularyResult
ArticleVocabulary(QStringView text, const std::function<std::optional<GlossEntry>(const QString&)>& lookUp) {
    ArticleVocabularyResult result;
    QHash<QString, qsizetype> itemOfForm;  // lower-case form -> index in items
    QHash<QString, qsizetype> itemOfLemma; // "known:" or "unknown:" lemma -> index in items
    for (const WordToken& token : TokenizeWords(text)) {
        // Over-long tokens are only counted; they are never looked up or listed.
        if (token.length > kMaxWordLength) {
            ++result.tooLong;
            continue;
        }
        const QString form = token.in(text).toString().toLower();
        auto it = itemOfForm.find(form);
        if (it == itemOfForm.end()) {
            const std::optional<GlossEntry> entry = lookUp(form);
            const QStringList candidates = WordForms(form);
            // Without an entry, the lemma is the first candidate from WordForms, or the form
            // itself when that list is empty.
            const QString lemma = entry ? entry->word.toLower() : candidates.value(0, form);
            const QString key = (entry ? QStringLiteral("known:") : QStringLiteral("unknown:")) + lemma;
            auto item = itemOfLemma.find(key);
            if (item == itemOfLemma.end()) {
                VocabularyItem added{lemma, {}, 0, {}, {}, entry.has_value()};
                if (entry) {
                    added.ipa = entry->phonetic;
                    added.chinese = ExplanationText(entry->explanation);
                } else {
                    added.name = IsNameInText(text, token);
                }
                result.items.append(added);
                item = itemOfLemma.insert(key, result.items.size() - 1);
            }
            // The form is cached even when it joins an existing item, so later occurrences skip
            // both lookUp and WordForms.
            it = itemOfForm.insert(form, *item);
        }
        VocabularyItem& item = result.items[*it];
        if (!item.forms.contains(form))
            item.forms.append(form);
        ++item.count;
    }
    // Known items come before unknown ones, and each group is ordered by lemma.
    std::stable_sort(result.items.begin(), result.items.end(),
                     [](const VocabularyItem& a, const VocabularyItem& b) {
                         if (a.known != b.known)
                             return a.known;
                         return a.lemma < b.lemma;
                     });
    return result;
}
