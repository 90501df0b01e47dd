#pragma once

#include "core/align/SentenceSplitter.h"

// One unit of translation: some sentences of the left text and their counterparts in the right text.
// A side without sentences has an empty span at the place where they would stand.
struct AlignedBead {
    TextSpan left;
    TextSpan right;
    int leftCount = 0;
    int rightCount = 0;
};

struct ParallelAlignment {
    QList<TextSpan> leftSentences;
    QList<TextSpan> rightSentences;
    QList<AlignedBead> beads;     // in text order on both sides
    QList<qsizetype> leftBeadOf;  // the bead of each left sentence
    QList<qsizetype> rightBeadOf; // the bead of each right sentence

    // The bead of the sentence at a position of the left (right) text: the sentence holding it, or in the
    // white space after a sentence that sentence; -1 when that side has no sentences.
    qsizetype beadAtLeft(qsizetype position) const;
    qsizetype beadAtRight(qsizetype position) const;
};

// Sentence alignment of a text and its translation by dynamic programming on sentence lengths and on
// the marks a translation keeps (quotation, question and exclamation marks), with beads of 1-1, 1-2,
// 2-1, 1-0, 0-1 and 2-2 sentences. Paragraphs are aligned first and anchor the
// sentences. The result depends on the texts only.
class ParallelAligner {
public:
    static ParallelAlignment align(QStringView left, QStringView right);
};
