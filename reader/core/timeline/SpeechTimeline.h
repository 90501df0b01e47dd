#pragma once

#include <QList>

// A stretch of the text and when it sounds: start and length index the pane's text (UTF-16,
// as QString does), beginMs and endMs the audio of the utterance from its first sample.
struct TimedSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    qint64 beginMs = 0;
    qint64 endMs = 0;

    qsizetype end() const { return start + length; }
    friend bool operator==(const TimedSpan&, const TimedSpan&) = default;
};

// The words and sentences of one utterance, each in text order and not overlapping.
struct SpeechTimeline {
    QList<TimedSpan> words;
    QList<TimedSpan> sentences;

    // The word or sentence sounding at ms, or -1 between them.
    qsizetype wordAt(qint64 ms) const { return spanAt(words, ms); }
    qsizetype sentenceAt(qint64 ms) const { return spanAt(sentences, ms); }
    // The sentence that holds the text position, or the next one after it; -1 past the last.
    qsizetype sentenceFrom(qsizetype position) const;

    static qsizetype spanAt(const QList<TimedSpan>& spans, qint64 ms);
    friend bool operator==(const SpeechTimeline&, const SpeechTimeline&) = default;
};
