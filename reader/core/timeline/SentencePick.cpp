/*
 * Binary search for the first sentence ending after position, falling back to the last sentence;
 * the sentences must be sorted and must not overlap.
 */
#include "SentencePick.h"

#include <algorithm>

qsizetype SentenceAt(const QList<TextSpan>& sentences, qsizetype position) {
    if (sentences.isEmpty())
        return -1;
    const auto found = std::lower_bound(sentences.begin(), sentences.end(), position,
                                        [](const TextSpan& s, qsizetype p) { return s.end() <= p; });
    return found == sentences.end() ? sentences.size() - 1 : found - sentences.begin();
}
