/*
 * Times the word tokens of one sentence against a stretch of recorded samples. AlignSentence
 * tokenises the sentence, has the recogniser learn each token's dictionary word, and force-aligns
 * the learnt words against the samples. It turns their frame segments into milliseconds offset by
 * startMs. It then spreads the tokens it could not learn over the gaps between timed neighbours.
 * AlignSentenceWords keeps only the word spans, and SpreadWords shares a given time among the
 * tokens by letter count.
 */
#include "WordAlignment.h"

#include "Pronunciation.h"
#include "SpeechRecognizer.h"
#include "core/words/WordTokens.h"

namespace recognition {

std::optional<SentenceAlignment> AlignSentence(SpeechRecognizer& recognizer, QStringView text,
                                               qsizetype sentenceStart, qsizetype sentenceLength,
                                               std::span<const std::int16_t> samples, qint64 startMs) {
    const QList<WordToken> tokens = TokenizeWords(text.mid(sentenceStart, sentenceLength));
    SentenceAlignment alignment;
    QList<TimedSpan>& words = alignment.words;
    QStringList said;
    for (const WordToken& token : tokens) {
        // Each span is moved from sentence-relative to text-relative and starts untimed (-1, -1);
        // the gap-filling pass below looks for that -1.
        words.append({sentenceStart + token.start, token.length, -1, -1});
        const QString word = DictionaryWord(token.in(text.mid(sentenceStart)).toString());
        if (!word.isEmpty() && recognizer.learn(word)) {
            said.append(word);
            // aligned[i] records which token the i-th said word is, so segment i can be mapped
            // back to its token after alignment.
            alignment.aligned.append(words.size() - 1);
        }
    }
    if (said.isEmpty())
        return std::nullopt;
    // A failed alignment gives no result for the whole sentence, not a partial one.
    auto segments = recognizer.align(samples, said);
    if (!segments)
        return std::nullopt;
    alignment.segments = std::move(*segments);
    // Segment i belongs to said word i, which is token aligned[i].
    for (qsizetype i = 0; i < said.size(); ++i) {
        const Segment& s = alignment.segments[size_t(i)];
        TimedSpan& w = words[alignment.aligned[i]];
        w.beginMs = startMs + qint64(s.startFrame) * kFrameMs;
        // endFrame is inclusive, hence the +1: with 10 ms frames and startMs 1000, frames 3 to 5
        // give 1030 to 1060.
        w.endMs = startMs + qint64(s.endFrame + 1) * kFrameMs;
    }
    // Words with no phones sit in the silence, or share the time, between their neighbours.
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].beginMs >= 0)
            continue;
        // next ends up at the first timed token after the untimed run that starts at i, or at
        // words.size().
        qsizetype next = i;
        while (next < words.size() && words[next].beginMs < 0)
            ++next;
        // A run starts where the previous token ends; a run at the very start takes the next timed
        // token's begin, so it gets zero length there.
        const qint64 from =
            i > 0 ? words[i - 1].endMs : (next < words.size() ? words[next].beginMs : startMs);
        // A run at the end of the sentence has no later token, so to equals from and its tokens
        // get zero length at the previous token's end.
        const qint64 to = next < words.size() ? words[next].beginMs : from;
        const qint64 count = next - i;
        for (qsizetype k = i; k < next; ++k) {
            // The gap is split evenly: two tokens between 1000 and 1300 get 1000 to 1150 and 1150
            // to 1300.
            words[k].beginMs = from + (to - from) * (k - i) / count;
            words[k].endMs = from + (to - from) * (k - i + 1) / count;
        }
        // This jumps past the run; the loop's ++i then lands on the timed token at next.
        i = next - 1;
    }
    return alignment;
}

std::optional<QList<TimedSpan>> AlignSentenceWords(SpeechRecognizer& recognizer, QStringView text,
                                                   qsizetype sentenceStart, qsizetype sentenceLength,
                                                   std::span<const std::int16_t> samples, qint64 startMs) {
    auto alignment = AlignSentence(recognizer, text, sentenceStart, sentenceLength, samples, startMs);
    if (!alignment)
        return std::nullopt;
    return std::move(alignment->words);
}

QList<TimedSpan> SpreadWords(QStringView text, qsizetype sentenceStart, qsizetype sentenceLength,
                             qint64 beginMs, qint64 endMs) {
    const QList<WordToken> tokens = TokenizeWords(text.mid(sentenceStart, sentenceLength));
    qint64 letters = 0;
    for (const WordToken& token : tokens)
        letters += token.length;
    QList<TimedSpan> words;
    qint64 done = 0;
    for (const WordToken& token : tokens) {
        // Times are cumulative letter shares, so adjacent spans meet exactly: tokens of 3 and 1
        // letters over 0 to 400 get 0 to 300 and 300 to 400. The max(1, ...) avoids dividing by
        // zero when there are no letters.
        const qint64 from = beginMs + (endMs - beginMs) * done / std::max<qint64>(1, letters);
        done += token.length;
        const qint64 to = beginMs + (endMs - beginMs) * done / std::max<qint64>(1, letters);
        words.append({sentenceStart + token.start, token.length, from, to});
    }
    return words;
}

} // namespace recognition
