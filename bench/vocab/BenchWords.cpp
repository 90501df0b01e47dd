/*
 * Builds the test data for the vocabulary benchmarks: an SQLite word table and a long English-like
 * text, each drawn from a fixed-seed generator so every run gets the same data.
 * GenerateWordDatabase creates the table and its index, then fills it in one transaction under a
 * named connection that it removes when done. GenerateWordText draws most of its words from the
 * same common-word list that heads the table, so many look-ups hit, and mixes in inflected forms
 * and generated words that are mostly not on that list.
 */
#include "BenchWords.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdint>

namespace {

// Linear congruential generator with a fixed start state; next() returns the state's top 31 bits,
// and below(n) needs n > 0 and gives 0 to n-1.
struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// Real words the probes and the text use, so look-ups find entries among the generated ones.
const QStringList kWords =
    QString::fromLatin1("the a of and to in is was he she it they we you that this with for on at by from "
                        "go child mouse good study stop make take see run big happy teacher book city "
                        "walk talk write read home water house day time year people way man woman world")
        .split(QLatin1Char(' '));

QString randomWord(Random& random) {
    QString word;
    // below(8) gives 0 to 7, so words are 3 to 10 letters long.
    const int length = 3 + random.below(8);
    for (int c = 0; c < length; ++c)
        word += QLatin1Char(static_cast<char>('a' + random.below(26)));
    return word;
}

// The dictionary's own layout: a case-blind word column with its index.
} // namespace

void GenerateWordDatabase(const QString& path, int count) {
    {
        // The connection lives in the inner block so it is destroyed before removeDatabase, which
        // needs no QSqlDatabase object still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot create %s", qPrintable(path));
        QSqlQuery q(db);
        // Journal and sync are off for speed; a crash while filling leaves an unusable file.
        q.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        q.exec(QStringLiteral(
            "CREATE TABLE 英语单词 (单词 TEXT NOT NULL COLLATE NOCASE, 音标 TEXT NOT NULL DEFAULT '', "
            "解释 TEXT NOT NULL DEFAULT '')"));
        q.exec(QStringLiteral("CREATE INDEX 英语单词_单词 ON 英语单词 (单词 COLLATE NOCASE)"));
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO 英语单词 VALUES (?, ?, ?)"));
        Random random;
        for (int i = 0; i < count; ++i) {
            // The list words come first, in order; with count below the list's size only that many
            // are written. Generated words may repeat, since the table has no unique rule.
            const QString word = i < kWords.size() ? kWords.at(i) : randomWord(random);
            q.addBindValue(word);
            q.addBindValue(QStringLiteral("/") + word + QStringLiteral("/"));
            q.addBindValue(QStringLiteral("n. 词义；解释 (%1)").arg(i));
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        db.commit();
        // ANALYZE gathers statistics the query planner uses for the index.
        q.exec(QStringLiteral("ANALYZE"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gen"));
}

// About 1 MB of text: known words and their inflections, unknown words and punctuation.
QString GenerateWordText(qsizetype size) {
    const QStringList forms =
        QString::fromLatin1("went children mice better studied stopped running bigger "
                            "happiest teachers cities walked don't she's Tom's well-known")
            .split(QLatin1Char(' '));
    Random random;
    QString text;
    text.reserve(size + 64);
    // Stops after the first word that reaches size, so it overshoots by at most one word and its
    // separator, which the 64 reserved characters cover; size 0 gives an empty string.
    while (text.size() < size) {
        // Picks 0 to 5 (six in ten) give a common word, 6 to 8 an inflected form, 9 a generated
        // word.
        const int pick = random.below(10);
        QString word = pick < 6   ? kWords.at(random.below(static_cast<int>(kWords.size())))
                       : pick < 9 ? forms.at(random.below(static_cast<int>(forms.size())))
                                  : randomWord(random);
        text += word;
        // Sentences of about twelve words, paragraphs of about eight sentences.
        const bool sentenceEnd = random.below(12) == 0;
        // One word in twelve ends a sentence, and one such end in eight also ends the line.
        text += !sentenceEnd           ? QStringLiteral(" ")
                : random.below(8) == 0 ? QStringLiteral(".\n")
                                       : QStringLiteral(". ");
    }
    return text;
}
