/*
 * Binary searches over spans in order. spanAt takes the last span beginning at or before ms and
 * keeps it only if ms is before its end; sentenceFrom finds the first sentence ending after a text
 * position.
 */
#include "SpeechTimeline.h"

#include <algorithm>

qsizetype SpeechTimeline::spanAt(const QList<TimedSpan>& spans, qint64 ms) {
    const auto after = std::upper_bound(spans.begin(), spans.end(), ms,
                                        [](qint64 t, const TimedSpan& s) { return t < s.beginMs; });
    if (after == spans.begin())
        return -1;
    const auto found = std::prev(after);
    // With spans [0, 400) and [500, 900), ms 450 finds the first span, but 450 ≥ 400, so the
    // result is -1.
    return ms < found->endMs ? found - spans.begin() : -1;
}

qsizetype SpeechTimeline::sentenceFrom(qsizetype position) const {
    const auto found = std::lower_bound(sentences.begin(), sentences.end(), position,
                                        [](const TimedSpan& s, qsizetype p) { return s.end() <= p; });
    return found == sentences.end() ? -1 : found - sentences.begin();
}
