#include "TakeHints.h"

#include "RecordingAlignment.h"
#include "core/recognition/SpeechRecognizer.h"
#include "core/recognition/WordAlignment.h"

namespace practice {

TakeHints HintTake(const QString& text, qsizetype start, qsizetype length, const AudioClip& take,
                   const std::optional<QList<recognition::PronunciationRule>>& rules,
                   const QList<double>& modelFits) {
    const AudioClip heard = take.sampleRate == kAnalysisRate ? take : Resampled(take, kAnalysisRate);
    if (!HoldsSpeech(heard))
        return {{}, QStringLiteral("没有听到说话")};
    const auto words = recognition::HearWords(recognition::SpeechRecognizer::shared(), text, start, length,
                                              recognition::RecognizerSamples(heard.samples),
                                              rules.value_or(recognition::DefaultPronunciationRules()),
                                              1 /* the weights as the table gives them */, modelFits);
    // A tone or a noise loud enough to pass for speech finds no path through the words.
    if (!words)
        return {{}, QStringLiteral("没有听到说话")};
    return {*words, {}};
}

ModelReading ReadModel(const QString& text, qsizetype start, qsizetype length, const AudioClip& model) {
    const AudioClip heard = model.sampleRate == kAnalysisRate ? model : Resampled(model, kAnalysisRate);
    const std::vector<std::int16_t> samples = recognition::RecognizerSamples(heard.samples);
    recognition::SpeechRecognizer& recognizer = recognition::SpeechRecognizer::shared();
    ModelReading reading;
    // One alignment serves both.
    const auto alignment = recognition::AlignSentence(recognizer, text, start, length, samples, 0);
    if (!alignment)
        return reading;
    reading.words = alignment->words;
    reading.fits = recognition::ReadingFits(recognizer, *alignment, samples).value_or(QList<double>{});
    return reading;
}

TakeHints HintTakeBesideModel(const QString& text, qsizetype start, qsizetype length, const AudioClip& take,
                              const ModelReading& model) {
    // A word is called garbled only where it also fits far worse than in the model.
    TakeHints hints = HintTake(text, start, length, take, std::nullopt, model.fits);
    if (!hints.words.isEmpty() && model.words.size() == hints.words.size())
        hints.modelWords = model.words;
    return hints;
}

} // namespace practice
