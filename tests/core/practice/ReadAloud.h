#pragma once

#include "Signals.h"

#include "core/align/SentenceSplitter.h"
#include "core/practice/Frames.h"
#include "core/practice/SpeechRendering.h"
#include "core/practice/VoiceActivity.h"
#include "core/speech/SynthesisWorker.h"

// A reading of a text by "someone else": another espeak-ng voice at another rate, sentence by
// sentence, with the given pauses before the sentences (in turn) and a little room noise. The true
// onset of each sentence is known because we put it there.
namespace testsignal {

inline int VoiceIndex(const QString& language) {
    const QList<VoiceEntry> voices = espeak_library::voices();
    for (int i = 0; i < voices.size(); ++i)
        if (voices[i].language == language)
            return i;
    return 0;
}

// A reading of the text by "someone else", with the true onset of each sentence.
struct Reading {
    practice::AudioClip audio;
    std::vector<double> onsetsMs;
};

inline Reading ReadAloud(const QString& text, const QString& language, int wordsPerMinute,
                         const std::vector<int>& pausesMs) {
    Reading reading{{{}, practice::kAnalysisRate}, {}};
    const QList<TextSpan> sentences = SplitEnglishSentences(text);
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const practice::AudioClip pause = Silence(pausesMs[size_t(i) % pausesMs.size()]);
        reading.audio.samples.insert(reading.audio.samples.end(), pause.samples.begin(), pause.samples.end());
        const practice::AudioClip piece =
            practice::Resampled(practice::RenderSpeech(text.mid(sentences[i].start, sentences[i].length),
                                                       VoiceIndex(language), wordsPerMinute),
                                practice::kAnalysisRate);
        const practice::FrameRun speech =
            practice::SpeechSpan(practice::VoiceActivity(practice::FrameEnergyDb(piece.samples)));
        reading.onsetsMs.push_back(reading.audio.durationMs() + speech.begin * practice::kHopMs);
        reading.audio.samples.insert(reading.audio.samples.end(), piece.samples.begin(), piece.samples.end());
    }
    AddNoise(reading.audio, 0.003);
    return reading;
}

} // namespace testsignal
