/*
 * Tests WordGlossary against SQLite files laid out like the dictionary. initTestCase writes a
 * shared five-word file once, and the look-up tests only read it. Each error test builds its own
 * file under the TestEnvironment, named after the test or data row. runSql opens a named
 * connection, runs its statements, and then removes the connection so the name can be reused. The
 * checks cover letter case and inflected forms, plain matching of quotes and wildcards with the
 * file left byte-for-byte unchanged, and messages that name the problem and the path for missing,
 * foreign, damaged or locked files.
 */
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include "core/UserError.h"
#include "core/words/WordGlossary.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs statements on a database file of the dictionary's layout; the connection is gone afterwards.
void runSql(const QString& path, const QStringList& statements) {
    {
        // The connection gets a fixed name so it can be removed afterwards. The enclosing braces
        // destroy db and q first, because Qt's removeDatabase expects no QSqlDatabase or QSqlQuery
        // objects to still use the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fixture"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements)
            QVERIFY2(q.exec(statement), qPrintable(q.lastError().text() + u" in "_s + statement));
    }
    QSqlDatabase::removeDatabase(u"fixture"_s);
}

// The head word column uses NOCASE, so SQLite compares it without regard to ASCII letter case. The
// phonetic and explanation columns default to empty text, so inserts may leave them out.
const QString kCreate =
    u"CREATE TABLE 英语单词 (单词 TEXT NOT NULL COLLATE NOCASE, 音标 TEXT NOT NULL DEFAULT '', "
    u"解释 TEXT NOT NULL DEFAULT '')"_s;

} // namespace

class WordGlossaryTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Set once in initTestCase and only read by later tests; metacharactersChangeNothing checks
    // that its bytes stay unchanged.
    QString dict;

