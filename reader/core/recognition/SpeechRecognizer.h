#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace recognition {

// The recogniser hears 16 kHz mono and counts time in frames of 10 ms.
constexpr int kSampleRate = 16000;
constexpr int kFrameMs = 10;

// One word (or a silence or noise, "<sil>", "[NOISE]") on the best path through a decoding.
struct Segment {
    QString word;          // as the dictionary spells it, "(2)" and the like removed
    QString entry;         // the dictionary entry that won, "(2)" and the like kept
    int startFrame = 0;    // first frame of the word
    int endFrame = 0;      // last frame of the word
    int acousticScore = 0; // log score of the frames against the word's phones; higher is closer
    bool filler = false;   // a silence or noise, no word of the grammar
};

// How the cepstral mean is taken: from what came before, frame by frame, or over the whole
// utterance, which is steadier when an utterance starts far from the initial guess.
enum class MeanNormalisation { Live, Batch };

// PocketSphinx with the US English model of pocketsphinx-en-us and its dictionary. The model is
// loaded once per process; every call is serialised on the one decoder and may come from any thread.
class SpeechRecognizer {
public:
    // The recogniser of the process, loaded on first use, which takes a moment: call it from a
    // worker thread. Throws UserError when the model is not installed.
    static SpeechRecognizer& shared();

    ~SpeechRecognizer();
    SpeechRecognizer(const SpeechRecognizer&) = delete;
    SpeechRecognizer& operator=(const SpeechRecognizer&) = delete;

    // Whether the dictionary holds the word, in its dictionary form.
    bool knows(const QString& word);
    // The phones of the word, "" when the dictionary lacks it.
    QString phones(const QString& word);
    // Every pronunciation the dictionary has for the word ("word", "word(2)", ...), each as phones.
    QList<QStringList> pronunciations(const QString& word);
    // Adds a word with its phones ("HH AH L OW"); false when the phones are not the model's.
    bool addWord(const QString& word, const QString& phones);
    // Makes sure the dictionary can say the word, with phones from espeak-ng when it lacks them;
    // false when no phones can be found for it.
    bool learn(const QString& word);

    // Decodes 16 kHz mono against a JSGF grammar whose public rule is the first. Each call is an
    // utterance of its own: the stream and the cepstral mean start afresh. The best path, or
    // nothing when no path through the grammar reaches its end.
    std::optional<std::vector<Segment>> decode(std::span<const std::int16_t> samples, const QByteArray& jsgf,
                                               MeanNormalisation mean = MeanNormalisation::Live);

    // decode(), keeping only paths that hold `words` words of the grammar: their segments in order,
    // fillers left out. Tries again with the other way of taking the mean when the first finds none.
    std::optional<std::vector<Segment>> decodeWords(std::span<const std::int16_t> samples,
                                                    const QByteArray& jsgf, qsizetype words,
                                                    MeanNormalisation first);

    // Forced alignment: the words (dictionary forms the dictionary knows, see learn) said in this
    // order, with optional silence between them. Tries again with the other way of taking the
    // mean when the audio does not match. The mean of the whole utterance keeps a silence before
    // the words from being taken for their first sound. The words' segments in order, fillers
    // left out.
    std::optional<std::vector<Segment>> align(std::span<const std::int16_t> samples, const QStringList& words,
                                              MeanNormalisation first = MeanNormalisation::Batch);

    // The grammar of align().
    static QByteArray sequenceGrammar(const QStringList& words);

    // The phones of the take as a free loop of phones hears them, no text expected: the best any
    // words could score over the same frames, for judging how well the expected words fit.
    std::optional<std::vector<Segment>> phoneLoop(std::span<const std::int16_t> samples,
                                                  MeanNormalisation mean = MeanNormalisation::Batch);

private:
    struct Decoder;
    SpeechRecognizer();

    std::mutex mutex_;
    std::unique_ptr<Decoder> decoder_;
    int grammars_ = 0;
};

// 16-bit samples for the recogniser from float samples at 16 kHz, clipped.
std::vector<std::int16_t> RecognizerSamples(std::span<const float> samples);

} // namespace recognition
