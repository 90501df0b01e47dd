/*
 * Exercises Notebook, an SQLite-backed word store, through real files created by the test
 * environment. The first tests fill a notebook with fill() and check ordering, search, removal and
 * both export formats. The later tests cover files the notebook must not use normally. A damaged
 * file is moved aside and replaced by a working notebook. A newer schema opens read-only, and
 * foreign databases and locked files are refused and left as they are. A read-only file stays
 * unchanged. Failures are checked through the messages messageOf captures, and readAll compares
 * file bytes before and after each call.
 */
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include "core/UserError.h"
#include "core/words/Notebook.h"
#include "core/words/NotebookExport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds an entry with id 0, the fixed phonetic '/x/' and a definition made of a fixed Chinese
// prefix plus the word, so searches can hit the definition column; added is parsed from ISO text.
NotebookEntry entry(const QString& word, const QString& form, const QString& sentence, const QString& title,
                    const QString& added) {
    return {0,
            word,
            form,
            u"/x/"_s,
            u"解释"_s + word,
            sentence,
            title,
            QDateTime::fromString(added, Qt::ISODate)};
}

// Keeps the words in the order the notebook returned them, so list comparisons check ordering too.
QStringList wordsOf(const QList<NotebookEntry>& entries) {
    QStringList words;
    for (const NotebookEntry& e : entries)
        words << e.word;
    return words;
}

// Adds three entries whose insertion order, word order, added order and title order all differ, so
// each sort below yields a distinct sequence.
void fill(Notebook& book) {
    QVERIFY(book.add(entry(u"go"_s, u"went"_s, u"He went home."_s, u"Rain"_s, u"2026-01-03T10:00:00"_s)));
    QVERIFY(book.add(
        entry(u"apple"_s, u"apples"_s, u"Apples, \"red\" ones."_s, u"Market"_s, u"2026-01-01T10:00:00"_s)));
    QVERIFY(book.add(
        entry(u"child"_s, u"children"_s, u"Children play."_s, u"Family"_s, u"2026-01-02T10:00:00"_s)));
}

