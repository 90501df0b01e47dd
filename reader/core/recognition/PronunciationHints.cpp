#include "PronunciationHints.h"

#include "Pronunciation.h"
#include "SpeechRecognizer.h"
#include "core/words/WordTokens.h"

#include <QHash>

namespace recognition {

namespace {

// Every pronunciation the dictionary has for a word: "word", "word(2)", ...
QList<QStringList> OwnPronunciations(SpeechRecognizer& recognizer, const QString& word) {
    QList<QStringList> own;
    for (int n = 1; n < 10; ++n) {
        const QString entry = n == 1 ? word : QStringLiteral("%1(%2)").arg(word).arg(n);
        const QString phones = recognizer.phones(entry);
        if (phones.isEmpty())
            break;
        own.append(phones.split(u' ', Qt::SkipEmptyParts));
    }
    return own;
}

// A word of the grammar with the wrong ways of saying it that the dictionary now holds.
struct GrammarWord {
    qsizetype hint = 0; // which entry of the hints it is
    QString word;
    QStringList pronunciation;
    QHash<QString, PronunciationVariant> variants; // by dictionary entry
};

} // namespace

std::optional<QList<WordHint>> HearWords(SpeechRecognizer& recognizer, QStringView text, qsizetype start,
                                         qsizetype length, std::span<const std::int16_t> samples,
                                         const QList<PronunciationRule>& rules, double variantWeight) {
    const QStringView sentence = text.mid(start, length);
    QList<WordHint> hints;
    std::vector<GrammarWord> said;
    for (const WordToken& token : TokenizeWords(sentence)) {
        hints.append({start + token.start, token.length});
        const QString word = DictionaryWord(token.in(sentence).toString());
        if (word.isEmpty() || !recognizer.learn(word))
            continue;
        GrammarWord g{hints.size() - 1, word, {}, {}};
        const QList<QStringList> own = OwnPronunciations(recognizer, word);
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

    QByteArray jsgf = "#JSGF V1.0;\ngrammar hints;\npublic <hints> =";
    for (size_t i = 0; i < said.size(); ++i)
        jsgf += " <w" + QByteArray::number(qulonglong(i)) + '>';
    jsgf += " ;\n";
    const QByteArray weight = '/' + QByteArray::number(variantWeight, 'f', 15) + '/';
    for (size_t i = 0; i < said.size(); ++i) {
        jsgf += "<w" + QByteArray::number(qulonglong(i)) + "> = /1/ " + said[i].word.toUtf8();
        for (auto it = said[i].variants.cbegin(); it != said[i].variants.cend(); ++it)
            jsgf += " | " + weight + ' ' + it.key().toUtf8();
        jsgf += " ;\n";
    }

    // The whole take is there, so the mean is taken over all of it: the live mean, still far off
    // at the start, flagged more first words wrongly. The live mean when that finds no path.
    std::optional<std::vector<Segment>> segments;
    for (const MeanNormalisation mean : {MeanNormalisation::Batch, MeanNormalisation::Live}) {
        segments = recognizer.decode(samples, jsgf, mean);
        if (segments) {
            std::erase_if(*segments, [](const Segment& s) { return s.filler; });
            if (segments->size() == said.size())
                break;
        }
        segments.reset();
    }
    if (!segments)
        return std::nullopt;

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
        } else {
            hint.heard = IpaOfPhones(recognizer.phones(s.entry).split(u' ', Qt::SkipEmptyParts));
        }
    }
    return hints;
}

} // namespace recognition
