// Pronunciation hints: how well they find a replaced word, and how fast they come after a take.
// Takes are said by flite and espeak-ng voices, correct and with one word respelled ("I sink the
// weather"). The weight of the wrong ways is chosen on half the sentences and the figures are
// reported on the other half. Then the hints for a 5-second take are timed against decoding the
// same take with no wrong ways in the grammar; the ratio is printed last.
#include "core/recognition/SyntheticTakes.h"

#include "core/recognition/PronunciationHints.h"
#include "core/recognition/SpeechRecognizer.h"
#include "core/words/WordTokens.h"

#include <QCoreApplication>
#include <QTextStream>

#include <ctime>
#include <functional>

using namespace recognition;

namespace {

struct Take {
    int sentence = 0;
    bool mistaken = false;
    QString voice;
    std::vector<std::int16_t> samples;
    QList<double> modelFits; // the words' fits in the model's reading
};

// The model the take is compared with: a correct reading by a voice of the other synthesiser, as
// a learner's voice is never the model's.
QString ModelVoice(const QString& voice) {
    return voice.startsWith(u"flite") ? QStringLiteral("espeak:en-us") : QStringLiteral("flite:slt");
}

struct Figures {
    int mistakes = 0, found = 0, words = 0, falseFlags = 0;
    double foundShare() const { return mistakes ? double(found) / mistakes : 0; }
    double falseShare() const { return words ? double(falseFlags) / words : 0; }
};

Figures Measure(SpeechRecognizer& recognizer, const std::vector<Take>& takes, int half, double weight) {
    Figures f;
    for (const Take& take : takes) {
        if (take.sentence % 2 != half)
            continue;
        const auto& s = testsignal::MistakenSentences()[take.sentence];
        const auto hints = HearWords(recognizer, s.text, 0, s.text.size(), take.samples,
                                     DefaultPronunciationRules(), weight, take.modelFits);
        if (take.mistaken) {
            ++f.mistakes;
            f.found += hints && !(*hints)[s.word].ok;
            if (qEnvironmentVariableIsSet("SHOW_FLAGS") && !(hints && !(*hints)[s.word].ok))
                QTextStream(stdout) << "  missed " << take.voice << ": " << s.said
                                    << (hints ? "" : " (no alignment)") << '\n';
        } else {
            f.words += int(TokenizeWords(s.text).size());
            if (hints)
                for (const WordHint& h : *hints) {
                    f.falseFlags += !h.ok;
                    if (!h.ok && qEnvironmentVariableIsSet("SHOW_FLAGS"))
                        QTextStream(stdout)
                            << "  flagged " << take.voice << ": " << h.tip << " heard " << h.heard << '\n';
                }
        }
    }
    return f;
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// CPU time: on a shared machine the wall clock also counts what other programs ran.
double MedianCpuMs(const std::function<void()>& run, int times) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        const double before = CpuMs();
        run();
        ms.push_back(CpuMs() - before);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    SpeechRecognizer& recognizer = SpeechRecognizer::shared();

    std::vector<Take> takes;
    const auto& sentences = testsignal::MistakenSentences();
    for (int i = 0; i < sentences.size(); ++i)
        for (const QString& voice : testsignal::TakeVoices())
            for (const bool mistaken : {false, true})
                if (const auto clip =
                        testsignal::SayWith(voice, mistaken ? sentences[i].said : sentences[i].text))
                    takes.push_back({i, mistaken, voice, RecognizerSamples(clip->samples)});
    for (Take& take : takes)
        for (const Take& model : takes)
            if (model.sentence == take.sentence && !model.mistaken && model.voice == ModelVoice(take.voice))
                take.modelFits = ReadingFits(recognizer, sentences[take.sentence].text, 0,
                                             sentences[take.sentence].text.size(), model.samples)
                                     .value_or(QList<double>{});
    out << takes.size() << " takes by " << testsignal::TakeVoices().size() << " voices" << Qt::endl;

    // Tuned on the even sentences: the weight that finds the most while flagging at most 5 % of
    // the words of correct takes.
    double best = kVariantWeight;
    double bestFound = -1;
    const QList<double> weights = qEnvironmentVariableIsSet("WEIGHT")
                                      ? QList<double>{qEnvironmentVariable("WEIGHT").toDouble()}
                                      : QList<double>{1e-5, 1e-6, 1e-7, 1e-8, 1e-9};
    for (const double weight : weights) {
        const Figures f = Measure(recognizer, takes, 0, weight);
        out << "tuning half, weight " << weight << ": replaced words flagged " << 100 * f.foundShare()
            << " %, words of correct takes flagged " << 100 * f.falseShare() << " %" << Qt::endl;
        if (f.falseShare() <= 0.05 && f.foundShare() > bestFound)
            best = weight, bestFound = f.foundShare();
    }
    const Figures held = Measure(recognizer, takes, 1, best);
    out << "held-out half, weight " << best << ": replaced words flagged " << held.found << " of "
        << held.mistakes << " (" << 100 * held.foundShare()
        << " %, goal at least 80 %), words of correct takes flagged " << held.falseFlags << " of "
        << held.words << " (" << 100 * held.falseShare() << " %, goal at most 5 %)\n";

    // A 5-second take: two sentences said one after the other.
    const QString text = sentences[0].text + u' ' + sentences[2].text + u' ' + sentences[9].text;
    const auto clip = testsignal::SayWith(QStringLiteral("flite:slt"), text);
    if (!clip)
        return 1;
    const auto samples = RecognizerSamples(clip->samples);
    const double hintsMs = MedianCpuMs([&] { HearWords(recognizer, text, 0, text.size(), samples); }, 5);
    const double plainMs = MedianCpuMs([&] { HearWords(recognizer, text, 0, text.size(), samples, {}); }, 5);
    out << "take of " << clip->durationMs() / 1000 << " s: hints " << hintsMs << " ms CPU (budget 300 ms), "
        << "decoding without the wrong ways " << plainMs << " ms CPU\n";
    // A voice that fits the model less well, and the model's reading fitted for the comparison.
    if (const auto poor = testsignal::SayWith(QStringLiteral("espeak:en-us"), text)) {
        const auto poorSamples = RecognizerSamples(poor->samples);
        const double poorMs =
            MedianCpuMs([&] { HearWords(recognizer, text, 0, text.size(), poorSamples); }, 5);
        const double modelMs =
            MedianCpuMs([&] { ReadingFits(recognizer, text, 0, text.size(), samples); }, 5);
        out << "espeak-ng take of " << poor->durationMs() / 1000 << " s: hints " << poorMs
            << " ms CPU; the model's reading of the sentence, fitted while the learner listens, before any "
               "take: "
            << modelMs << " ms CPU\n";
    }
    out << "hints / plain decoding ratio (CPU): " << hintsMs / plainMs << Qt::endl;
    return 0;
}