private slots:
    void initTestCase() {
        dict = env.path(u"dict.mdb"_s);
        // Five rows, a count that metacharactersChangeNothing relies on. The study row's
        // explanation is stored with a literal backslash and n, because SQLite string literals
        // have no escapes. 'don''t' is the SQL way to store an apostrophe.
        runSql(dict, {kCreate, u"INSERT INTO 英语单词 VALUES ('go', '/ɡəʊ/', 'v. 去；走')"_s,
                      u"INSERT INTO 英语单词 VALUES ('child', '/tʃaɪld/', 'n. 孩子')"_s,
                      u"INSERT INTO 英语单词 VALUES ('study', '/ˈstʌdi/', 'v. 学习\\nn. 研究')"_s,
                      u"INSERT INTO 英语单词 VALUES ('don''t', '/dəʊnt/', '不要')"_s,
                      u"INSERT INTO 英语单词 VALUES ('100%', '', '百分之百')"_s});
    }

    void lookUp_data() {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QString>("word"); // empty: no entry
        // The last three rows would match 'go' or '100%' if the text reached a LIKE pattern or the
        // SQL itself unescaped; they must find nothing.
        QTest::newRow("exact") << u"go"_s << u"go"_s;
        QTest::newRow("capital at a sentence start") << u"Go"_s << u"go"_s;
        QTest::newRow("irregular") << u"went"_s << u"go"_s;
        QTest::newRow("irregular plural") << u"children"_s << u"child"_s;
        QTest::newRow("regular ending") << u"studied"_s << u"study"_s;
        QTest::newRow("contraction entry") << u"don't"_s << u"don't"_s;
        QTest::newRow("unknown") << u"zorbl"_s << QString();
        QTest::newRow("quote") << u"'; DROP TABLE 英语单词; --"_s << QString();
        QTest::newRow("wildcards stay plain") << u"g%"_s << QString();
        QTest::newRow("underscore") << u"g_"_s << QString();
    }
    void lookUp() {
        QFETCH(QString, surface);
        QFETCH(QString, word);
        WordGlossary glossary(dict);
        const auto entry = glossary.lookUp(surface);
        // A look-up that finds nothing yields an empty word, which matches the rows whose expected
        // word is empty.
        QCOMPARE(entry ? entry->word : QString(), word);
        // Only the study row checks the explanation: ExplanationText must turn the stored
        // backslash-n into a real line break.
        if (word == u"study"_s)
            QCOMPARE(ExplanationText(entry->explanation), u"v. 学习\nn. 研究"_s);
    }

    void metacharactersChangeNothing() {
        const QByteArray before = readAll(dict);
        {
            WordGlossary glossary(dict);
            for (const QString& word : {u"x' OR '1'='1"_s, u"\"; DELETE FROM 英语单词; --"_s, u"a\\0b"_s})
                QVERIFY(!glossary.entry(word));
            // All five head words are still there, so none of the strings deleted anything.
            QCOMPARE(glossary.headwords().size(), 5);
        }
        QCOMPARE(readAll(dict), before);
    }

    void overlongWord() {
        WordGlossary glossary(dict);
        // The error for the overlong word must mention its length, 10000.
        const QString message = messageOf([&] { glossary.lookUp(QString(10000, u'a')); });
        QVERIFY2(message.contains(u"10000"_s), qPrintable(message));
        QVERIFY(glossary.lookUp(u"went"_s)); // still usable afterwards
    }

    void badFiles_data() {
        // Rows with neither content nor sql leave no file at all; a sql row creates a real SQLite
        // database of some other layout.
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << QStringList() << u"找不到词典文件"_s;
        QTest::newRow("not a database") << "Standard Jet DB\0\0\0garbage garbage"_ba << QStringList()
                                        << u"这不是词典文件，或文件已损坏"_s;
        QTest::newRow("another program's database")
            << QByteArray() << QStringList{u"CREATE TABLE notes (text TEXT)"_s}
            << u"这不是词典文件（没有单词表）"_s;
        QTest::newRow("table without the columns")
            << QByteArray() << QStringList{u"CREATE TABLE 英语单词 (word TEXT)"_s}
            << u"缺少单词、音标或解释"_s;
    }
    void badFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, sql);
        QFETCH(QString, message);
        // Each row gets its own file, named after its data tag.
        const QString path = env.path(QString::fromUtf8(QTest::currentDataTag()) + u".mdb"_s);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        if (!sql.isEmpty())
            runSql(path, sql);
        const QByteArray before = readAll(path);
        const QString text = messageOf([&] { WordGlossary glossary(path); });
        // The message must name both the problem and the path in native separators.
        QVERIFY2(text.contains(message) && text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        QCOMPARE(readAll(path), before);
        // Opening must never create a file: the path exists only if the row wrote one.
        QCOMPARE(QFileInfo::exists(path), !content.isEmpty() || !sql.isEmpty()); // never created
    }

    void damagedPages() {
        // A valid header over pages of noise: the engine notices when it reads them.
        const QString path = env.path(u"damaged.mdb"_s);
        runSql(path, {kCreate, u"INSERT INTO 英语单词 VALUES ('go', '', '')"_s});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // SQLite's header is the first 100 bytes, so it stays valid while every later byte is
        // overwritten; for example, i = 100 gives 3100, stored as 28 after truncation to char.
        for (qsizetype i = 100; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 31);
        file.seek(0);
        file.write(bytes);
        file.close();
        // The lookUp runs inside the same lambda, so the damage may be reported either on opening
        // or on the first read.
        const QString text = messageOf([&] {
            WordGlossary glossary(path);
            glossary.lookUp(u"go"_s);
        });
        QVERIFY2(text.contains(u"损坏"_s), qPrintable(text));
    }

    void lockedFile() {
        const QString path = env.path(u"locked.mdb"_s);
        runSql(path, {kCreate});
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"locker"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Exclusive locking mode with an open exclusive transaction keeps the file locked until
        // COMMIT, so the glossary's open fails.
        QVERIFY(q.exec(u"PRAGMA locking_mode = EXCLUSIVE"_s));
        QVERIFY(q.exec(u"BEGIN EXCLUSIVE"_s));
        const QString text = messageOf([&] { WordGlossary glossary(path); });
        QVERIFY2(text.contains(u"占用"_s), qPrintable(text));
        // The query and handle are released before removeDatabase, which follows the same Qt rule
        // as runSql.
        q.exec(u"COMMIT"_s);
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"locker"_s);
    }

    void foundAsGlossaFindsIt() {
        // In the current folder first, else beside the program.
        const QString beside = env.path(u"dict.mdb"_s);
        // Before a dict.mdb exists in the root folder, locate must resolve to the test's own
        // dict.mdb. Once one is created in the current folder, that copy wins.
        QDir::setCurrent(env.root());
        QCOMPARE(QFileInfo(WordGlossary::locate()).absoluteFilePath(), QFileInfo(beside).absoluteFilePath());
        runSql(env.root() + u"/dict.mdb"_s, {kCreate});
        QCOMPARE(QFileInfo(WordGlossary::locate()).absoluteFilePath(),
                 QFileInfo(env.root() + u"/dict.mdb"_s).absoluteFilePath());
    }
};

QTEST_GUILESS_MAIN(WordGlossaryTest)
#include "tst_wordglossary.moc"
