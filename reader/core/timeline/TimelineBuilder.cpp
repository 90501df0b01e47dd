#include "TimelineBuilder.h"

#include <algorithm>

namespace {

qsizetype codePointSize(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// What may stand between an event's position and the token it times: an opening quote or bracket,
// a currency sign.
bool leadsToToken(QChar c) {
    return c.isPunct() || c.category() == QChar::Symbol_Currency;
}

} // namespace

TimelineBuilder::TimelineBuilder(QString pane, QString spoken, qsizetype paneOffset)
    : pane_(std::move(pane)), spoken_(std::move(spoken)) {
    walk_.paneIndex = std::clamp<qsizetype>(paneOffset, 0, pane_.size());
    const qsizetype from = walk_.paneIndex;
    Walk whole = walk_;
    const qsizetype to = paneIndexOf(whole, pane_, spoken_, std::numeric_limits<qint64>::max());
    const QStringView spokenPart = QStringView(pane_).mid(from, to - from);
    tokens_ = TokenizeText(spokenPart);
    for (WordToken& token : tokens_)
        token.start += from;
    // Sentences as the whole pane has them, cut to the part spoken.
    for (const TextSpan& s : SplitEnglishSentencesNear(pane_, from, to)) {
        qsizetype start = std::max(s.start, from);
        qsizetype end = std::min(s.end(), to);
        while (start < end && pane_[start].isSpace())
            ++start;
        while (end > start && pane_[end - 1].isSpace())
            --end;
        if (end > start)
            sentences_.append({start, end - start});
    }
    sentenceOf_.reserve(tokens_.size());
    qsizetype s = 0;
    for (const WordToken& token : tokens_) {
        while (s + 1 < sentences_.size() && sentences_[s].end() <= token.start)
            ++s;
        sentenceOf_.append(s);
    }
}

qsizetype TimelineBuilder::paneIndexOf(Walk& walk, QStringView pane, QStringView spoken, qint64 position) {
    while (walk.codePoint < position && walk.spokenIndex < spoken.size()) {
        const qsizetype size = codePointSize(spoken, walk.spokenIndex);
        const bool same = walk.paneIndex < pane.size() &&
                          pane.mid(walk.paneIndex, size) == spoken.mid(walk.spokenIndex, size);
        // A line break the pane does not have (the CR of CR LF) takes no room there.
        const QChar c = spoken[walk.spokenIndex];
        const bool extraBreak = !same && (c == u'\r' || c == u'\n');
        if (!extraBreak)
            walk.paneIndex = std::min(pane.size(), walk.paneIndex + size);
        walk.spokenIndex += size;
        ++walk.codePoint;
    }
    return walk.paneIndex;
}

// The token at index, or the next one when only quotes and the like come before it; -1 for none.
qsizetype TimelineBuilder::tokenAt(qsizetype index) const {
    const auto found =
        std::upper_bound(tokens_.begin(), tokens_.end(), index,
                         [](qsizetype i, const WordToken& t) { return i < t.start + t.length; });
    if (found == tokens_.end())
        return -1;
    for (qsizetype i = index; i < found->start; ++i)
        if (!leadsToToken(pane_[i]))
            return -1;
    return found - tokens_.begin();
}

// How many tokens start before index.
qsizetype TimelineBuilder::tokensBefore(qsizetype index) const {
    return std::lower_bound(tokens_.begin(), tokens_.end(), index,
                            [](const WordToken& t, qsizetype i) { return t.start < i; }) -
           tokens_.begin();
}

void TimelineBuilder::add(const QList<EngineEvent>& events) {
    for (const EngineEvent& event : events)
        add(event);
}

void TimelineBuilder::add(const EngineEvent& event) {
    // Positions only move forward; an event behind the walk belongs to a token already timed.
    const bool behind = event.position < walk_.codePoint;
    const qsizetype index = paneIndexOf(walk_, pane_, spoken_, event.position);
    if (event.kind == EngineEvent::End) {
        endBefore(index, event.ms);
        return;
    }
    const qint64 ms = std::max(event.ms, lastMs_);
    lastMs_ = ms;
    QList<TimedSpan>& words = timeline_.words;
    if (behind && !words.isEmpty())
        return;
    const qsizetype token = tokenAt(index);
    if (token < 0) {
        // The engine says something that is no token of the pane: the word before has ended.
        if (!words.isEmpty() && words.last().endMs == kOpen) {
            words.last().endMs = ms;
            syncSentences(words.size() - 1);
        }
        return;
    }
    if (token >= words.size())
        begin(token, ms);
}

// The token begins at ms; the ones before it that no event timed share the time since the last.
void TimelineBuilder::begin(qsizetype token, qint64 ms) {
    QList<TimedSpan>& words = timeline_.words;
    const qsizetype changed = std::max<qsizetype>(0, words.size() - 1);
    if (!words.isEmpty() && words.last().endMs == kOpen)
        spread(words.size() - 1, token - 1, words.last().beginMs, ms);
    else if (token > words.size())
        spread(words.size(), token - 1, words.isEmpty() ? 0 : words.last().endMs, ms);
    const WordToken& t = tokens_[token];
    const qint64 at = words.isEmpty() ? ms : std::max(ms, words.last().endMs);
    words.append({t.start, t.length, at, kOpen});
    syncSentences(changed);
}

// The engine ended a sentence or clause before index: the tokens before it have sounded.
void TimelineBuilder::endBefore(qsizetype index, qint64 ms) {
    QList<TimedSpan>& words = timeline_.words;
    const qsizetype last = tokensBefore(index) - 1;
    const qsizetype changed = std::max<qsizetype>(0, words.size() - 1);
    if (!words.isEmpty() && words.last().endMs == kOpen) {
        if (last < words.size() - 1)
            return;
        spread(words.size() - 1, last, words.last().beginMs, ms);
    } else if (last >= words.size()) {
        spread(words.size(), last, words.isEmpty() ? 0 : words.last().endMs, ms);
    } else {
        return;
    }
    lastMs_ = std::max(lastMs_, words.last().endMs);
    syncSentences(changed);
}

// Tokens first to last share [from, to] by their lengths. first may be the last word timed already:
// then only its end changes.
void TimelineBuilder::spread(qsizetype first, qsizetype last, qint64 from, qint64 to) {
    if (last < first)
        return;
    to = std::max(to, from);
    double total = 0;
    for (qsizetype i = first; i <= last; ++i)
        total += double(tokens_[i].length);
    QList<TimedSpan>& words = timeline_.words;
    double done = 0;
    qint64 at = from;
    for (qsizetype i = first; i <= last; ++i) {
        done += double(tokens_[i].length);
        const qint64 end = i == last ? to : from + qint64(double(to - from) * done / total);
        if (i < words.size()) {
            words[i].endMs = end;
        } else {
            words.append({tokens_[i].start, tokens_[i].length, at, end});
        }
        at = end;
    }
}

// Brings the sentences up to the words from fromWord on.
void TimelineBuilder::syncSentences(qsizetype fromWord) {
    const QList<TimedSpan>& words = timeline_.words;
    QList<TimedSpan>& sentences = timeline_.sentences;
    for (qsizetype i = fromWord; i < words.size(); ++i) {
        const qsizetype s = sentenceOf_[i];
        if (s > lastSentence_) {
            sentences.append({sentences_[s].start, sentences_[s].length, words[i].beginMs, words[i].endMs});
            lastSentence_ = s;
        } else if (s == lastSentence_) {
            sentences.last().endMs = words[i].endMs;
        }
    }
}

void TimelineBuilder::finish(qint64 totalMs) {
    const qint64 end = std::max(totalMs, lastMs_);
    QList<TimedSpan>& words = timeline_.words;
    const qsizetype changed = std::max<qsizetype>(0, words.size() - 1);
    if (!words.isEmpty() && words.last().endMs == kOpen)
        spread(words.size() - 1, tokens_.size() - 1, words.last().beginMs, end);
    else
        spread(words.size(), tokens_.size() - 1, words.isEmpty() ? 0 : words.last().endMs, end);
    syncSentences(changed);
}
