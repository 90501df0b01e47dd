#include "TakeHints.h"

#include "RecordingAlignment.h"
#include "core/recognition/SpeechRecognizer.h"
#include "core/recognition/WordAlignment.h"

namespace practice {

TakeHints HintTake(const QString& text, qsizetype start, qsizetype length, const AudioClip& take,
                   const std::optional<QList<recognition::PronunciationRule>>& rules) {
    const AudioClip heard = take.sampleRate == kAnalysisRate ? take : Resampled(take, kAnalysisRate);
    if (!HoldsSpeech(heard))
        return {{}, QStringLiteral("没有听到说话")};
    const auto words = recognition::HearWords(recognition::SpeechRecognizer::shared(), text, start, length,
                                              recognition::RecognizerSamples(heard.samples),
                                              rules.value_or(recognition::DefaultPronunciationRules()));
    // A tone or a noise loud enough to pass for speech finds no path through the words.
    if (!words)
        return {{}, QStringLiteral("没有听到说话")};
    return {*words, {}};
}

TakeHints HintTakeBesideModel(const QString& text, qsizetype start, qsizetype length, const AudioClip& take,
                              const AudioClip& model) {
    TakeHints hints = HintTake(text, start, length, take);
    if (hints.words.isEmpty())
        return hints;
    const AudioClip heard = model.sampleRate == kAnalysisRate ? model : Resampled(model, kAnalysisRate);
    if (const auto words =
            recognition::AlignSentenceWords(recognition::SpeechRecognizer::shared(), text, start, length,
                                            recognition::RecognizerSamples(heard.samples), 0);
        words && words->size() == hints.words.size())
        hints.modelWords = *words;
    return hints;
}

} // namespace practice
