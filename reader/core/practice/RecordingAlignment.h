#pragma once

#include "AudioClip.h"
#include "core/align/SentenceSplitter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace practice {

// A stretch of the text and when it sounds, in ms of the audio.
struct TimedSpan {
    TextSpan span;
    double beginMs = 0;
    double endMs = 0;
};

// Where the words and sentences of a text sound in one recording of it.
struct RecordingTimeline {
    QList<TimedSpan> words;
    QList<TimedSpan> sentences;
};

// A synthetic reading of a text, sentence by sentence, with where each sentence begins to sound.
struct SentenceRendering {
    AudioClip audio;
    QList<TextSpan> sentences;
    std::vector<double> onsetsMs;
};

// Renders each sentence with the espeak-ng voice at the given words per minute. Throws UserError.
SentenceRendering RenderSentences(const QString& text, int voice, int wordsPerMinute);

// The times in the recording that match the given times of the rendering, after aligning the two
// on their MFCCs. Each time should fall where speech begins in the rendering; it is matched with
// where speech begins in the recording.
std::vector<double> MapOnsets(const AudioClip& rendering, const std::vector<double>& onsetsMs,
                              const AudioClip& recording);

// The sentences of a human recording of the text, found by aligning it with a rendering.
// Words are not timed yet: the list is empty.
RecordingTimeline AlignRecording(const QString& text, const AudioClip& recording);

// {"words":[...],"sentences":[...]}, each {"text","start","length","begin_ms","end_ms"}.
QByteArray TimelineJson(const QString& text, const RecordingTimeline& timeline);
std::optional<RecordingTimeline> TimelineFromJson(const QString& text, const QByteArray& json);

// AlignRecording, kept in cacheFolder under a name drawn from the recording's bytes and the text,
// so that a recording is aligned once. A damaged cache entry is aligned again.
RecordingTimeline CachedRecordingTimeline(const QString& text, const QByteArray& recordingBytes,
                                          const QString& cacheFolder);
// The folder the reader keeps alignments in.
QString AlignmentCacheFolder();

} // namespace practice
