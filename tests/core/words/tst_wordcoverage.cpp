#include "core/words/WordForms.h"
#include "core/words/WordTokens.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString readUtf8(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString listed(QHash<QString, int> counts) {
    QList<std::pair<QString, int>> list(counts.keyValueBegin(), counts.keyValueEnd());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    QStringList shown;
    for (const auto& [word, count] : list)
        shown << u"%1 (%2)"_s.arg(word).arg(count);
    return shown.join(u", "_s);
}

} // namespace

// The shipped word list against the sample library: nearly every word a learner meets there has an
// entry once its form is traced back to the dictionary form. Names are counted apart: a word without
// an entry that the library only ever writes with a capital (Marie, Beijing, a speaker's letter B).
class WordCoverageTest : public QObject {
    Q_OBJECT
private slots:
    void sampleLibraryIsCovered() {
        const QString source = qEnvironmentVariable("VERBALOOM_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QSet<QString> headwords;
        const QStringList lines = readUtf8(source + u"/data/words.tsv"_s).split(u'\n');
        for (qsizetype i = 1; i < lines.size(); ++i) // the first line is the header
            if (!lines.at(i).isEmpty())
                headwords.insert(lines.at(i).section(u'\t', 0, 0).toLower());
        QVERIFY(headwords.size() > 1000);
        const auto known = [&](const QString& form) { return headwords.contains(form); };

        const QDir articles(source + u"/content/articles"_s);
        qsizetype tokens = 0, covered = 0, files = 0;
        QHash<QString, int> misses;
        QSet<QString> writtenLower;
        for (const QString& name : articles.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString text = readUtf8(articles.filePath(name + u"/left.txt"_s));
            files += !text.isEmpty();
            for (const WordToken& token : TokenizeWords(text)) {
                const QString word = token.in(text).toString();
                ++tokens;
                if (word.front().isLower())
                    writtenLower.insert(word.toLower());
                if (HasDictionaryForm(word, known))
                    ++covered;
                else
                    ++misses[word.toLower()];
            }
        }
        QVERIFY(files > 0 && tokens > 0);
        QHash<QString, int> names, words;
        for (auto it = misses.cbegin(); it != misses.cend(); ++it)
            (writtenLower.contains(it.key()) ? words : names).insert(it.key(), it.value());
        qsizetype nameTokens = 0;
        for (const int count : names)
            nameTokens += count;
        const double all = 100.0 * static_cast<double>(covered) / static_cast<double>(tokens);
        const double besideNames =
            100.0 * static_cast<double>(covered) / static_cast<double>(tokens - nameTokens);
        qInfo().noquote()
            << u"%1 articles, %2 word tokens, %3 of them names: %4 % of the other tokens have an "
               u"entry (%5 % counting names as misses)"_s.arg(files)
                   .arg(tokens)
                   .arg(nameTokens)
                   .arg(besideNames, 0, 'f', 2)
                   .arg(all, 0, 'f', 2);
        qInfo().noquote() << u"misses: "_s + listed(words);
        qInfo().noquote() << u"names: "_s + listed(names);
        QVERIFY2(besideNames >= 99.0, qPrintable(u"only %1 % covered"_s.arg(besideNames, 0, 'f', 2)));
        // Well-known places and people have entries too, so names count against the share as well.
        QVERIFY2(all >= 99.0, qPrintable(u"only %1 % of all tokens covered"_s.arg(all, 0, 'f', 2)));
    }
};

QTEST_GUILESS_MAIN(WordCoverageTest)
#include "tst_wordcoverage.moc"
