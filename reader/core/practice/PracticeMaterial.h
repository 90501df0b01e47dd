#pragma once

#include "AudioClip.h"
#include "RecordingAlignment.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace practice {

struct PracticeSentence {
    TextSpan span;
    QString text;
    QString translation;
    std::optional<TimedSpan> recorded; // where it sounds in the document's recording
};

// The document's recording with where each sentence of its text sounds in it.
struct TimedRecording {
    AudioClip audio;
    SpeechTimeline timeline;
};

// Reads a recording (a sound file of any common kind) and cuts it into the sentences of text; the cut
// is cached. Slow on a
// long recording, and safe on any thread. Throws UserError.
TimedRecording ReadTimedRecording(const QString& text, const QString& fileName);

// What the learner practises: the sentences of the left text with their translations, and the
// model of each, from the synthetic voice or from the document's recording.
class PracticeMaterial {
public:
    PracticeMaterial(const QString& left, const QString& right);

    int count() const { return int(sentences_.size()); }
    const PracticeSentence& sentence(int index) const { return sentences_.at(index); }
    const QString& leftText() const { return left_; }

    // The espeak-ng voice (index into its list) and its normal words per minute.
    void setVoice(int voice, int wordsPerMinute);
    // The recording of leftText() becomes the model of each sentence it holds.
    void setRecording(const TimedRecording& recording);
    bool hasRecording() const { return recording_.has_value(); }

    // The model of a sentence at a speed from 0.5 to 1: the voice at that share of its rate, or the
    // recording slowed with its pitch kept. Made once per sentence and speed. Throws UserError.
    AudioClip model(int index, double speed);

private:
    QString left_;
    QList<PracticeSentence> sentences_;
    int voice_ = 0;
    int wordsPerMinute_ = 175;
    std::optional<AudioClip> recording_;
    std::map<std::pair<int, int>, AudioClip> models_;
};

} // namespace practice
