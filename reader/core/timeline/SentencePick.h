#pragma once

#include "core/align/SentenceSplitter.h"

// The sentence that holds position, or the first after it when the position stands between
// sentences; the last one past the end; -1 without sentences.
qsizetype SentenceAt(const QList<TextSpan>& sentences, qsizetype position);
