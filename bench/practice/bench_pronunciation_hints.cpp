// Pronunciation hints: how well they find a replaced word, and how fast they come after a take.
// Takes are said by flite and espeak-ng voices, correct and with one word respelled ("I sink the
// weather"). The rules' weights are chosen on half the sentences and the figures are reported on
// the other half. Then the hints for a 5-second take are timed against decoding the
// same take with no wrong ways in the grammar; the ratio is printed last.
#include "core/recognition/SyntheticTakes.h"

#include "core/recognition/Pronunciation.h"
#include "core/recognition/PronunciationHints.h"
#include "core/recognition/SpeechRecognizer.h"
#include "core/words/WordTokens.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <ctime>
#include <functional>
#include <optional>

using namespace recognition;

namespace {

struct Take {
    int sentence = 0;
    bool mistaken = false;
    QString voice;
    std::vector<std::int16_t> samples;
    QList<double> modelFits; // the words' fits in the model's reading
    // The take's phones as a free loop hears them: the same for any weights, so heard once.
    std::optional<std::vector<Segment>> loop;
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

// What the hints made of one take.
struct Verdict {
    bool found = false; // a mistaken take: its replaced word was flagged
    int falseFlags = 0; // a correct take: the words flagged
    int words = 0;
    QStringList notes; // the misses and the false flags, for SHOW_FLAGS
};

Verdict Judge(SpeechRecognizer& recognizer, const Take& take, const QList<PronunciationRule>& rules,
              double scale) {
    const auto& s = testsignal::MistakenSentences()[take.sentence];
    const auto hints = HearWords(recognizer, s.text, 0, s.text.size(), take.samples, rules, scale,
                                 take.modelFits, take.loop ? &*take.loop : nullptr);
    Verdict v;
    if (take.mistaken) {
        v.found = hints && !(*hints)[s.word].ok;
        if (!v.found)
            v.notes.append(QStringLiteral(" missed %1: %2%3")
                               .arg(take.voice, s.said,
                                    hints ? QStringLiteral(" heard %1, fit %2")
                                                .arg((*hints)[s.word].heard)
                                                .arg((*hints)[s.word].fit)
                                          : QStringLiteral(" (no alignment)")));
    } else {
        v.words = int(TokenizeWords(s.text).size());
        if (hints)
            for (const WordHint& h : *hints)
                if (!h.ok) {
                    ++v.falseFlags;
                    v.notes.append(
                        QStringLiteral(" flagged %1: %2 heard %3").arg(take.voice, h.tip, h.heard));
                }
    }
    return v;
}

Figures Sum(const std::vector<const Take*>& takes, const std::vector<Verdict>& verdicts) {
    Figures f;
    for (size_t i = 0; i < takes.size(); ++i) {
        f.mistakes += takes[i]->mistaken;
        f.found += verdicts[i].found;
        f.words += verdicts[i].words;
        f.falseFlags += verdicts[i].falseFlags;
    }
    return f;
}

std::vector<const Take*> Half(const std::vector<Take>& takes, int half) {
    std::vector<const Take*> out;
    for (const Take& take : takes)
        if (take.sentence % 2 == half)
            out.push_back(&take);
    return out;
}

Figures Measure(SpeechRecognizer& recognizer, const std::vector<Take>& takes, int half,
                const QList<PronunciationRule>& rules, double scale) {
    const std::vector<const Take*> chosen = Half(takes, half);
    std::vector<Verdict> verdicts;
    for (const Take* take : chosen) {
        verdicts.push_back(Judge(recognizer, *take, rules, scale));
        if (qEnvironmentVariableIsSet("SHOW_FLAGS"))
            for (const QString& note : verdicts.back().notes)
                QTextStream(stdout) << (half ? "  held-out" : "  tuning") << note << '\n';
    }
    return Sum(chosen, verdicts);
}

// The share of the words of correct takes the tuning may flag: below the goal of 5 %, as the
// other half will not come out quite as well.
constexpr double kTuningFalseFlags = 0.04;

// Better for the tuning: more replaced words found, each false flag beyond the allowance costing
// three of them; on a tie, fewer false flags.
bool Better(const Figures& a, const Figures& b) {
    const int allowed = int(kTuningFalseFlags * a.words);
    const auto score = [&](const Figures& f) { return f.found - 3 * std::max(0, f.falseFlags - allowed); };
    return score(a) != score(b) ? score(a) > score(b) : a.falseFlags < b.falseFlags;
}

// The rules that make a wrong way of saying some word of the text: only their weights change
// what the hints make of a take of it.
QSet<qsizetype> RulesOf(SpeechRecognizer& recognizer, const QString& text,
                        const QList<PronunciationRule>& rules) {
    QSet<qsizetype> used;
    for (const WordToken& token : TokenizeWords(text)) {
        const QString word = DictionaryWord(token.in(text).toString());
        if (word.isEmpty() || !recognizer.learn(word))
            continue;
        const QList<QStringList> own = recognizer.pronunciations(word);
        for (const PronunciationVariant& v : ErrorVariants(own.value(0), own, rules))
            used.insert(v.rule);
    }
    return used;
}

// The rule whose wrong way of saying the replaced word is what the take says instead; -1 when none
// is (a respelling the dictionary and the letter-to-sound rules read otherwise).
qsizetype RuleMade(SpeechRecognizer& recognizer, const testsignal::MistakenSentence& s,
                   const QList<PronunciationRule>& rules) {
    const auto phonesOf = [&](const QString& text) {
        const QString word = DictionaryWord(TokenizeWords(text).value(s.word).in(text).toString());
        return recognizer.learn(word) ? recognizer.phones(word).split(u' ', Qt::SkipEmptyParts)
                                      : QStringList{};
    };
    const QStringList said = phonesOf(s.said), meant = phonesOf(s.text);
    for (const PronunciationVariant& v : ErrorVariants(meant, {meant}, rules))
        if (v.phones == said)
            return v.rule;
    return -1;
}

// The rules that move together in the tuning: those of the two sounds of "th", those of v and w,
// and otherwise those between the same two phones (r and l, each pair of vowels, the left-out
// consonant).
QString ClassOf(const PronunciationRule& rule) {
    if (rule.kind == PronunciationRule::DropFinal)
        return QStringLiteral("final");
    for (const QString& sounds : {QStringLiteral("TH/DH"), QStringLiteral("V/W")})
        if (sounds.split(u'/').contains(rule.from))
            return sounds;
    return std::min(rule.from, rule.to) + u'/' + std::max(rule.from, rule.to);
}

// How the weights may move in the tuning: by class only, or by class and then each rule alone.
enum class Moves { Classes, Rules };

// Coordinate descent over the weights in powers of ten, on the given takes only: the weights of
// each class of rules move up or down together while that does better, then (Moves::Rules) each
// rule whose mistake the takes hold moves alone; one they do not hold stays, as it would only learn
// to flag nothing. Only the takes whose words the moving rules change are decoded again.
QList<PronunciationRule> Tune(SpeechRecognizer& recognizer, const std::vector<const Take*>& half,
                              QList<PronunciationRule> rules, Moves moves, bool verbose = true) {
    QTextStream out(stdout);
    QHash<int, QSet<qsizetype>> rulesOf;
    for (const Take* take : half)
        if (!rulesOf.contains(take->sentence))
            rulesOf.insert(take->sentence,
                           RulesOf(recognizer, testsignal::MistakenSentences()[take->sentence].text, rules));
    QSet<qsizetype> shown;
    for (const Take* take : half)
        if (take->mistaken)
            shown.insert(RuleMade(recognizer, testsignal::MistakenSentences()[take->sentence], rules));
    std::vector<Verdict> current;
    for (const Take* take : half)
        current.push_back(Judge(recognizer, *take, rules, 1));
    Figures now = Sum(half, current);
    if (verbose)
        out << "tuning from: found " << now.found << " of " << now.mistakes << ", false flags "
            << now.falseFlags << " of " << now.words << Qt::endl;
    // Larger steps cross a plateau where one power of ten changes nothing.
    QList<double> steps;
    for (const QString& step : qEnvironmentVariable("TUNE_STEPS", QStringLiteral("10 100 0.1 0.01"))
                                   .split(u' ', Qt::SkipEmptyParts))
        steps.append(step.toDouble());
    // Moves the weights of the group by the step and keeps it when that does better.
    const auto tryStep = [&](const QString& group, const QSet<qsizetype>& members, double step) {
        QList<PronunciationRule> trial = rules;
        for (const qsizetype r : members) {
            trial[r].weight *= step;
            if (trial[r].weight > 1.01e-3 || trial[r].weight < 0.99e-14)
                return false;
        }
        std::vector<Verdict> verdicts = current;
        for (size_t i = 0; i < half.size(); ++i)
            if (rulesOf[half[i]->sentence].intersects(members))
                verdicts[i] = Judge(recognizer, *half[i], trial, 1);
        const Figures f = Sum(half, verdicts);
        if (!Better(f, now))
            return false;
        rules = trial, current = verdicts, now = f;
        if (verbose)
            out << "  " << group << " × " << step << ": found " << f.found << ", false flags " << f.falseFlags
                << Qt::endl;
        return true;
    };
    const auto descend = [&](bool alone) {
        QStringList groups;
        QHash<QString, QSet<qsizetype>> members;
        for (qsizetype r = 0; r < rules.size(); ++r) {
            if (alone && !shown.contains(r))
                continue;
            const QString g = alone ? QString::number(r) : ClassOf(rules[r]);
            if (!groups.contains(g))
                groups.append(g);
            members[g].insert(r);
        }
        if (verbose)
            out << "moving: " << groups.join(QStringLiteral(", ")) << Qt::endl;
        bool moved = true;
        for (int pass = 0; pass < 3 && moved; ++pass) {
            moved = false;
            for (const QString& g : groups)
                for (const double step : steps) {
                    // The first step that does better is taken while it goes on doing so.
                    if (!tryStep(g, members[g], step))
                        continue;
                    while (tryStep(g, members[g], step)) {
                    }
                    moved = true;
                    break;
                }
        }
    };
    descend(false);
    if (moves == Moves::Rules)
        descend(true);
    if (verbose) {
        out << "tuned: found " << now.found << " of " << now.mistakes << ", false flags " << now.falseFlags
            << " of " << now.words << "\nthe table's weights:\n";
        for (const PronunciationRule& rule : rules)
            out << (rule.kind == PronunciationRule::Substitute ? "sub" : "final") << '\t' << rule.from << '\t'
                << (rule.to.isEmpty() ? QStringLiteral("-") : rule.to) << '\t' << rule.weight << '\n';
    }
    return rules;
}

// The rules with every weight the same, where the tuning starts: so that no weight brings along
// what an earlier tuning saw.
QList<PronunciationRule> Untuned() {
    QList<PronunciationRule> rules = DefaultPronunciationRules();
    for (PronunciationRule& rule : rules)
        rule.weight = kDefaultRuleWeight;
    return rules;
}

// Two folds inside the tuning half: tuned on the sentences 0, 4, 8… and scored on 2, 6, 10…, and
// the other way round; each way of moving the weights is scored by the two summed.
void CrossValidate(SpeechRecognizer& recognizer, const std::vector<Take>& takes, const QString& only) {
    QTextStream out(stdout);
    const auto quarter = [&](int q) {
        std::vector<const Take*> chosen;
        for (const Take& take : takes)
            if (take.sentence % 4 == 2 * q)
                chosen.push_back(&take);
        return chosen;
    };
    const std::vector<std::pair<Moves, QString>> ways{{Moves::Classes, QStringLiteral("by class")},
                                                      {Moves::Rules, QStringLiteral("by rule")}};
    std::vector<Figures> sums(ways.size());
    for (int fold = 0; fold < 2; ++fold) {
        const auto tuning = quarter(fold), scored = quarter(1 - fold);
        for (size_t w = 0; w < ways.size(); ++w) {
            if (only != QLatin1String("1") && !ways[w].second.startsWith(only))
                continue;
            const QList<PronunciationRule> rules = Tune(recognizer, tuning, Untuned(), ways[w].first, false);
            std::vector<Verdict> verdicts;
            for (const Take* take : scored)
                verdicts.push_back(Judge(recognizer, *take, rules, 1));
            const Figures f = Sum(scored, verdicts);
            out << "fold " << fold << ", " << ways[w].second << ": found " << f.found << " of " << f.mistakes
                << ", false flags " << f.falseFlags << " of " << f.words << Qt::endl;
            sums[w].mistakes += f.mistakes, sums[w].found += f.found, sums[w].words += f.words,
                sums[w].falseFlags += f.falseFlags;
        }
    }
    // A way left out by FOLDS has nothing to sum.
    for (size_t w = 0; w < ways.size(); ++w)
        if (sums[w].mistakes)
            out << "both folds, " << ways[w].second << ": found " << sums[w].found << " of "
                << sums[w].mistakes << " (" << 100 * sums[w].foundShare() << " %), false flags "
                << sums[w].falseFlags << " of " << sums[w].words << " (" << 100 * sums[w].falseShare()
                << " %)" << Qt::endl;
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
    for (Take& take : takes)
        take.loop = recognizer.phoneLoop(take.samples);
    out << takes.size() << " takes by " << testsignal::TakeVoices().size() << " voices" << Qt::endl;
    // A respelling that no rule makes of its word can be found only as a garbled word.
    for (const testsignal::MistakenSentence& s : sentences)
        if (RuleMade(recognizer, s, DefaultPronunciationRules()) < 0)
            out << "no rule makes \"" << s.said << "\" of \"" << s.text << '"' << Qt::endl;

    // The rules' weights are tuned on the even sentences: TUNE=1 tunes them again from equal weights
    // by class, TUNE=rules then rule by rule; SHOW_FLAGS=1 prints each miss and false flag.
    // FOLDS=1 scores the two ways on two folds inside the even sentences (FOLDS="by class" the
    // first alone) and stops.
    // A scale on all of them (SCALE="0.1 1 10") is chosen there too, as the one that finds the most
    // within the allowance of false flags.
    if (qEnvironmentVariableIsSet("FOLDS")) {
        CrossValidate(recognizer, takes, qEnvironmentVariable("FOLDS"));
        return 0;
    }
    QList<PronunciationRule> rules = DefaultPronunciationRules();
    const QString tune = qEnvironmentVariable("TUNE");
    if (!tune.isEmpty())
        rules = Tune(recognizer, Half(takes, 0), Untuned(),
                     tune == QLatin1String("rules") ? Moves::Rules : Moves::Classes);
    QList<double> scales;
    for (const QString& scale :
         qEnvironmentVariable("SCALE", QStringLiteral("1")).split(u' ', Qt::SkipEmptyParts))
        scales.append(scale.toDouble());
    double best = 1;
    std::optional<Figures> bestFigures;
    for (const double scale : scales) {
        const Figures f = Measure(recognizer, takes, 0, rules, scale);
        out << "tuning half, weights × " << scale << ": replaced words flagged " << f.found << " of "
            << f.mistakes << " (" << 100 * f.foundShare() << " %), words of correct takes flagged "
            << f.falseFlags << " of " << f.words << " (" << 100 * f.falseShare() << " %)" << Qt::endl;
        if (!bestFigures || Better(f, *bestFigures))
            best = scale, bestFigures = f;
    }
    // HELD_OUT=0 stops here, for trying ideas on the tuning half alone.
    if (qEnvironmentVariable("HELD_OUT") == QLatin1String("0"))
        return 0;
    const Figures held = Measure(recognizer, takes, 1, rules, best);
    out << "held-out half, weights × " << best << ": replaced words flagged " << held.found << " of "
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
