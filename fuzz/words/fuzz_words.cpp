// Any text as a document's words: tokens lie inside the text and hold letters, the word at any
// position is one of them, every form of a word is a lower-case word of bounded length, and the
// marks lie inside the text.
#include "core/words/VocabularyMarks.h"
#include "core/words/WordForms.h"
#include "core/words/WordTokens.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<WordToken> tokens = TokenizeWords(text);
    qsizetype end = 0;
    for (const WordToken& token : tokens) {
        if (token.start < end || token.length <= 0 || token.start + token.length > text.size())
            std::abort();
        end = token.start + token.length;
        for (const QString& form : WordForms(token.in(text).toString()))
            if (form.isEmpty() || form != form.toLower() || form.size() > 2 * kMaxWordLength)
                std::abort();
    }
    for (qsizetype position = 0; position <= text.size(); position += 7) {
        const auto token = WordAt(text, position);
        if (token && (token->start > position || position > token->start + token->length ||
                      std::none_of(tokens.begin(), tokens.end(), [&](const WordToken& t) {
                          return t.start == token->start && t.length == token->length;
                      })))
            std::abort();
    }
    SentenceAround(text, text.size() / 2);
    const QSet<QString> headwords{QStringLiteral("go"), QStringLiteral("the")};
    for (const WordMark& mark : MarkVocabulary(text, headwords, {QStringLiteral("cat")}))
        if (mark.start < 0 || mark.start + mark.length > text.size())
            std::abort();
    return 0;
}
