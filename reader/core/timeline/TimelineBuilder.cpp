#include "TimelineBuilder.h"

#include <algorithm>
#include <optional>

namespace {

struct CodePoint {
    char32_t value = 0;
    qsizetype size = 1;
};

CodePoint codePointAt(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

CodePoint codePointBefore(QStringView text, qsizetype i) {
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return {QChar::surrogateToUcs4(text[i - 2], c), 2};
    return {c.unicode(), 1};
}

bool isWordChar(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
}

// Joins the characters on either side into one word: it's, don’t, well-known, 3.5, 1,000.
bool joins(QStringView text, qsizetype i) {
    if (i <= 0 || i + 1 >= text.size())
        return false;
    const char16_t c = text[i].unicode();
    const char32_t before = codePointBefore(text, i).value;
    const char32_t after = codePointAt(text, i + 1).value;
    if (!isWordChar(before) || !isWordChar(after))
        return false;
    switch (c) {
    case u'\'':
    case u'\u2019':
    case u'-':
    case u'\u2010':
    case u'\u2011':
        return true;
    case u'.':
    case u',':
        return QChar::isDigit(before) && QChar::isDigit(after);
    default:
        return false;
    }
}

bool inWord(QStringView text, qsizetype i) {
    if (i < 0 || i >= text.size())
        return false;
    const char32_t c = codePointAt(text, i).value;
    return (isWordChar(c) && !QChar(text[i]).isLowSurrogate()) || joins(text, i);
}

// The word of the text at i: a run of letters and digits (a run of Chinese too, which the
// engine reads as one word).
std::optional<TimedSpan> wordAt(QStringView text, qsizetype i) {
    if (i < text.size() && QChar(text[i]).isLowSurrogate())
        --i;
    if (!inWord(text, i))
        return std::nullopt;
    qsizetype start = i;
    while (start > 0) {
        const CodePoint before = codePointBefore(text, start);
        if (!inWord(text, start - before.size))
            break;
        start -= before.size;
    }
    qsizetype end = i;
    while (end < text.size() && inWord(text, end))
        end += codePointAt(text, end).size;
    return TimedSpan{start, end - start};
}

// Quotes and brackets that the engine may count as the start of the word after them.
bool isOpening(QChar c) {
    return c.isPunct();
}

} // namespace

TimelineBuilder::TimelineBuilder(QString pane, QString spoken, qsizetype paneOffset)
    : pane_(std::move(pane)), spoken_(std::move(spoken)),
      paneIndex_(std::clamp<qsizetype>(paneOffset, 0, pane_.size())) {}

qsizetype TimelineBuilder::paneIndexOf(qint64 position) {
    while (codePoint_ < position && spokenIndex_ < spoken_.size()) {
        const CodePoint c = codePointAt(spoken_, spokenIndex_);
        const bool same = paneIndex_ < pane_.size() && QStringView(pane_).mid(paneIndex_, c.size) ==
                                                           QStringView(spoken_).mid(spokenIndex_, c.size);
        // A line break the pane does not have (the CR of CR LF) takes no room there.
        const bool extraBreak = !same && (c.value == u'\r' || c.value == u'\n');
        if (!extraBreak)
            paneIndex_ = std::min(pane_.size(), paneIndex_ + c.size);
        spokenIndex_ += c.size;
        ++codePoint_;
    }
    return paneIndex_;
}

void TimelineBuilder::add(const QList<EngineEvent>& events) {
    for (const EngineEvent& event : events)
        add(event);
}

void TimelineBuilder::add(const EngineEvent& event) {
    // Positions only move forward; an event behind the walk belongs to a word already placed.
    const qint64 ms = std::max(event.ms, lastMs_);
    const bool behind = event.position < codePoint_;
    const qsizetype index = paneIndexOf(event.position);
    switch (event.kind) {
    case EngineEvent::Word:
        if (!behind || timeline_.words.isEmpty())
            addWord(index, ms);
        break;
    case EngineEvent::Sentence:
        addSentence(index, ms);
        break;
    case EngineEvent::End:
        endSentence(event.ms);
        return;
    }
    lastMs_ = ms;
}

void TimelineBuilder::addWord(qsizetype index, qint64 ms) {
    QList<TimedSpan>& words = timeline_.words;
    const qsizetype floor = words.isEmpty() ? 0 : words.last().end();
    if (!words.isEmpty() && index < floor)
        return; // another event in the word just placed
    while (index < pane_.size() && !inWord(pane_, index) && isOpening(pane_[index]))
        ++index;
    std::optional<TimedSpan> word = wordAt(pane_, index);
    if (!word || word->start < floor) {
        // The engine says something that is no word of the pane: the word before has ended.
        if (!words.isEmpty() && words.last().endMs == kOpen)
            words.last().endMs = ms;
        return;
    }
    if (!sentenceOpen_)
        addSentence(word->start, ms);
    if (!words.isEmpty() && words.last().endMs == kOpen)
        words.last().endMs = ms;
    word->beginMs = ms;
    word->endMs = kOpen;
    words.append(*word);
    TimedSpan& sentence = timeline_.sentences.last();
    sentence.length = std::max(sentence.length, word->end() - sentence.start);
}

void TimelineBuilder::addSentence(qsizetype index, qint64 ms) {
    QList<TimedSpan>& sentences = timeline_.sentences;
    const qsizetype floor = std::max(sentences.isEmpty() ? 0 : sentences.last().start + 1,
                                     timeline_.words.isEmpty() ? 0 : timeline_.words.last().end());
    index = std::min(std::max(index, floor), pane_.size());
    while (index < pane_.size() && pane_[index].isSpace())
        ++index;
    if (sentenceOpen_)
        closeSentence(index, ms);
    if (!timeline_.words.isEmpty() && timeline_.words.last().endMs == kOpen)
        timeline_.words.last().endMs = ms;
    sentences.append({index, 0, ms, kOpen});
    sentenceOpen_ = true;
}

void TimelineBuilder::endSentence(qint64 ms) {
    if (!timeline_.words.isEmpty() && timeline_.words.last().endMs == kOpen)
        timeline_.words.last().endMs = std::max(ms, timeline_.words.last().beginMs);
    if (sentenceOpen_)
        timeline_.sentences.last().endMs = std::max(ms, timeline_.sentences.last().beginMs);
}

void TimelineBuilder::closeSentence(qsizetype textEnd, qint64 ms) {
    QList<TimedSpan>& sentences = timeline_.sentences;
    TimedSpan& sentence = sentences.last();
    qsizetype end = std::min(std::max(textEnd, sentence.end()), pane_.size());
    while (end > sentence.end() && pane_[end - 1].isSpace())
        --end;
    sentence.length = end - sentence.start;
    if (sentence.endMs == kOpen)
        sentence.endMs = ms;
    sentence.endMs = std::max(sentence.endMs, sentence.beginMs);
    if (sentence.length <= 0)
        sentences.removeLast();
    sentenceOpen_ = false;
}

void TimelineBuilder::finish(qint64 totalMs) {
    const qint64 end = std::max(totalMs, lastMs_);
    if (!timeline_.words.isEmpty() && timeline_.words.last().endMs == kOpen)
        timeline_.words.last().endMs = end;
    if (sentenceOpen_)
        closeSentence(paneIndexOf(std::numeric_limits<qint64>::max()), end);
}
