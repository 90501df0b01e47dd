#include "PronunciationHints.h"

#include "Pronunciation.h"
#include "SpeechRecognizer.h"
#include "core/words/WordTokens.h"

#include <QHash>

namespace recognition {

namespace {

// A word of the grammar with the wrong ways of saying it that the dictionary now holds.
struct GrammarWord {
    qsizetype hint = 0; // which entry of the hints it is
    QString word;
    QStringList pronunciation;
    QHash<QString, PronunciationVariant> variants; // by dictionary entry
};

// The share of the phone loop's score that falls into the frames [from, to].
double LoopScore(const std::vector<Segment>& phones, int from, int to) {
    double score = 0;
    for (const Segment& p : phones) {
        const int overlap = std::min(to, p.endFrame) - std::max(from, p.startFrame) + 1;
        if (overlap > 0)
            score += double(p.acousticScore) * overlap / (p.endFrame - p.startFrame + 1);
    }
    return score;
}

// The least weight a wrong way is given: a JSGF weight is written with 30 decimals.
constexpr double kLeastWeight = 1e-30;

// A rule between two vowels: the mistakes a voice that fits the model poorly seems to make most.
bool VowelRule(const PronunciationRule& rule) {
    return IsVowelPhone(rule.from) && IsVowelPhone(rule.to);
}

// The fit of each word's segment and of all of them together (see WordHint::fit).
struct Fits {
    QList<double> words;
    double take = 0;
};

Fits FitsOf(const std::vector<Segment>& segments, const std::vector<Segment>& phones) {
    Fits fits;
    double sum = 0;
    int frames = 0;
    for (const Segment& s : segments) {
        const int length = s.endFrame - s.startFrame + 1;
        const double gain = s.acousticScore - LoopScore(phones, s.startFrame, s.endFrame);
        fits.words.append(gain / length);
        sum += gain;
        frames += length;
    }
    fits.take = frames ? sum / frames : 0;
    return fits;
}

// The phones the loop heard in the frames [from, to], in IPA.
QString LoopPhones(const std::vector<Segment>& phones, int from, int to) {
    QStringList heard;
    for (const Segment& p : phones) {
        const int middle = (p.startFrame + p.endFrame) / 2;
        // Silence and noises ("SIL", "+NSN+") are no phones of a word.
        if (middle >= from && middle <= to && p.word != QLatin1String("SIL") && p.word.front().isLetter())
            heard.append(p.word);
    }
    return IpaOfPhones(heard);
}

} // namespace

std::optional<QList<double>> ReadingFits(SpeechRecognizer& recognizer, QStringView text, qsizetype start,
                                         qsizetype length, std::span<const std::int16_t> samples) {
    const auto alignment = AlignSentence(recognizer, text, start, length, samples, 0);
    if (!alignment)
        return std::nullopt;
    return ReadingFits(recognizer, *alignment, samples);
}

std::optional<QList<double>> ReadingFits(SpeechRecognizer& recognizer, const SentenceAlignment& alignment,
                                         std::span<const std::int16_t> samples) {
    const auto phones = recognizer.phoneLoop(samples);
    if (!phones)
        return std::nullopt;
    QList<double> fits(alignment.words.size(), std::numeric_limits<double>::quiet_NaN());
    const Fits of = FitsOf(alignment.segments, *phones);
    for (qsizetype i = 0; i < alignment.aligned.size(); ++i)
        fits[alignment.aligned[i]] = of.words[i];
    return fits;
}

std::optional<QList<WordHint>> HearWords(SpeechRecognizer& recognizer, QStringView text, qsizetype start,
                                         qsizetype length, std::span<const std::int16_t> samples,
                                         const QList<PronunciationRule>& rules, double weightScale,
                                         const QList<double>& modelFits,
                                         const std::vector<Segment>* takeLoop) {
    const QStringView sentence = text.mid(start, length);
    QList<WordHint> hints;
    std::vector<GrammarWord> said;
    for (const WordToken& token : TokenizeWords(sentence)) {
        hints.append({start + token.start, token.length});
        const QString word = DictionaryWord(token.in(sentence).toString());
        if (word.isEmpty() || !recognizer.learn(word))
            continue;
        GrammarWord g{hints.size() - 1, word, {}, {}};
        const QList<QStringList> own = recognizer.pronunciations(word);
        g.pronunciation = own.value(0);
        for (const PronunciationVariant& v : ErrorVariants(g.pronunciation, own, rules)) {
            // Named by its phones, so that the same wrong way is one entry however often it comes.
            const QString entry = word + QLatin1String("_x_") + v.phones.join(u'_');
            if (recognizer.addWord(entry, v.phones.join(u' ')) || recognizer.knows(entry))
                g.variants.insert(entry, v);
        }
        said.push_back(std::move(g));
    }
    if (said.empty())
        return std::nullopt;

    // The take is decoded with the vowel rules' weights times vowelFactor.
    const auto decode = [&](double vowelFactor) {
        QByteArray jsgf = "#JSGF V1.0;\ngrammar hints;\npublic <hints> =";
        for (size_t i = 0; i < said.size(); ++i)
            jsgf += " <w" + QByteArray::number(qulonglong(i)) + '>';
        jsgf += " ;\n";
        for (size_t i = 0; i < said.size(); ++i) {
            jsgf += "<w" + QByteArray::number(qulonglong(i)) + "> = /1/ " + said[i].word.toUtf8();
            for (auto it = said[i].variants.cbegin(); it != said[i].variants.cend(); ++it) {
                const PronunciationRule& rule = rules[it->rule];
                const double weight =
                    std::max(kLeastWeight, rule.weight * weightScale * (VowelRule(rule) ? vowelFactor : 1));
                jsgf += " | /" + QByteArray::number(weight, 'f', 30) + "/ " + it.key().toUtf8();
            }
            jsgf += " ;\n";
        }
        // The whole take is there, so the mean is taken over all of it: the live mean, still far off
        // at the start, flagged more first words wrongly.
        return recognizer.decodeWords(samples, jsgf, qsizetype(said.size()), MeanNormalisation::Batch);
    };
    std::optional<std::vector<Segment>> segments = decode(1);
    if (!segments)
        return std::nullopt;
    // How well the words fit their frames, against the best any phones could do there.
    // With no rules it is the plain alignment the hints are measured against.
    const std::optional<std::vector<Segment>> phones = rules.isEmpty() ? std::nullopt
                                                       : takeLoop      ? std::optional(*takeLoop)
                                                                       : recognizer.phoneLoop(samples);
    Fits fits = phones ? FitsOf(*segments, *phones) : Fits{};
    // A take that fits the model poorly overall, as a voice far from American English does, makes
    // close vowels win by chance: there a vowel's wrong way must win by far to count.
    const auto vowelWon = [&] {
        for (size_t i = 0; i < said.size(); ++i) {
            const auto variant = said[i].variants.constFind((*segments)[i].entry);
            if (variant != said[i].variants.cend() && VowelRule(rules[variant->rule]))
                return true;
        }
        return false;
    };
    if (phones && fits.take < kVowelRuleTakeFit && vowelWon()) {
        if (auto again = decode(kPoorFitVowelFactor)) {
            segments = std::move(again);
            fits = FitsOf(*segments, *phones);
        }
    }

    for (size_t i = 0; i < said.size(); ++i) {
        const Segment& s = (*segments)[i];
        const GrammarWord& g = said[i];
        WordHint& hint = hints[g.hint];
        hint.beginMs = qint64(s.startFrame) * kFrameMs;
        hint.endMs = qint64(s.endFrame + 1) * kFrameMs;
        const auto variant = g.variants.constFind(s.entry);
        if (variant != g.variants.cend()) {
            hint.ok = false;
            hint.heard = IpaOfPhones(variant->phones);
            hint.tip =
                VariantTip(text.mid(hint.start, hint.length).toString(), g.pronunciation, *variant, rules);
            continue;
        }
        hint.heard = IpaOfPhones(recognizer.phones(s.entry).split(u' ', Qt::SkipEmptyParts));
        if (!phones)
            continue;
        hint.fit = fits.words[qsizetype(i)];
        // Far below the rest of the take, and below the model's reading of the same word when known:
        // something no rule names, a word garbled or left out.
        const double model = modelFits.value(g.hint, std::numeric_limits<double>::quiet_NaN());
        if (hint.fit - fits.take < kGarbledWordFit && !(hint.fit >= model - kGarbledBelowModel)) {
            hint.ok = false;
            hint.heard = LoopPhones(*phones, s.startFrame, s.endFrame);
            hint.tip = text.mid(hint.start, hint.length).toString() +
                       QStringLiteral("：听起来不像这个词，可能读错了或漏读了（先听示范，再慢慢读一遍）");
        }
    }
    return hints;
}

} // namespace recognition
