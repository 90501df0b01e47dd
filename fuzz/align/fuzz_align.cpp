// Any text as a pair of texts (split at the first zero byte): the sentences of both splitters lie inside
// the text in order, without white space around them, and the alignment accounts for every sentence once.
#include "core/align/ParallelAligner.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

// abort ends the run, so the fuzzer records the input as a crash.
void check(bool condition) {
    if (!condition)
        std::abort();
}

// Each span must be non-empty, start no earlier than the previous span's end (so spans are ordered
// and never overlap), end inside the text, and begin and end on a non-space character.
void checkSentences(const QString& text, const QList<TextSpan>& spans) {
    qsizetype previousEnd = 0;
    for (const TextSpan& s : spans) {
        check(s.length > 0 && s.start >= previousEnd && s.end() <= text.size());
        check(!text[s.start].isSpace() && !text[s.end() - 1].isSpace());
        previousEnd = s.end();
    }
}

// A side the bead leaves empty is not checked. Otherwise the bead's span must run from the start
// of its first sentence to the end of its last, and every sentence it covers must map back to this
// bead's index.
void checkSide(const QList<TextSpan>& sentences, const QList<qsizetype>& beadOf, int first, int count,
               const TextSpan& span, qsizetype bead) {
    if (count == 0)
        return;
    check(span.start == sentences[first].start && span.end() == sentences[first + count - 1].end());
    for (int i = first; i < first + count; ++i)
        check(beadOf[i] == bead);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first zero byte splits the input; with no zero byte the right text is empty.
    const qsizetype zero = bytes.indexOf('\0');
    const QString left = QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
    const QString right = zero < 0 ? QString() : QString::fromUtf8(bytes.mid(zero + 1));

    checkSentences(left, SplitEnglishSentences(left));
    checkSentences(left, SplitChineseSentences(left));
    checkSentences(left, SplitParagraphs(left));
    checkSentences(right, SplitChineseSentences(right));

    const ParallelAlignment a = ParallelAligner::align(left, right);
    int l = 0;
    int r = 0;
    // l and r walk the sentence indices of each side: a 2:1 bead advances l by 2 and r by 1. Each
    // bead takes at most two sentences per side and at least one in total.
    for (qsizetype k = 0; k < a.beads.size(); ++k) {
        const AlignedBead& b = a.beads[k];
        check(b.leftCount >= 0 && b.leftCount <= 2 && b.rightCount >= 0 && b.rightCount <= 2);
        check(b.leftCount + b.rightCount > 0);
        checkSide(a.leftSentences, a.leftBeadOf, l, b.leftCount, b.left, k);
        checkSide(a.rightSentences, a.rightBeadOf, r, b.rightCount, b.right, k);
        l += b.leftCount;
        r += b.rightCount;
    }
    // Both counters ending at the sentence counts means every sentence belongs to exactly one
    // bead.
    check(l == a.leftSentences.size() && r == a.rightSentences.size());
    // Every seventh position, from 0 up to and including the text's end, must map to an existing
    // bead index.
    for (qsizetype p = 0; p <= left.size(); p += 7)
        check(a.beadAtLeft(p) < a.beads.size());
    return 0;
}
