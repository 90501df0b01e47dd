#pragma once

#include "AudioClip.h"
#include "core/align/SentenceSplitter.h"
#include "core/timeline/SpeechTimeline.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace practice {

// A synthetic reading of a text, sentence by sentence, with where each sentence begins to sound.
struct SentenceRendering {
    AudioClip audio;
    QList<TextSpan> sentences;
    std::vector<double> onsetsMs;
};

// Renders each sentence with the espeak-ng voice at the given words per minute. Throws UserError.
// step, when given, hears the share rendered after each sentence and returns false to stop.
SentenceRendering RenderSentences(const QString& text, int voice, int wordsPerMinute,
                                  const std::function<bool(double)>& step = {});

// The times in the recording that match the given times of the rendering, after aligning the two
// on their MFCCs. Each time should fall where speech begins in the rendering; it is matched with
// where speech begins in the recording.
std::vector<double> MapOnsets(const AudioClip& rendering, const std::vector<double>& onsetsMs,
                              const AudioClip& recording);

// Reports the share of the work done, from 0 to 1; returns false to cancel it.
using AlignmentProgress = std::function<bool(double)>;

// Reads a recording for alignment and practice, mixed down to mono at its own rate. Throws
// UserError naming the file.
AudioClip ReadRecording(const QString& fileName);

// Whether a recording holds any speech at all.
bool HoldsSpeech(const AudioClip& recording);

// The sentences and words of a human recording of the text: the sentences found by aligning it
// with a rendering, then the words of each sentence by forced alignment with the recogniser near
// where the sentence sounds. Throws UserError for a recording with no speech; nothing when
// cancelled.
std::optional<SpeechTimeline> AlignRecording(const QString& text, AudioClip recording,
                                             const AlignmentProgress& progress = {});

// Reads back what ToTimelineJson wrote of a timeline of the text; nothing when it does not fit
// the text.
std::optional<SpeechTimeline> TimelineFromJson(const QString& text, const QByteArray& json);

// The name of the cache entry of a recording and a text: each part, and how long it is, counts.
QString AlignmentCacheName(QIODevice& recording, const QString& text);

// AlignRecording of a recording file, kept in cacheFolder so that a recording is aligned once. An
// entry that is damaged or does not fit the text is aligned again; a recording with no speech is
// refused (UserError naming the file) and nothing is cached. Nothing when cancelled.
std::optional<SpeechTimeline> CachedRecordingTimeline(const QString& text, const QString& recordingFile,
                                                      const QString& cacheFolder,
                                                      const AlignmentProgress& progress = {});
// The folder the reader keeps alignments in.
QString AlignmentCacheFolder();

} // namespace practice