// Runs statements on an SQLite file of the test's own making, as another program would.
void makeDatabase(const QString& path, const QStringList& statements) {
    {
        // The inner scope ends the connection and query before removeDatabase, which expects no
        // QSqlDatabase copy for 'maker' to be alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"maker"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements)
            QVERIFY2(q.exec(statement), qPrintable(statement + u": "_s + q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(u"maker"_s);
}

// Copies moved aside sit next to the original as '<name>.damaged-*'; an empty list means nothing
// was moved.
QStringList asideOf(const QString& path) {
    return QFileInfo(path).dir().entryList({QFileInfo(path).fileName() + u".damaged-*"_s});
}

// The statement is left without its closing parenthesis so rows can append extra columns or just
// ')'. The word column is unique without regard to case.
const QString kWordsTable = u"CREATE TABLE words (id INTEGER PRIMARY KEY, word TEXT NOT NULL UNIQUE COLLATE "
                            u"NOCASE, form TEXT, phonetic TEXT, chinese TEXT, sentence TEXT, title TEXT, "
                            u"added TEXT NOT NULL"_s;

} // namespace

class NotebookTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void inTheUsersDataFolder() {
        QCOMPARE(Notebook::defaultPath(), env.root() + u"/data/verbaloom/notebook.sqlite"_s);
        Notebook book;
        QVERIFY(QFileInfo::exists(Notebook::defaultPath()));
        QVERIFY(book.notice().isEmpty());
    }

    void addSortSearchDelete() {
        const QString path = env.path(u"book.sqlite"_s);
        {
            Notebook book(path);
            fill(book);
            // 'Go' collides with 'go' under the case-insensitive unique word, so add returns false
            // instead of throwing.
            QVERIFY(!book.add(entry(u"Go"_s, u"goes"_s, u"Other."_s, u"X"_s, u"2026-02-01T00:00:00"_s)));
        }
        Notebook book(path); // everything written survives reopening
        // The default order is by word.
        QCOMPARE(wordsOf(book.entries()), (QStringList{u"apple"_s, u"child"_s, u"go"_s}));
        // Newest added first gives go, child, apple.
        QCOMPARE(wordsOf(book.entries({}, NotebookOrder::Added, true)),
                 (QStringList{u"go"_s, u"child"_s, u"apple"_s}));
        QCOMPARE(wordsOf(book.entries({}, NotebookOrder::Word)),
                 (QStringList{u"apple"_s, u"child"_s, u"go"_s}));
        // Ordering by title goes Family, Market, Rain.
        QCOMPARE(wordsOf(book.entries({}, NotebookOrder::Title)),
                 (QStringList{u"child"_s, u"apple"_s, u"go"_s}));
        QCOMPARE(book.entries().first().sentence, u"Apples, \"red\" ones."_s);
        QCOMPARE(wordsOf(book.entries(u"HOME"_s)), QStringList{u"go"_s});      // in the sentence
        QCOMPARE(wordsOf(book.entries(u"解释ch"_s)), QStringList{u"child"_s}); // in the Chinese
        QCOMPARE(wordsOf(book.entries(u"market"_s)), QStringList{u"apple"_s}); // in the title
        // '%' is matched literally, not as a wildcard that would return every entry.
        QVERIFY(book.entries(u"%"_s).isEmpty());                               // no wildcard
        // The search text is not spliced into SQL: nothing matches, and the table still serves the
        // lines below.
        QVERIFY(book.entries(u"'; DROP TABLE words; --"_s).isEmpty());
        // remove takes a list of ids; this id comes from a search, not a fixed number.
        book.remove({book.entries(u"child"_s).first().id});
        QCOMPARE(book.words(), (QSet<QString>{u"apple"_s, u"go"_s}));
    }

    void exports() {
        Notebook book(env.path(u"export.sqlite"_s));
        fill(book);
        QVERIFY(book.add(
            {0, u"a&b"_s, u"here"_s, u""_s, u"n. 一\\nv. 二"_s, u"Tab\there <a&b>\nnext"_s, u"T"_s, {}}));
        const QString anki = QString::fromUtf8(AnkiText(book.entries({}, NotebookOrder::Word)));
        // The tab-separated text has two header lines and escapes HTML. It turns the stored
        // backslash-n and real line breaks into <br> and the tab into a space. It bolds the form
        // inside the sentence whatever its case, as 'Apples' for 'apples'. The final empty element
        // means the text ends with a newline.
        QCOMPARE(anki.split(u'\n'),
                 (QStringList{u"#separator:tab"_s, u"#html:true"_s,
                              u"a&amp;b\t\tn. 一<br>v. 二\tTab <b>here</b> &lt;a&amp;b&gt;<br>next"_s,
                              u"apple\t/x/\t解释apple\t<b>Apples</b>, &quot;red&quot; ones."_s,
                              u"child\t/x/\t解释child\t<b>Children</b> play."_s,
                              u"go\t/x/\t解释go\tHe <b>went</b> home."_s, u""_s}));
        // CSV uses CRLF line ends, omits the form column, quotes fields containing commas or
        // quotes, doubles inner quotes and writes added as ISO text.
        const QByteArray csv = CsvText(book.entries(u"apple"_s));
        QCOMPARE(
            csv,
            u"word,ipa,chinese,sentence,title,added\r\n"
            u"apple,/x/,解释apple,\"Apples, \"\"red\"\" ones.\",Market,2026-01-01T10:00:00\r\n"_s.toUtf8());
        // Line breaks and tabs stay inside the quoted fields.
        QVERIFY(CsvText(book.entries(u"a&b"_s))
                    .contains(u"\r\na&b,,\"n. 一\nv. 二\",\"Tab\there <a&b>\nnext\",T,"_s.toUtf8()));

        const QString file = env.path(u"words.txt"_s);
        WriteExportFile(file, AnkiText(book.entries()));
        // The file receives exactly the bytes passed in.
        QCOMPARE(readAll(file), AnkiText(book.entries()));
        // A missing folder makes the write fail with a message.
        const QString message = messageOf([&] { WriteExportFile(env.path(u"no/such/folder/x.csv"_s), "x"); });
        QVERIFY2(message.contains(u"无法写入文件"_s), qPrintable(message));
    }

    void damagedFileIsMovedAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not SQLite")
            << QByteArray("this is no notebook at all, just some text\n").repeated(100);
        // An empty value marks the row that builds a real notebook and corrupts it in the test
        // body.
        QTest::newRow("cut off") << QByteArray();
    }
    void damagedFileIsMovedAside() {
        QFETCH(QByteArray, content);
        const QString path = env.path(u"damaged-%1.sqlite"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
        if (content.isEmpty()) {
            {
                Notebook book(path);
                fill(book);
            }
            content = readAll(path);
            // The file is cut to half its length plus 7, then every third byte from 200 on is
            // overwritten. The first 200 bytes include SQLite's 100-byte header, so the file still
            // looks like a database and the damage shows only when it is read.
            content.truncate(content.size() / 2 + 7);
            for (qsizetype i = 200; i < content.size(); i += 3)
                content[i] = 'x';
        }
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Opening must not throw: the damaged file is moved aside and a fresh, empty notebook
        // takes its place.
        Notebook book(path);
        QVERIFY2(book.notice().contains(u"已损坏"_s), qPrintable(book.notice()));
        QVERIFY(book.entries().isEmpty());
        const QStringList aside =
            QDir(env.programFolder()).entryList({QFileInfo(path).fileName() + u".damaged-*"_s});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(env.path(aside.first())), content); // the old bytes are all still there
        QVERIFY(book.notice().contains(aside.first()));
        // The replacement notebook accepts new entries.
        QVERIFY(book.add(entry(u"new"_s, u"new"_s, u"New."_s, u"T"_s, u"2026-01-01T00:00:00"_s)));
    }

    // Only a word already there is "already in the notebook"; any other failed add is an error.
    void failedAddIsNoDuplicate() {
        const QString path = env.path(u"required.sqlite"_s);
        // The extra NOT NULL column without a default makes every insert fail on a constraint
        // other than the unique word.
        makeDatabase(path, {kWordsTable + u", source TEXT NOT NULL)"_s});
        Notebook book(path);
        const QString message = messageOf(
            [&] { book.add(entry(u"go"_s, u"went"_s, u"He went."_s, u"T"_s, u"2026-01-01T00:00:00"_s)); });
        // add must throw a write error instead of returning false as it does for a duplicate.
        QVERIFY2(message.contains(u"无法写入生词本"_s), qPrintable(message));
    }

    // Made by a newer version: readable, never changed, never moved aside.
    void newerNotebookIsOnlyRead() {
        const QString path = env.path(u"newer.sqlite"_s);
        {
            Notebook book(path);
            fill(book);
        }
        // Adds a column with a default, another table and user_version 7, which mark a schema
        // newer than the notebook's own.
        makeDatabase(path, {u"ALTER TABLE words ADD COLUMN level INTEGER NOT NULL DEFAULT 0"_s,
                            u"CREATE TABLE lists (id INTEGER PRIMARY KEY, name TEXT)"_s,
                            u"PRAGMA user_version = 7"_s});
        const QByteArray before = readAll(path);
        {
            Notebook book(path);
            // The file opens read-only with a notice, yet all three entries are readable.
            QVERIFY(book.isReadOnly());
            QVERIFY2(book.notice().contains(u"较新版本"_s), qPrintable(book.notice()));
            QCOMPARE(book.entries().size(), 3);
            // Changes are refused with the same newer-version text.
            QVERIFY(messageOf([&] { book.remove({1}); }).contains(u"较新版本"_s));
        }
        // Opening and closing changed no byte of the file.
        QCOMPARE(readAll(path), before);

        // One it cannot even read is refused, and stays where it is.
        makeDatabase(path, {u"ALTER TABLE words RENAME COLUMN phonetic TO ipa"_s});
        const QByteArray renamed = readAll(path);
        // Renaming phonetic leaves a schema the notebook cannot read, so the constructor itself
        // fails with the newer-version text.
        QVERIFY(messageOf([&] { Notebook book(path); }).contains(u"较新版本"_s));
        QCOMPARE(readAll(path), renamed);
        QVERIFY(asideOf(path).isEmpty());
    }

    // Another program's SQLite file is refused, and neither written nor moved.
    void foreignFileIsRefused_data() {
        QTest::addColumn<QStringList>("statements");
        // Each row is an SQLite file the notebook must not claim: unrelated tables, a words table
        // of another shape, the expected table beside an unknown one, or a different
        // application_id.
        QTest::newRow("other tables") << QStringList{u"CREATE TABLE customers (name TEXT)"_s,
                                                     u"INSERT INTO customers VALUES ('Ann')"_s};
        QTest::newRow("its own words table")
            << QStringList{u"CREATE TABLE words (word TEXT, rank INTEGER)"_s};
        QTest::newRow("our table beside others")
            << QStringList{kWordsTable + u")"_s, u"CREATE TABLE notes (text TEXT)"_s};
        QTest::newRow("another program's id")
            << QStringList{kWordsTable + u")"_s, u"PRAGMA application_id = 1234"_s};
    }
    void foreignFileIsRefused() {
        QFETCH(QStringList, statements);
        const QString path = env.path(u"foreign-%1.sqlite"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
        makeDatabase(path, statements);
        const QByteArray before = readAll(path);
        // Opening throws, the file keeps its bytes, and unlike a damaged file nothing is moved
        // aside.
        const QString message = messageOf([&] { Notebook book(path); });
        QVERIFY2(message.contains(u"不是生词本"_s), qPrintable(message));
        QCOMPARE(readAll(path), before);
        QVERIFY(asideOf(path).isEmpty());
    }

    void lockedFileIsLeftAlone() {
        const QString path = env.path(u"locked.sqlite"_s);
        {
            Notebook book(path);
            fill(book);
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"locker"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // A second connection holds an exclusive lock, so the notebook cannot even read the
            // file.
            QVERIFY(q.exec(u"BEGIN EXCLUSIVE"_s));
            const QString message = messageOf([&] { Notebook book(path); });
            // The failure is reported as an open error, not treated as damage.
            QVERIFY2(message.contains(u"无法打开生词本"_s), qPrintable(message));
            // Releases the lock before the connection closes.
            q.exec(u"ROLLBACK"_s);
        }
        // Called after the scope so that no connection object for 'locker' is still alive.
        QSqlDatabase::removeDatabase(u"locker"_s);
        QVERIFY(QDir(env.programFolder()).entryList({u"locked.sqlite.damaged-*"_s}).isEmpty());
        // Once the lock is gone, the original three entries are intact.
        QCOMPARE(Notebook(path).entries().size(), 3);
    }

    void readOnlyFile() {
        const QString path = env.path(u"readonly.sqlite"_s);
        {
            Notebook book(path);
            fill(book);
        }
        // Only owner and group may read the file, so it cannot be opened for writing.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QByteArray before = readAll(path);
        {
            Notebook book(path);
            QVERIFY(book.isReadOnly());
            QVERIFY2(book.notice().contains(u"只读"_s), qPrintable(book.notice()));
            QCOMPARE(book.entries().size(), 3);
            QVERIFY(messageOf([&] {
                        book.add(entry(u"x"_s, u"x"_s, u"x"_s, u"x"_s, u"2026-01-01T00:00:00"_s));
                    }).contains(u"只读"_s));
            QVERIFY(messageOf([&] { book.remove({1}); }).contains(u"只读"_s));
        }
        // Read-only use left every byte as it was.
        QCOMPARE(readAll(path), before);
        // Gives the owner write permission back so the file can be changed or removed afterwards.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

QTEST_GUILESS_MAIN(NotebookTest)
#include "tst_notebook.moc"
