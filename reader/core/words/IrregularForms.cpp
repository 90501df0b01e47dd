#include "IrregularForms.h"

#include "WordNet.h"

#include <QHash>

namespace {

// Forms WordNet's exception lists lack that learners meet: pronouns, modals and a few others.
// Each row: the dictionary form, then its irregular forms. A form may belong to several rows, and
// the rows' order decides which base comes first.
constexpr const char* kTable[] = {
    // verbs and modals WordNet does not list
    "be being",
    "have having",
    "do does",
    "fly flies",
    "say says",
    "strike stricken",
    "can could",
    "shall should",
    "will would",
    // nouns
    "woman women",
    "person people",
    "die dice",
    "bacterium bacteria",
    // pronouns and determiners
    "i me my mine myself",
    "you your yours yourself yourselves",
    "he him his himself",
    "she her hers herself",
    "it its itself",
    "we us our ours ourselves",
    "they them their theirs themselves",
    "this these",
    "that those",
    // comparatives and superlatives
    "badly worse worst",
    "ill worse worst",
    "far farthest furthest",
    "little less least",
    "many more most",
    "much more most",
    "old elder eldest",
};

using Table = QHash<QString, QStringList>;

Table buildTable() {
    Table table;
    for (const char* row : kTable) {
        const QStringList words = QString::fromLatin1(row).split(QLatin1Char(' '));
        for (qsizetype i = 1; i < words.size(); ++i)
            table[words.at(i)].append(words.first());
    }
    return table;
}

} // namespace

QStringList IrregularBaseForms(QStringView form) {
    static const Table table = buildTable();
    QStringList bases = table.value(form.toString());
    for (const QString& base : WordNetBaseForms(form))
        if (!bases.contains(base))
            bases.append(base);
    return bases;
}
