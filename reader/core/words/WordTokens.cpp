#include "WordTokens.h"

#include "core/align/SentenceSplitter.h"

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

bool isMark(QChar c) {
    return c.category() == QChar::Mark_NonSpacing;
}

// The end of the run of letters and inner joiners that starts at begin; accents written apart stay in it.
qsizetype runEnd(QStringView text, qsizetype begin) {
    qsizetype i = begin;
    const qsizetype n = text.size();
    while (i < n) {
        if (isWordLetter(text[i]) || (i > begin && isMark(text[i])))
            ++i;
        else if (isJoiner(text[i]) && i + 1 < n && isWordLetter(text[i + 1]) && i > begin)
            i += 2;
        else
            break;
    }
    return i;
}

// A run of Latin letters and digits, with . or , between two digits.
qsizetype numberEnd(QStringView text, qsizetype begin) {
    qsizetype i = begin;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (isWordLetter(c) || isDigit(c) || (i > begin && isMark(c)))
            ++i;
        else if ((c == u'.' || c == u',') && i > begin && isDigit(text[i - 1]) && i + 1 < n &&
                 isDigit(text[i + 1]))
            i += 2;
        else
            break;
    }
    return i;
}

// Single letters each followed by a full stop (U.S., a.m., e.g.; the last stop may be missing):
// the end, or begin when there is no such abbreviation at begin.
qsizetype abbreviationEnd(QStringView text, qsizetype begin) {
    const qsizetype n = text.size();
    qsizetype i = begin;
    int letters = 0;
    while (i < n && isWordLetter(text[i]) && (i + 1 >= n || !isWordLetter(text[i + 1])) &&
           !(i + 1 < n && (isDigit(text[i + 1]) || isJoiner(text[i + 1])))) {
        ++letters;
        ++i;
        if (i < n && text[i] == u'.')
            ++i;
        else
            break;
        if (i >= n || !isWordLetter(text[i]))
            break;
    }
    return letters >= 2 ? i : begin;
}

// A letter of another script than Latin, or a digit that is not ASCII.
bool isOtherLetter(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.unicode() < 0x80)
        return false;
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, text[i + 1]));
    return c.isLetterOrNumber() && !isWordLetter(c);
}

qsizetype otherEnd(QStringView text, qsizetype begin) {
    qsizetype i = begin;
    const qsizetype n = text.size();
    while (i < n) {
        if (isOtherLetter(text, i))
            i += text[i].isHighSurrogate() ? 2 : 1;
        else if (i > begin && isMark(text[i]))
            ++i;
        else
            break;
    }
    return i;
}

} // namespace

QList<WordToken> TokenizeText(QStringView text) {
    QList<WordToken> tokens;
    tokens.reserve(text.size() / 5);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (isWordLetter(c) || isDigit(c)) {
            // Letters after a digit, or before one, make a number: 3rd, mp3.
            const qsizetype word = isDigit(c) ? i : runEnd(text, i);
            const qsizetype abbreviation = isDigit(c) ? i : abbreviationEnd(text, i);
            if (word > i && (word >= n || !isDigit(text[word])) && abbreviation == i) {
                tokens.append({i, word - i, WordToken::Word});
                i = word;
            } else if (abbreviation > i) {
                tokens.append({i, abbreviation - i, WordToken::Abbreviation});
                i = abbreviation;
            } else {
                const qsizetype end = numberEnd(text, i);
                tokens.append({i, end - i, WordToken::Number});
                i = end;
            }
        } else if (isOtherLetter(text, i)) {
            const qsizetype end = otherEnd(text, i);
            tokens.append({i, end - i, WordToken::Other});
            i = end;
        } else {
            ++i;
        }
    }
    return tokens;
}

QList<WordToken> TokenizeWords(QStringView text) {
    QList<WordToken> words = TokenizeText(text);
    words.removeIf([](const WordToken& token) { return token.kind != WordToken::Word; });
    return words;
}

std::optional<WordToken> WordAt(QStringView text, qsizetype position) {
    if (position < 0 || position > text.size())
        return std::nullopt;
    // No token holds or looks past a separator: tokenising the stretch between the separators around
    // position finds the same tokens there as tokenising the whole text.
    const auto separator = [&](qsizetype i) {
        const QChar c = text[i];
        return !(isWordLetter(c) || isDigit(c) || isMark(c) || isJoiner(c) || c == u'.' || c == u',' ||
                 c.isSurrogate() || isOtherLetter(text, i));
    };
    qsizetype begin = position;
    while (begin > 0 && !separator(begin - 1))
        --begin;
    qsizetype end = position;
    while (end < text.size() && !separator(end))
        ++end;
    for (const WordToken& token : TokenizeWords(text.mid(begin, end - begin))) {
        const qsizetype start = begin + token.start;
        if (start <= position && position <= start + token.length)
            return WordToken{start, token.length, token.kind};
    }
    return std::nullopt;
}

QString SentenceAround(QStringView text, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    const QList<TextSpan> sentences = SplitEnglishSentencesNear(text, position, position);
    if (sentences.isEmpty())
        return {};
    const auto holding = std::lower_bound(sentences.begin(), sentences.end(), position,
                                          [](const TextSpan& s, qsizetype p) { return s.end() < p; });
    const TextSpan& s = holding == sentences.end() ? sentences.last() : *holding;
    return text.mid(s.start, s.length).toString();
}
