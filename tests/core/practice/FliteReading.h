#pragma once

#include "Signals.h"

#include "core/align/SentenceSplitter.h"
#include "core/audio/AudioFileReader.h"
#include "core/practice/AudioClip.h"
#include "core/words/WordTokens.h"

#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <random>

// A reading by another synthesiser, flite, sentence by sentence with pauses of uneven length
// between them, and where each word truly begins: flite prints the end of every phone it makes,
// and each word's phones, counted from flite saying the word alone, are walked off that list.
namespace testsignal {

struct TimedReading {
    practice::AudioClip audio{{}, practice::kAnalysisRate};
    // For each word token of the text (as TokenizeWords finds them), where it begins; NaN where a
    // sentence's phones could not be matched with its words.
    std::vector<double> wordStartsMs;
    std::vector<double> sentenceStartsMs;
};

// The output of flite with the arguments; empty when it fails.
inline QByteArray Flite(const QStringList& arguments) {
    QProcess flite;
    flite.start(QStringLiteral("flite"), arguments);
    if (!flite.waitForFinished(60000) || flite.exitCode() != 0)
        return {};
    return flite.readAllStandardOutput();
}

// A reading of the text by the flite voice, with the given pauses (in turn, in ms) before the
// sentences. Pauses are shuffled from the seed when one is given.
inline TimedReading FliteReading(const QString& text, const QString& voice, std::vector<int> pausesMs,
                                 unsigned seed = 0) {
    TimedReading reading;
    const QList<WordToken> tokens = TokenizeWords(text);
    reading.wordStartsMs.assign(size_t(tokens.size()), std::numeric_limits<double>::quiet_NaN());
    if (seed)
        std::shuffle(pausesMs.begin(), pausesMs.end(), std::mt19937(seed));
    QTemporaryDir folder;
    const QString wave = folder.filePath(QStringLiteral("sentence.wav"));
    QHash<QString, int> phoneCounts;
    const auto phonesOf = [&](const QString& word) {
        if (!phoneCounts.contains(word)) {
            const QList<QByteArray> phones = Flite({QStringLiteral("-voice"), voice, QStringLiteral("-ps"),
                                                    QStringLiteral("-t"), word, QStringLiteral("none")})
                                                 .simplified()
                                                 .split(' ');
            phoneCounts[word] = int(std::count_if(phones.begin(), phones.end(), [](const QByteArray& p) {
                return !p.isEmpty() && p != "pau";
            }));
        }
        return phoneCounts[word];
    };
    const QList<TextSpan> sentences = SplitEnglishSentences(text);
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QString sentence = text.mid(sentences[i].start, sentences[i].length).simplified();
        const QByteArray timing = Flite({QStringLiteral("-voice"), voice, QStringLiteral("-psdur"),
                                         QStringLiteral("-t"), sentence, QStringLiteral("-o"), wave});
        const practice::AudioClip piece =
            practice::Resampled(audio::ReadAudioFile(wave), practice::kAnalysisRate);
        const practice::AudioClip pause = Silence(pausesMs[size_t(i) % pausesMs.size()]);
        reading.audio.samples.insert(reading.audio.samples.end(), pause.samples.begin(), pause.samples.end());
        const double offsetMs = reading.audio.durationMs();
        reading.audio.samples.insert(reading.audio.samples.end(), piece.samples.begin(), piece.samples.end());

        // Where each phone but the pauses begins.
        std::vector<double> phoneStarts;
        double previousEnd = 0;
        for (const QByteArray& entry : timing.simplified().split(' ')) {
            const qsizetype colon = entry.indexOf(':');
            if (colon < 0)
                continue;
            if (entry.left(colon) != "pau")
                phoneStarts.push_back(offsetMs + previousEnd * 1000);
            previousEnd = entry.mid(colon + 1).toDouble();
        }
        std::vector<qsizetype> inSentence;
        for (qsizetype t = 0; t < tokens.size(); ++t)
            if (tokens[t].start >= sentences[i].start && tokens[t].start < sentences[i].end())
                inSentence.push_back(t);
        size_t phone = 0;
        std::vector<double> starts;
        for (const qsizetype t : inSentence) {
            starts.push_back(phone < phoneStarts.size() ? phoneStarts[phone] : -1);
            phone += size_t(phonesOf(tokens[t].in(text).toString()));
        }
        reading.sentenceStartsMs.push_back(phoneStarts.empty() ? offsetMs : phoneStarts.front());
        if (phone != phoneStarts.size())
            continue; // flite said this sentence otherwise than word by word
        for (size_t k = 0; k < inSentence.size(); ++k)
            reading.wordStartsMs[size_t(inSentence[k])] = starts[k];
    }
    AddNoise(reading.audio, 0.002);
    return reading;
}

} // namespace testsignal
