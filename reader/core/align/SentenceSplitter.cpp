#include "core/align/SentenceSplitter.h"

#include <algorithm>
#include <array>

namespace {

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

bool isBlank(QChar c) {
    return c.isSpace() || c.unicode() == 0xFEFF;
}

bool isHan(QChar c) {
    return c.script() == QChar::Script_Han;
}

// Whether c is one of the characters; a plain loop, as this runs for every character of a long text.
template <std::size_t N> bool isOneOf(QChar c, const char16_t (&set)[N]) {
    return std::find(set, set + N - 1, c.unicode()) != set + N - 1;
}

bool isClosingMark(QChar c) {
    return isOneOf(c, u"\"')]}»”’」』）】》〉〕］｝");
}

// A straight double quote closes when an odd number of them come before it in the paragraph. Asked at
// rising positions, so the count carries on from the last question.
class QuoteParity {
public:
    QuoteParity(QStringView text, qsizetype paraStart) : text_(text), pos_(paraStart) {}
    bool closesAt(qsizetype pos) {
        for (; pos_ < pos; ++pos_)
            count_ += text_[pos_] == u'"';
        return count_ % 2 == 1;
    }

private:
    QStringView text_;
    qsizetype pos_;
    qsizetype count_ = 0;
};

// Closing quotes and brackets right after a sentence end belong to it; returns the position after them.
qsizetype skipClosers(QStringView text, QuoteParity& quotes, qsizetype pos, qsizetype end) {
    while (pos < end && isClosingMark(text[pos])) {
        if (text[pos] == u'"' && !quotes.closesAt(pos))
            break;
        if (text[pos] == u'\'' && pos + 1 < end && !isBlank(text[pos + 1]) && !isClosingMark(text[pos + 1]))
            break; // an apostrophe, or a quote that opens
        ++pos;
    }
    return pos;
}

// Calls visit(start, end) for each paragraph that starts at or after from, as long as it returns true.
// from must be the start of the text or of a paragraph.
template <typename Visit> void forEachParagraph(QStringView text, qsizetype from, Visit visit) {
    const qsizetype n = text.size();
    qsizetype start = from;
    qsizetype i = from;
    while (i < n) {
        if (!isLineBreak(text[i])) {
            ++i;
            continue;
        }
        const qsizetype breakAt = i;
        i += (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        qsizetype j = i;
        while (j < n && isBlank(text[j]) && !isLineBreak(text[j]))
            ++j;
        if (j < n && isLineBreak(text[j])) {
            if (!visit(start, breakAt))
                return;
            while (j < n && isBlank(text[j]))
                ++j;
            start = i = j;
        }
    }
    visit(start, n);
}

template <typename Visit> void forEachParagraph(QStringView text, Visit visit) {
    forEachParagraph(text, 0, [&](qsizetype a, qsizetype b) {
        visit(a, b);
        return true;
    });
}

// The start of the paragraph that holds pos, or of the next one when pos is in the blank lines
// between: after the last blank line before it, or 0. Two line
// breaks with nothing but blanks between make a blank line, unless they are one CR LF.
qsizetype paragraphStart(QStringView text, qsizetype pos) {
    for (qsizetype i = std::min(pos, text.size()) - 1; i > 0; --i) {
        if (!isLineBreak(text[i]))
            continue;
        qsizetype k = i;
        while (k > 0 && isBlank(text[k - 1]) && !isLineBreak(text[k - 1]))
            --k;
        if (k > 0 && isLineBreak(text[k - 1]) && !(k == i && text[k - 1] == u'\r' && text[i] == u'\n')) {
            while (i < text.size() && isBlank(text[i]))
                ++i;
            return i;
        }
    }
    return 0;
}

// Adds the stretch [from, to) without its surrounding white space, when anything is left.
void addTrimmed(QStringView text, qsizetype from, qsizetype to, QList<TextSpan>& out) {
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    if (to > from)
        out.append({from, to - from});
}

// Whether the word before a full stop at dot is a known abbreviation or an initial.
bool abbreviationBefore(QStringView text, qsizetype paraStart, qsizetype dot) {
    constexpr qsizetype longest = 5; // no abbreviation is longer; also keeps the look-back short
    qsizetype t = dot;
    while (t > paraStart && dot - t <= longest && (text[t - 1].isLetter() || text[t - 1] == u'.'))
        --t;
    if (t > paraStart && text[t - 1].isLetterOrNumber())
        return false;
    const QStringView word = text.sliced(t, dot - t);
    if (word.isEmpty())
        return false;
    if (word.size() == 1 && word[0].isUpper() && word[0] != u'I')
        return true; // an initial, as in "J. Smith"
    static constexpr std::array known{u"mr",  u"mrs", u"ms",  u"dr",   u"st", u"u.s", u"u.k", u"e.g",
                                      u"i.e", u"a.m", u"p.m", u"prof", u"jr", u"sr",  u"vs"};
    return std::any_of(known.begin(), known.end(), [&](const char16_t* a) {
        return word.compare(QStringView(a), Qt::CaseInsensitive) == 0;
    });
}

bool isEnglishStop(QChar c) {
    const char16_t u = c.unicode();
    return u == u'.' || u == u'!' || u == u'?' || u == u'…' || u == u'。' || u == u'！' || u == u'？';
}

void splitEnglishParagraph(QStringView text, qsizetype a, qsizetype b, QList<TextSpan>& out) {
    QuoteParity quotes(text, a);
    qsizetype sentence = a;
    qsizetype i = a;
    while (i < b) {
        if (!isEnglishStop(text[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        bool strong = false; // ! or ?, or a Chinese stop
        bool chinese = false;
        while (j < b && isEnglishStop(text[j])) {
            const char16_t u = text[j].unicode();
            strong = strong || (u != u'.' && u != u'…');
            chinese = chinese || u == u'。' || u == u'！' || u == u'？';
            ++j;
        }
        // An ellipsis, or a full stop after an abbreviation, goes on.
        if (!strong && (j - i > 1 || text[i] == u'…' || abbreviationBefore(text, a, i))) {
            i = j;
            continue;
        }
        const qsizetype k = skipClosers(text, quotes, j, b);
        qsizetype next = k;
        while (next < b && isBlank(text[next]))
            ++next;
        if (!chinese && next < b) {
            // A stop inside a word or number ("3.5", "example.com"), or one followed by a lower-case word
            // ("Hi!" he said), does not end the sentence.
            const bool spaced = next > k || isHan(text[k]);
            if (!spaced || text[next].isLower()) {
                i = j;
                continue;
            }
        }
        addTrimmed(text, sentence, k, out);
        sentence = i = k;
    }
    addTrimmed(text, sentence, b, out);
}

bool isChineseStop(QChar c) {
    return isOneOf(c, u"。！？；…‥．｡.!?;");
}

void splitChineseParagraph(QStringView text, qsizetype a, qsizetype b, QList<TextSpan>& out) {
    QuoteParity quotes(text, a);
    qsizetype sentence = a;
    qsizetype i = a;
    while (i < b) {
        if (!isChineseStop(text[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < b && isChineseStop(text[j]))
            ++j;
        if (j - i == 1 && text[i] == u'.') {
            // A lone ASCII full stop inside a number, address or abbreviation does not end a sentence.
            const bool inWord = j < b && text[j].unicode() < 0x80 && text[j].isLetterOrNumber();
            if (inWord || abbreviationBefore(text, a, i)) {
                i = j;
                continue;
            }
        }
        const qsizetype k = skipClosers(text, quotes, j, b);
        addTrimmed(text, sentence, k, out);
        sentence = i = k;
    }
    addTrimmed(text, sentence, b, out);
}

} // namespace

QList<TextSpan> SplitParagraphs(QStringView text) {
    QList<TextSpan> out;
    forEachParagraph(text, [&](qsizetype a, qsizetype b) { addTrimmed(text, a, b, out); });
    return out;
}

QList<TextSpan> SplitEnglishSentences(QStringView text) {
    QList<TextSpan> out;
    forEachParagraph(text, [&](qsizetype a, qsizetype b) { splitEnglishParagraph(text, a, b, out); });
    return out;
}

QList<TextSpan> SplitEnglishSentencesNear(QStringView text, qsizetype from, qsizetype to) {
    QList<TextSpan> out;
    forEachParagraph(text, paragraphStart(text, from), [&](qsizetype a, qsizetype b) {
        splitEnglishParagraph(text, a, b, out);
        return b < to;
    });
    return out;
}

QList<TextSpan> SplitChineseSentences(QStringView text) {
    QList<TextSpan> out;
    forEachParagraph(text, [&](qsizetype a, qsizetype b) { splitChineseParagraph(text, a, b, out); });
    return out;
}
