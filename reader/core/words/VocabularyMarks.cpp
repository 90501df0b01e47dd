#include "VocabularyMarks.h"

#include "WordForms.h"
#include "WordTokens.h"

#include <QHash>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A word is in the notebook when its dictionary form is (or, for a word without an entry, the word
// itself), and unknown when no form of it has an entry.
std::optional<WordMark::Kind> kindOf(const QString& word, const QSet<QString>& headwords,
                                     const QSet<QString>& notebook) {
    const QString lower = word.toLower();
    // Most words of a text are dictionary forms themselves: no forms to work out.
    if (headwords.contains(lower))
        return notebook.contains(lower) ? std::optional(WordMark::Kind::InNotebook) : std::nullopt;
    const auto known = [&](const QString& form) { return headwords.contains(form); };
    const QString lemma = FindDictionaryForm(word, known);
    if (notebook.contains(lower) || (!lemma.isEmpty() && notebook.contains(lemma)))
        return WordMark::Kind::InNotebook;
    if (!lemma.isEmpty() || (word.contains(u'-') && HasDictionaryForm(word, known)))
        return std::nullopt;
    return WordMark::Kind::Unknown;
}

// Whether the token is the first word of a sentence, where a capital says nothing.
bool startsSentence(QStringView text, const WordToken& token) {
    for (qsizetype i = token.start - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'.' || c == u'!' || c == u'?' || c == u':' || c == u'"' || c == u'\u201C')
            return true;
        if (!c.isSpace())
            return false;
    }
    return true;
}

// How a word without an entry is written across a text. Names are in no word list, and marking them
// all would bury the words worth learning; a name is the word that keeps its capital where no
// sentence asks for one (Beijing, Marie), or that never stands without it (Mimi, only ever seen
// opening sentences).
struct CaseSeen {
    bool lower = false;
    bool capitalInSentence = false;

    void see(QStringView text, const WordToken& token) {
        if (!text[token.start].isUpper())
            lower = true;
        else if (!startsSentence(text, token))
            capitalInSentence = true;
    }
    void add(const CaseSeen& other) {
        lower = lower || other.lower;
        capitalInSentence = capitalInSentence || other.capitalInSentence;
    }
    bool name() const { return capitalInSentence || !lower; }
};

} // namespace

QList<WordMark> MarkVocabulary(QStringView text, const QSet<QString>& headwords,
                               const QSet<QString>& notebook, const std::atomic_bool* cancel) {
    // A text repeats its words, so each form is judged once. The table's keys are views into the text
    // and its hash is a plain FNV-1a: a copy and Qt's string hash for every word would cost more than
    // all the judging.
    struct Hash {
        std::size_t operator()(std::u16string_view word) const noexcept {
            std::uint64_t h = 14695981039346656037ULL;
            for (const char16_t c : word)
                h = (h ^ c) * 1099511628211ULL;
            return static_cast<std::size_t>(h);
        }
    };
    // Whether a word is a name shows only once the whole text is read: unknown words wait, and how
    // each form is written is gathered under the form, then under the word in lower case.
    struct Judged {
        std::optional<WordMark::Kind> kind;
        CaseSeen seen;
        bool name = false;
    };
    std::unordered_map<std::u16string_view, Judged, Hash> judged;
    judged.reserve(1 << 14);
    QList<WordMark> marks;
    QList<std::pair<qsizetype, const Judged*>> capitals; // marks of unknown words with a capital
    std::vector<std::pair<const std::u16string_view, Judged>*> capitalForms;
    int sinceCheck = 0;
    for (const WordToken& token : TokenizeWords(text)) {
        if (cancel && ++sinceCheck == 4096) {
            sinceCheck = 0;
            if (cancel->load(std::memory_order_relaxed))
                break;
        }
        const QStringView word = token.in(text);
        const std::u16string_view key(word.utf16(), static_cast<std::size_t>(word.size()));
        auto it = judged.find(key);
        if (it == judged.end()) {
            it = judged.emplace(key, Judged{kindOf(word.toString(), headwords, notebook)}).first;
            if (it->second.kind == WordMark::Kind::Unknown && word.front().isUpper())
                capitalForms.push_back(&*it);
        }
        Judged& form = it->second;
        if (!form.kind)
            continue;
        if (*form.kind == WordMark::Kind::Unknown) {
            form.seen.see(text, token);
            if (word.front().isUpper())
                capitals.append({marks.size(), &form});
        }
        marks.append({token.start, token.length, *form.kind});
    }
    // Only a word with a capital can be a name: its writings with one are gathered, and its writing
    // in lower case looked up, which keeps the rest of the unknown words free of copies.
    const auto lowerOf = [](std::u16string_view form) { return QStringView(form).toString().toLower(); };
    QHash<QString, CaseSeen> capitalised;
    for (const auto* form : capitalForms)
        capitalised[lowerOf(form->first)].add(form->second.seen);
    for (auto word = capitalised.begin(); word != capitalised.end(); ++word) {
        const QStringView key(word.key());
        const auto lower = judged.find(std::u16string_view(key.utf16(), size_t(key.size())));
        if (lower != judged.end())
            word->add(lower->second.seen);
    }
    for (auto* form : capitalForms)
        form->second.name = capitalised.value(lowerOf(form->first)).name();
    QList<WordMark> kept;
    qsizetype from = 0;
    for (const auto& [index, form] : capitals) {
        if (!form->name)
            continue;
        kept.append(marks.mid(from, index - from));
        from = index + 1;
    }
    if (from == 0)
        return marks;
    kept.append(marks.mid(from));
    return kept;
}

bool IsNameInText(QStringView text, const WordToken& token) {
    if (!text[token.start].isUpper())
        return false;
    const QStringView word = token.in(text);
    CaseSeen seen;
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        const std::optional<WordToken> found = WordAt(text, at);
        if (!found || found->start != at || found->length != word.size())
            continue; // inside a longer word
        seen.see(text, *found);
        if (seen.capitalInSentence)
            break;
    }
    return seen.name();
}
