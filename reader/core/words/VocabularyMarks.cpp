#include "VocabularyMarks.h"

#include "WordForms.h"
#include "WordTokens.h"

#include <QHash>

#include <optional>

namespace {

std::optional<WordMark::Kind> kindOf(const QString& word, const QSet<QString>& headwords,
                                     const QSet<QString>& notebook) {
    const auto inNotebook = [&](const QString& form) { return notebook.contains(form); };
    if (!notebook.isEmpty() && !FindDictionaryForm(word, inNotebook).isEmpty())
        return WordMark::Kind::InNotebook;
    const auto known = [&](const QString& form) { return headwords.contains(form); };
    if (!HasDictionaryForm(word, known))
        return WordMark::Kind::Unknown;
    return std::nullopt;
}

} // namespace

QList<WordMark> MarkVocabulary(QStringView text, const QSet<QString>& headwords,
                               const QSet<QString>& notebook, const std::atomic_bool* cancel) {
    QList<WordMark> marks;
    // A text repeats its words: each form is judged once.
    QHash<QString, std::optional<WordMark::Kind>> judged;
    int sinceCheck = 0;
    for (const WordToken& token : TokenizeWords(text)) {
        if (cancel && ++sinceCheck == 4096) {
            sinceCheck = 0;
            if (cancel->load(std::memory_order_relaxed))
                break;
        }
        const QString word = token.in(text).toString();
        auto it = judged.find(word);
        if (it == judged.end())
            it = judged.insert(word, kindOf(word, headwords, notebook));
        if (*it)
            marks.append({token.start, token.length, **it});
    }
    return marks;
}
