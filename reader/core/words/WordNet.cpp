/*
 * Reads WordNet's index, data and exception files straight from a folder to find one English
 * definition for a lemma. definition() builds a lower-case key with underscores and
 * binary-searches each of the four index files, each read on first use and kept in parts_. It
 * picks the part of speech whose index line has the largest tagged-sense count, then seeks that
 * part's data file to its first synset offset and splits the gloss. A file that cannot be read
 * gives empty bytes, so lookups find nothing. The exception table is built once, from the default
 * folder, on the first call to WordNetBaseForms.
 */
#include "WordNet.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

// Both arrays are indexed by part number 0 to 3, matching parts_ and the file suffixes.
constexpr std::array<const char*, 4> kPartNames = {"noun", "verb", "adj", "adv"};
constexpr std::array<const char*, 4> kPartLabels = {"n.", "v.", "adj.", "adv."};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using ExceptionTable = QHash<QString, QStringList>;

ExceptionTable readExceptions(const QString& folder) {
    ExceptionTable table;
    for (const char* part : kPartNames) {
        const QByteArray bytes = readFile(folder + u'/' + QLatin1String(part) + QStringLiteral(".exc"));
        for (const QByteArray& line : bytes.split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() < 2)
                continue;
            // A form listed in more than one file merges into one entry, keeping bases in
            // first-seen order without duplicates.
            QStringList& bases = table[QString::fromLatin1(words[0]).replace(u'_', u' ')];
            for (qsizetype i = 1; i < words.size(); ++i) {
                const QString base = QString::fromLatin1(words[i]).replace(u'_', u' ');
                if (!bases.contains(base))
                    bases.append(base);
            }
        }
    }
    return table;
}

// The gloss of a data line: "definition; "example"; "another"".
std::pair<QString, QString> splitGloss(const QString& gloss) {
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    const qsizetype firstQuote = gloss.indexOf(u'"');
    // For the gloss `to go; "she went"`, the text before the first quote trimmed is "to go;",
    // chopping gives "to go", and the first quoted stretch gives the example "she went".
    QString definition = (firstQuote < 0 ? gloss : gloss.left(firstQuote)).trimmed();
    while (definition.endsWith(u';') || definition.endsWith(u':'))
        definition.chop(1);
    const QRegularExpressionMatch example = quoted.match(gloss);
    return {definition.trimmed(), example.hasMatch() ? example.captured(1).trimmed() : QString()};
}

} // namespace

QString EnglishDefinition::text() const {
    QString out = partOfSpeech + u' ' + definition;
    if (!example.isEmpty())
        out += QStringLiteral("（例：“%1”）").arg(example);
    return out;
}

WordNet::WordNet(QString folder) : folder_(std::move(folder)) {}

QString WordNet::DefaultFolder() {
    const QString given = qEnvironmentVariable("VERBALOOM_WORDNET");
    return given.isEmpty() ? QStringLiteral("/usr/share/wordnet") : given;
}

QByteArray WordNet::indexLine(int part, const QByteArray& key) const {
    Part& p = parts_[size_t(part)];
    if (!p.loaded) {
        p.index = readFile(folder_ + QStringLiteral("/index.") + QLatin1String(kPartNames[size_t(part)]));
        p.loaded = true;
    }
    const QByteArray& index = p.index;
    // Binary search over the sorted lines; the licence at the top starts with spaces, before any word.
    qsizetype low = 0, high = index.size();
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        // Each probe moves back from middle to the start of its line; when middle is 0 or no
        // newline comes before it, the line starts at 0.
        qsizetype start = index.lastIndexOf('\n', middle > 0 ? middle - 1 : 0);
        start = start < 0 || middle == 0 ? 0 : start + 1;
        qsizetype end = index.indexOf('\n', start);
        if (end < 0)
            end = index.size();
        const QByteArrayView line(index.constData() + start, end - start);
        const qsizetype space = line.indexOf(' ');
        const QByteArrayView word = space < 0 ? line : line.first(space);
        // Licence lines begin with a space and count as less than any key, so they push the search
        // forward.
        const int order = line.startsWith(' ') ? -1 : word.compare(key);
        if (order == 0)
            return line.toByteArray();
        if (order < 0)
            low = end + 1;
        else
            high = start;
    }
    return {};
}

std::optional<EnglishDefinition> WordNet::definition(QStringView lemma) const {
    const QByteArray key = lemma.toString().toLower().replace(u' ', u'_').toUtf8();
    if (key.isEmpty() || key.contains('\n'))
        return std::nullopt;
    int bestPart = -1;
    long bestTagged = -1;
    QByteArray bestOffset;
    for (int part = 0; part < 4; ++part) {
        // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...
        const QList<QByteArray> fields = indexLine(part, key).split(' ');
        if (fields.size() < 6)
            continue;
        bool ok = false;
        const int pointers = fields[3].toInt(&ok);
        // After the four fixed fields come p_cnt pointer symbols, then sense_cnt, then
        // tagsense_cnt; with p_cnt 2, tagsense_cnt is field 7 and the first synset offset field 8.
        const qsizetype tagged = 4 + pointers + 1;
        if (!ok || tagged + 1 >= fields.size())
            continue;
        const long count = fields[tagged].toLong();
        // Strictly greater keeps the earlier part (noun, verb, adj, adv in that order) when counts
        // tie.
        if (count > bestTagged) {
            bestTagged = count;
            bestPart = part;
            bestOffset = fields[tagged + 1];
        }
    }
    if (bestPart < 0)
        return std::nullopt;
    QFile data(folder_ + QStringLiteral("/data.") + QLatin1String(kPartNames[size_t(bestPart)]));
    bool ok = false;
    const qint64 offset = bestOffset.toLongLong(&ok);
    if (!ok || !data.open(QIODevice::ReadOnly) || !data.seek(offset))
        return std::nullopt;
    const QString line = QString::fromUtf8(data.readLine(64 * 1024));
    const qsizetype bar = line.indexOf(QStringLiteral(" | "));
    if (bar < 0)
        return std::nullopt;
    const auto [definition, example] = splitGloss(line.mid(bar + 3).trimmed());
    if (definition.isEmpty())
        return std::nullopt;
    return EnglishDefinition{QLatin1String(kPartLabels[size_t(bestPart)]), definition, example};
}

QStringList WordNetBaseForms(QStringView form) {
    static const ExceptionTable table = readExceptions(WordNet::DefaultFolder());
    return table.value(form.toString());
}
