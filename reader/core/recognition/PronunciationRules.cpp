/*
 * Reads the table of learner mistakes, applies each rule to a dictionary pronunciation to list the
 * wrong ways a word may be said, and turns phones and a chosen variant into IPA and a hint.
 * ErrorVariants records each variant's rule index and changed phone position. VariantTip uses that
 * index and position to find the rule's tip and the phone's sound, so it must be given the same
 * rules list the variants were made from.
 */
#include "PronunciationRules.h"

#include <QFile>
#include <QHash>

namespace recognition {

bool IsVowelPhone(const QString& phone) {
    static const QStringList vowels =
        QStringLiteral("AA AE AH AO AW AY EH ER EY IH IY OW OY UH UW").split(u' ');
    return vowels.contains(phone);
}

// Lines are split on tabs; a line is skipped if it has fewer than four fields, an unknown kind or
// an empty FROM.
QList<PronunciationRule> ParsePronunciationRules(const QString& table) {
    QList<PronunciationRule> rules;
    for (const QString& line : table.split(u'\n')) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 4)
            continue;
        PronunciationRule rule;
        const QString kind = fields[0].trimmed();
        if (kind == QLatin1String("sub"))
            rule.kind = PronunciationRule::Substitute;
        else if (kind == QLatin1String("final"))
            rule.kind = PronunciationRule::DropFinal;
        else
            continue;
        rule.from = fields[1].trimmed().toUpper();
        rule.to = fields[2].trimmed().toUpper();
        // A substitute with no TO is dropped below, while a final rule keeps the empty TO.
        if (rule.to == QLatin1String("-"))
            rule.to.clear();
        // The weight is optional; a hint is never a number.
        bool weighted = false;
        // A numeric fourth field is the weight and the tip starts at the fifth: "sub TH S 1e-6
        // tip" weighs 1e-6, while "sub TH S tip" keeps kDefaultRuleWeight.
        const double weight = fields[3].trimmed().toDouble(&weighted);
        if (weighted) {
            // The negated range test also skips a weight that reads as NaN.
            if (fields.size() < 5 || !(weight >= 1e-30 && weight <= 1))
                continue;
            rule.weight = weight;
        }
        // Joining the remaining fields keeps any tabs inside the tip.
        rule.tip = fields.mid(weighted ? 4 : 3).join(u'\t').trimmed();
        if (rule.from.isEmpty() || (rule.kind == PronunciationRule::Substitute && rule.to.isEmpty()))
            continue;
        rules.append(rule);
    }
    return rules;
}

const QList<PronunciationRule>& DefaultPronunciationRules() {
    static const QList<PronunciationRule> rules = [] {
        QFile file(QStringLiteral(":/recognition/pronunciation-rules.tsv"));
        // If the resource cannot be opened, readAll yields nothing and the list is empty.
        file.open(QIODevice::ReadOnly);
        return ParsePronunciationRules(QString::fromUtf8(file.readAll()));
    }();
    return rules;
}

QList<PronunciationVariant> ErrorVariants(const QStringList& pronunciation, const QList<QStringList>& own,
                                          const QList<PronunciationRule>& rules) {
    QList<PronunciationVariant> variants;
    // The first rule to make a given phone sequence is the one recorded.
    const auto keep = [&](QStringList phones, qsizetype rule, qsizetype position) {
        if (phones.isEmpty() || own.contains(phones) ||
            std::any_of(variants.begin(), variants.end(), [&](const auto& v) { return v.phones == phones; }))
            return;
        variants.append({std::move(phones), rule, position});
    };
    // The consonants that end the word; only a cluster of two or more loses one.
    qsizetype clusterStart = pronunciation.size();
    // Walks back over the trailing non-vowels: "T EH K S T" gives clusterStart 2, a cluster of K S
    // T.
    while (clusterStart > 0 && !IsVowelPhone(pronunciation[clusterStart - 1]))
        --clusterStart;
    // clusterStart > 0 leaves out a word with no vowel at all.
    const bool cluster = pronunciation.size() - clusterStart >= 2 && clusterStart > 0;
    for (qsizetype r = 0; r < rules.size(); ++r) {
        const PronunciationRule& rule = rules[r];
        for (qsizetype i = 0; i < pronunciation.size(); ++i) {
            const QString& phone = pronunciation[i];
            if (rule.kind == PronunciationRule::Substitute) {
                if (phone != rule.from)
                    continue;
                QStringList phones = pronunciation;
                phones[i] = rule.to;
                keep(std::move(phones), r, i);
            } else if (cluster && i > clusterStart &&
                       (rule.from == QLatin1String("*") || phone == rule.from)) {
                // Only a cluster phone after its first can be dropped: for K S T that is S or T,
                // never K.
                QStringList phones = pronunciation;
                phones.removeAt(i);
                keep(std::move(phones), r, i);
            }
        }
    }
    return variants;
}

QString IpaOfPhones(const QStringList& phones) {
    static const QHash<QString, QString> ipa = [] {
        QHash<QString, QString> table;
        const QStringList pairs =
            QStringLiteral("AA ɑ AE æ AH ʌ AO ɔ AW aʊ AY aɪ B b CH tʃ D d DH ð EH ɛ ER ɝ EY eɪ F f G ɡ HH h "
                           "IH ɪ IY i JH dʒ K k L l M m N n NG ŋ OW oʊ OY ɔɪ P p R ɹ S s SH ʃ T t TH θ "
                           "UH ʊ UW u V v W w Y j Z z ZH ʒ")
                .split(u' ');
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            table.insert(pairs[i], pairs[i + 1]);
        return table;
    }();
    QString out;
    for (const QString& phone : phones)
        out += ipa.value(phone, phone.toLower());
    return out;
}

QString VariantTip(const QString& word, const QStringList& pronunciation, const PronunciationVariant& variant,
                   const QList<PronunciationRule>& rules) {
    // For a drop rule, position is the phone that was left out, so the tip names the missing
    // sound.
    const QString sound = IpaOfPhones({pronunciation.value(variant.position)});
    QString tip = rules.value(variant.rule).tip;
    tip.replace(QLatin1String("{sound}"), QStringLiteral("/%1/").arg(sound));
    return word + u'：' + tip;
}

} // namespace recognition
