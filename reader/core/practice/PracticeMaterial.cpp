/*
 * Builds practice sentences from a parallel alignment of the two texts, then serves one model clip
 * per sentence and speed. Clips are cached in models_, keyed by sentence index and by speed in
 * hundredths. A clip is cut from the recording and time-stretched when a recording is set and the
 * sentence has a span in it; otherwise it is synthesised with the current voice. Setting a
 * recording empties the cache, and so does changing the voice while no recording is set.
 */
#include "PracticeMaterial.h"

#include "SpeechRendering.h"
#include "TimeStretch.h"
#include "core/UserError.h"
#include "core/align/ParallelAligner.h"
#include "core/audio/AudioFileReader.h"

#include <algorithm>
#include <cmath>

namespace practice {

PracticeMaterial::PracticeMaterial(const QString& left, const QString& right) : left_(left) {
    const ParallelAlignment alignment = ParallelAligner::align(left, right);
    for (qsizetype i = 0; i < alignment.leftSentences.size(); ++i) {
        const TextSpan span = alignment.leftSentences[i];
        PracticeSentence sentence{span, left.mid(span.start, span.length), {}, {}};
        // A sentence whose bead index is missing or out of range keeps an empty translation.
        const qsizetype bead = i < alignment.leftBeadOf.size() ? alignment.leftBeadOf[i] : -1;
        if (bead >= 0 && bead < alignment.beads.size()) {
            const TextSpan other = alignment.beads[bead].right;
            sentence.translation = right.mid(other.start, other.length);
        }
        sentences_.append(sentence);
    }
}

void PracticeMaterial::setVoice(int voice, int wordsPerMinute) {
    if (voice == voice_ && wordsPerMinute == wordsPerMinute_)
        return;
    voice_ = voice;
    wordsPerMinute_ = wordsPerMinute;
    if (!recording_)
        models_.clear();
}

TimedRecording ReadTimedRecording(const QString& text, const QString& fileName) {
    // Read first, so a file nothing can read is reported by its name before any alignment.
    AudioClip clip = ReadRecording(fileName);
    // An empty timeline is reported as a cancelled alignment.
    std::optional<SpeechTimeline> timeline = CachedRecordingTimeline(text, fileName, AlignmentCacheFolder());
    if (!timeline)
        throw UserError(QStringLiteral("录音对齐已取消。"));
    return {std::move(clip), std::move(*timeline)};
}

void PracticeMaterial::setRecording(const TimedRecording& recording) {
    recording_ = recording.audio;
    // Each sentence first loses its old timing, then takes the timed span whose start and length
    // match its own exactly. A sentence with no exact match is voiced by synthesis.
    for (PracticeSentence& sentence : sentences_) {
        sentence.recorded.reset();
        for (const TimedSpan& timed : recording.timeline.sentences)
            if (timed.start == sentence.span.start && timed.length == sentence.span.length)
                sentence.recorded = timed;
    }
    models_.clear();
}

AudioClip PracticeMaterial::model(int index, double speed) {
    // Speed is clamped to 0.5..1 and keyed in hundredths, so 0.754 and 0.75 share key 75 and the
    // clip made first.
    speed = std::clamp(speed, 0.5, 1.0);
    const std::pair key{index, int(std::lround(speed * 100))};
    if (const auto found = models_.find(key); found != models_.end())
        return found->second;
    const PracticeSentence& s = sentences_.at(index);
    AudioClip clip;
    if (recording_ && s.recorded)
        clip = TimeStretch(recording_->slice(double(s.recorded->beginMs), double(s.recorded->endMs)), speed);
    else
        clip = RenderSpeech(s.text, voice_, int(std::lround(wordsPerMinute_ * speed)));
    models_[key] = clip;
    return clip;
}

} // namespace practice
