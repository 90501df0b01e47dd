#include "WordTokens.h"

#include <algorithm>

namespace {

bool isWordLetter(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
        return true;
    return u >= 0xC0 && c.isLetter() && c.script() == QChar::Script_Latin;
}

bool isJoiner(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\'' || u == u'-' || u == 0x2019 || u == 0x2010 || u == 0x2011;
}

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The end of the run of letters and inner joiners that starts at begin.
qsizetype runEnd(QStringView text, qsizetype begin) {
    qsizetype i = begin;
    const qsizetype n = text.size();
    while (i < n) {
        if (isWordLetter(text[i]))
            ++i;
        else if (isJoiner(text[i]) && i + 1 < n && isWordLetter(text[i + 1]) && i > begin)
            i += 2;
        else
            break;
    }
    return i;
}

bool isSentenceEnd(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c == u'\n' || c == u'\r' || c == u'。' || c == u'！' || c == u'？')
        return true;
    if (c != u'.' && c != u'!' && c != u'?')
        return false;
    // A full stop ends a sentence only before a space or the end (3.5 and e.g. stay inside).
    return i + 1 >= text.size() || text[i + 1].isSpace();
}

} // namespace

QList<WordToken> TokenizeWords(QStringView text) {
    QList<WordToken> tokens;
    tokens.reserve(text.size() / 6);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isWordLetter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype end = runEnd(text, i);
        const bool digitBefore = i > 0 && isDigit(text[i - 1]);
        const bool digitAfter = end < n && isDigit(text[end]);
        if (!digitBefore && !digitAfter)
            tokens.append({i, end - i});
        i = end;
        while (i < n && (isWordLetter(text[i]) || isDigit(text[i])))
            ++i;
    }
    return tokens;
}

std::optional<WordToken> WordAt(QStringView text, qsizetype position) {
    if (position < 0 || position > text.size())
        return std::nullopt;
    // Back to the start of the run, then tokenise only that stretch.
    qsizetype begin = position;
    while (begin > 0 && (isWordLetter(text[begin - 1]) || isDigit(text[begin - 1]) ||
                         (isJoiner(text[begin - 1]) && begin >= 2 && isWordLetter(text[begin - 2]))))
        --begin;
    qsizetype end = position;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    for (const WordToken& token : TokenizeWords(text.mid(begin, end - begin))) {
        const qsizetype start = begin + token.start;
        if (start <= position && position <= start + token.length)
            return WordToken{start, token.length};
    }
    return std::nullopt;
}

QString SentenceAround(QStringView text, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    qsizetype begin = position;
    while (begin > 0 && !isSentenceEnd(text, begin - 1))
        --begin;
    qsizetype end = position;
    while (end < text.size() && !isSentenceEnd(text, end))
        ++end;
    if (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end; // keep the sentence's own full stop
    return text.mid(begin, end - begin).trimmed().toString();
}
