/*
 * Exercises WordStore, a table model over a dictionary database file, against a DictFixture that
 * builds such a file from Entry triples and reads it back directly. Each test builds a fresh
 * fixture, gives the store a lambda that returns the file's path, and calls openWordStore before
 * any look-up, edit or move. The rows the store shows are then compared with what the fixture
 * reads from the file. Look-up cases check that the searched text is matched as data, edit cases
 * check which row becomes current, and later tests cover pending values, failed opens, finding the
 * file, copy-on-first-change and slice-wise fetching of large results.
 */
#include "DictFixture.h"

#include "core/DatabaseError.h"
#include "core/DictionaryFile.h"
#include "core/WordStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using glossa::DatabaseError;
using glossa::WordStore;

namespace {

// Column header texts that the tests pass to columnIndex and currentValue to find the word,
// phonetic and explanation columns.
const QString kWord = QStringLiteral("单词");
const QString kPhonetic = QStringLiteral("音标");
const QString kExplanation = QStringLiteral("解释");

// Ten entries chosen so that look-ups meet a case difference ("Abbey"), three words containing
// "ab", and quotes, a semicolon, a percent sign and a backslash that would be misread if the
// search text were pasted into a query; the last four have no phonetic.
QVector<Entry> sampleEntries() {
    return {
        {QStringLiteral("a"), QStringLiteral("/ə/"), QStringLiteral("art. 一个")},
        {QStringLiteral("about"), QStringLiteral("/əˈbaʊt/"), QStringLiteral("prep. 关于\nadv. 大约")},
        {QStringLiteral("apple"), QStringLiteral("/ˈæpl/"), QStringLiteral("n. 苹果")},
        {QStringLiteral("cab"), QStringLiteral("/kæb/"), QStringLiteral("n. 出租车")},
        {QStringLiteral("Abbey"), QStringLiteral("/ˈæbi/"), QStringLiteral("n. 修道院")},
        {QStringLiteral("can't"), QStringLiteral("/kɑːnt/"), QStringLiteral("= cannot")},
        {QStringLiteral("say \"hi\""), QString(), QStringLiteral("打招呼")},
        {QStringLiteral("a;b"), QString(), QStringLiteral("分号")},
        {QStringLiteral("50%"), QString(), QStringLiteral("一半")},
        {QStringLiteral("back\\slash"), QString(), QStringLiteral("反斜杠")},
    };
}

// Reads the word column row by row through the model interface with EditRole, so the result is
// what the store holds now, not what the file holds.
QStringList shownWords(const WordStore& store) {
    QStringList words;
    const int column = store.columnIndex(kWord);
    for (int row = 0; row < store.rowCount(); ++row)
        words.append(store.data(store.index(row, column), Qt::EditRole).toString());
    return words;
}

// Sorts a copy, so result sets can be compared without depending on the order in which the store
// returns rows.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

class WordStoreTest : public QObject {
    Q_OBJECT

private slots:
    void openListsTheWholeTableWithTheFirstEntryCurrent() {
        DictFixture fx(sampleEntries());
        WordStore store([&] { return fx.path(); });
        store.openWordStore();
        // Before any look-up, the store lists every row in the same order as the fixture's own
        // read of the file, and row 0 ("a") is current.
        QCOMPARE(shownWords(store), fx.words());
        QCOMPARE(store.currentRow(), 0);
        QCOMPARE(store.currentValue(kPhonetic), QStringLiteral("/ə/"));
        QVERIFY(store.columnIndex(kExplanation) >= 0);
    }

    // Columns: the search text, whether a partial match is wanted, and the words expected. Exact
    // rows match the whole word regardless of case but without trimming. Partial rows match
    // anywhere, with "_" standing for one character and "%" for any run. For example, "a_b" finds
    // "a;b" and "Abbey" (a, b, b), and "5%" finds "50%". Every injection-shaped text finds
    // nothing.
    void lookUpTakesTheWordAsText_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<QStringList>("found");
        // Turns UTF-16 literals into a QStringList so that expected lists can be written inline.
        const auto words = [](std::initializer_list<const char16_t*> list) {
            QStringList result;
            for (const char16_t* w : list)
                result.append(QString::fromUtf16(w));
            return result;
        };
        QTest::newRow("exact") << u"apple"_qs << false << words({u"apple"});
        QTest::newRow("exact ignores case") << u"APPLE"_qs << false << words({u"apple"});
        QTest::newRow("exact apostrophe") << u"can't"_qs << false << words({u"can't"});
        QTest::newRow("exact double quotes") << u"say \"hi\""_qs << false << words({u"say \"hi\""});
        QTest::newRow("exact semicolon") << u"a;b"_qs << false << words({u"a;b"});
        QTest::newRow("exact percent is no wildcard") << u"50%"_qs << false << words({u"50%"});
        QTest::newRow("exact keeps blanks") << u" apple "_qs << false << QStringList();
        QTest::newRow("exact not found") << u"zebra"_qs << false << QStringList();
        QTest::newRow("exact empty") << QString() << false << QStringList();
        QTest::newRow("injection exact") << u"x' OR '1'='1"_qs << false << QStringList();
        QTest::newRow("injection statement") << u"'; DELETE FROM 英语单词; --"_qs << false << QStringList();
        QTest::newRow("partial two letters anywhere")
            << u"ab"_qs << true << words({u"about", u"cab", u"Abbey"});
        QTest::newRow("partial empty lists all")
            << QString() << true
            << words({u"a", u"about", u"apple", u"cab", u"Abbey", u"can't", u"say \"hi\"", u"a;b", u"50%",
                      u"back\\slash"});
        QTest::newRow("partial apostrophe") << u"'"_qs << true << words({u"can't"});
        QTest::newRow("partial underscore wildcard") << u"a_b"_qs << true << words({u"a;b", u"Abbey"});
        QTest::newRow("partial percent wildcard") << u"5%"_qs << true << words({u"50%"});
        QTest::newRow("partial quote") << u"\"hi"_qs << true << words({u"say \"hi\""});
        QTest::newRow("partial backslash") << u"\\"_qs << true << words({u"back\\slash"});
        QTest::newRow("partial injection") << u"%' OR 1=1 --"_qs << true << QStringList();
    }

    // Besides the found words, checks that the current row is 0 on a hit and -1 on a miss, where
    // currentValue gives an empty string.
    void lookUpTakesTheWordAsText() {
        QFETCH(QString, word);
        QFETCH(bool, partial);
        QFETCH(QStringList, found);
        DictFixture fx(sampleEntries());
        WordStore store([&] { return fx.path(); });
        store.openWordStore();
        store.lookUpWord(word, partial);
        QCOMPARE(sorted(shownWords(store)), sorted(found));
        QCOMPARE(store.currentRow(), found.isEmpty() ? -1 : 0);
        if (found.isEmpty())
            QCOMPARE(store.currentValue(kExplanation), QString());
        QCOMPARE(fx.words().size(), sampleEntries().size()); // nothing was run but the look-up
    }

    void addAppendsToTheCurrentRowsAndBecomesCurrent() {
        DictFixture fx(sampleEntries());
        WordStore store([&] { return fx.path(); });
        store.openWordStore();
        store.lookUpWord(QStringLiteral("apple"), false);
        // The spy is attached after the look-up, so only the row change made by addWord is
        // counted.
        QSignalSpy moved(&store, &WordStore::currentRowChanged);
        QVERIFY(store.addWord(QStringLiteral("zebra"), QStringLiteral("/ˈziːbrə/"),
                              QStringLiteral("n. 斑马\n斑马线")));
        // The new word is appended to the filtered rows ("apple" then "zebra") rather than placed
        // by the whole table's order.
        QCOMPARE(shownWords(store), (QStringList{QStringLiteral("apple"), QStringLiteral("zebra")}));
        QCOMPARE(store.currentRow(), 1);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(store.currentValue(kExplanation), QStringLiteral("n. 斑马\n斑马线"));
        QCOMPARE(
            fx.entry(QStringLiteral("zebra")),
            (Entry{QStringLiteral("zebra"), QStringLiteral("/ˈziːbrə/"), QStringLiteral("n. 斑马\n斑马线")}));
        // The same entry again is not prevented.
        QVERIFY(store.addWord(QStringLiteral("zebra"), QStringLiteral("/ˈziːbrə/"),
                              QStringLiteral("n. 斑马\n斑马线")));
        QCOMPARE(store.rowCount(), 3);
        // The fixture queries the file with the given condition, so this counts stored rows
        // directly: both adds of "zebra" are there.
        QCOMPARE(fx.words(QStringLiteral("WHERE 单词 = 'zebra'")).size(), 2);
    }

    // Four ways an add must be refused: an empty word, a word of blanks only, a store whose open
    // failed, and a file without write permission.
    void refusedAddChangesNothing_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("empty word") << QString() << false << false;
        QTest::newRow("blank word") << u"   "_qs << false << false;
        QTest::newRow("closed result set") << u"zebra"_qs << true << false;
        QTest::newRow("read-only file") << u"zebra"_qs << false << true;
    }

    void refusedAddChangesNothing() {
        QFETCH(QString, word);
        QFETCH(bool, closed);
        QFETCH(bool, readOnly);
        DictFixture fx(sampleEntries());
        if (readOnly)
            QFile::setPermissions(fx.path(), QFile::ReadOwner | QFile::ReadUser);
        // The permission is checked after it is set; a process that ignores file modes would let
        // the write through, and the test would then fail for a reason unrelated to the store.
        if (readOnly && QFileInfo(fx.path()).isWritable())
            QSKIP("running with rights that ignore file permissions");
        // The locator lambda captures missing by reference; when it is true, it points at a file
        // that does not exist in the fixture's folder, so openWordStore throws.
        bool missing = closed;
        WordStore store([&] { return missing ? fx.folder() + QStringLiteral("/none.mdb") : fx.path(); });
        if (closed)
            QVERIFY_THROWS_EXCEPTION(DatabaseError, store.openWordStore());
        else
            store.openWordStore();
        // Taken after the open, so in the closed case the expected count is whatever a closed
        // store reports.
        const int rows = store.rowCount();
        QVERIFY(!store.addWord(word, QStringLiteral("/x/"), QStringLiteral("x")));
        QCOMPARE(store.rowCount(), rows);
        QCOMPARE(fx.words().size(), sampleEntries().size());
        // A refused entry is dropped at once: the next add succeeds on its own.
        if (!closed && !readOnly)
            QVERIFY(store.addWord(QStringLiteral("zebra"), QString(), QString()));
    }

    // Columns: the number of rows, the row deleted, the row expected to be current afterwards, and
    // its word. With rows w0 to w2, deleting row 1 leaves w0 and w2, and row 1 (w2) is current.
    // Deleting row 2 makes row 1 (w1) current. Deleting the only row leaves -1 and an empty word.
    void deleteMakesTheNeighbourCurrent_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("currentWord");
        QTest::newRow("first") << 3 << 0 << 0 << u"w1"_qs;
        QTest::newRow("middle") << 3 << 1 << 1 << u"w2"_qs;
        QTest::newRow("last makes previous current") << 3 << 2 << 1 << u"w1"_qs;
        QTest::newRow("only row leaves empty") << 1 << 0 << -1 << QString();
    }

    void deleteMakesTheNeighbourCurrent() {
        QFETCH(int, rows);
        QFETCH(int, deleted);
        QFETCH(int, current);
        QFETCH(QString, currentWord);
        QVector<Entry> entries;
        for (int i = 0; i < rows; ++i)
            entries.append({QStringLiteral("w%1").arg(i), QString(), QString()});
        DictFixture fx(entries);
        WordStore store([&] { return fx.path(); });
        store.openWordStore();
        store.setCurrentRow(deleted);
        // The word is read before deleting so the test can check that it is gone from both the
        // file and the model.
        const QString gone = store.currentValue(kWord);
        store.deleteCurrentWord();
        QCOMPARE(store.currentRow(), current);
        QCOMPARE(store.currentValue(kWord), currentWord);
        QCOMPARE(store.rowCount(), rows - 1);
        QVERIFY(!fx.words().contains(gone));
        QVERIFY(!shownWords(store).contains(gone));
    }

    // updateCurrentWord rewrites the current record in both the model and the file, so the old
    // word no longer has an entry.
    void updateWritesTheCurrentRecord() {
        DictFixture fx(sampleEntries());
        WordStore store([&] { return fx.path(); });
        store.openWordStore();
        store.lookUpWord(QStringLiteral("can't"), false);
        store.updateCurrentWord(QStringLiteral("cannot"), QStringLiteral("/ˈkænɒt/"),
                                QStringLiteral("v. 不能"));
        QCOMPARE(store.currentValue(kWord), QStringLiteral("cannot"));
        QCOMPARE(fx.entry(QStringLiteral("cannot")),
                 (Entry{QStringLiteral("cannot"), QStringLiteral("/ˈkænɒt/"), QStringLiteral("v. 不能")}));
        // For a word that is not in the file, fx.entry yields an empty first field.
        QVERIFY(fx.entry(QStringLiteral("can't"))[0].isEmpty());

        // A refused change raises the engine's error and leaves the record as it was.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.updateCurrentWord(QString(), QString(), QString()));
        QCOMPARE(store.currentValue(kWord), QStringLiteral("cannot"));
        QCOMPARE(fx.entry(QStringLiteral("cannot"))[1], QStringLiteral("/ˈkænɒt/"));
    }

    // A look-up that finds nothing leaves no current record, so update and delete both throw and
    // the file keeps all ten entries.
    void changeAndDeleteNeedACurrentRecord() {
        DictFixture fx(sampleEntries());
        WordStore store([&] { return fx.path(); });
        store.openWordStore();
        store.lookUpWord(QStringLiteral("zebra"), false);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.updateCurrentWord(u"x"_qs, u"y"_qs, u"z"_qs));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.deleteCurrentWord());
        QCOMPARE(fx.words().size(), sampleEntries().size());
    }

    // setPendingValue puts the store in Editing and currentValue reports the pending text while
    // the file still has the old one. Moving with next posts it and returns the store to Browsing.
    // A pending value followed by a look-up is dropped, from both the model and the file.
    void pendingValuesArePostedByAMoveAndDroppedByALookUp() {
        DictFixture fx(sampleEntries());
        WordStore store([&] { return fx.path(); });
        store.openWordStore();
        store.setPendingValue(kExplanation, QStringLiteral("冠词"));
        QCOMPARE(store.state(), WordStore::State::Editing);
        QCOMPARE(store.currentValue(kExplanation), QStringLiteral("冠词"));
        QCOMPARE(fx.entry(QStringLiteral("a"))[2], QStringLiteral("art. 一个")); // not yet written
        store.next();
        QCOMPARE(store.state(), WordStore::State::Browsing);
        QCOMPARE(fx.entry(QStringLiteral("a"))[2], QStringLiteral("冠词"));

        store.setPendingValue(kExplanation, QStringLiteral("丢弃"));
        store.lookUpWord(QStringLiteral("about"), false);
        QCOMPARE(store.currentValue(kExplanation), QStringLiteral("prep. 关于\nadv. 大约"));
        QCOMPARE(fx.entry(QStringLiteral("about"))[2], QStringLiteral("prep. 关于\nadv. 大约"));
    }

    // The messages are matched as substrings of the engine's error text.
    void aMissingOrDamagedFileFailsUntilItIsThere_data() {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << u"unable to open database file"_qs;
        QTest::newRow("damaged") << QByteArray(4096, 'x') << u"file is not a database"_qs;
    }

    // A store built without a locator looks for dict.mdb in the current folder, which
    // CurrentFolder sets to an empty temporary folder for this test. A failed open must leave the
    // store closed with no rows and must refuse adds.
    void aMissingOrDamagedFileFailsUntilItIsThere() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        DictFixture good(sampleEntries());
        QTemporaryDir folder;
        CurrentFolder cwd(folder.path());
        if (!content.isEmpty()) {
            QFile file(QStringLiteral("dict.mdb"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        WordStore store;
        try {
            store.openWordStore();
            QFAIL("the open should fail");
        } catch (const DatabaseError& error) {
            QVERIFY2(error.text().contains(message), qPrintable(error.text()));
        }
        QVERIFY(!store.isOpen());
        QCOMPARE(store.rowCount(), 0);
        // A failed open must not leave an empty dict.mdb behind when there was none.
        QCOMPARE(QFile::exists(QStringLiteral("dict.mdb")), !content.isEmpty()); // never created
        QVERIFY(!store.addWord(u"zebra"_qs, QString(), QString()));

        QFile::remove(QStringLiteral("dict.mdb"));
        QVERIFY(QFile::copy(good.path(), QStringLiteral("dict.mdb")));
        // Once a good file is in place, a partial look-up with empty text opens the store again
        // and lists every entry.
        store.lookUpWord(QString(), true);
        QCOMPARE(store.rowCount(), sampleEntries().size());
    }

    // LocateDictionary prefers the first folder, then the second, and falls back to the first
    // folder's path when neither has the file. Traced: with no file it returns inHere; with only
    // the program's file it returns inProgram; with both it returns inHere.
    void theFileIsLookedForHereThenBesideTheProgram() {
        QTemporaryDir here, program;
        const QString inHere = QDir(here.path()).filePath(u"dict.mdb"_qs);
        const QString inProgram = QDir(program.path()).filePath(u"dict.mdb"_qs);
        QCOMPARE(glossa::LocateDictionary(here.path(), program.path()), inHere); // neither: as specified
        // The temporary QFile creates an empty file and closes it at the end of the statement;
        // only its existence matters here.
        QFile(inProgram).open(QIODevice::WriteOnly);
        QCOMPARE(glossa::LocateDictionary(here.path(), program.path()), inProgram);
        QFile(inHere).open(QIODevice::WriteOnly);
        QCOMPARE(glossa::LocateDictionary(here.path(), program.path()), inHere);
    }

    // The installed list is never changed: the first change copies it to the user's folder, later
    // look-ups read the copy, and the rows keep their places.
    void theInstalledListIsCopiedOnTheFirstChange() {
        DictFixture installed(sampleEntries());
        QTemporaryDir here, user;
        const QString copy = QDir(user.path()).filePath(u"dict.mdb"_qs);
        const auto locate = [&] {
            return glossa::LocateDictionary(here.path(), user.path(), installed.folder());
        };
        WordStore store(locate);
        // The hook receives the path in use and returns the path to write to; here
        // EditableDictionary copies the installed file into the user's folder.
        store.setEditableCopy([&](const QString& path) {
            return glossa::EditableDictionary(path, user.path(), installed.folder());
        });
        store.openWordStore();
        // Before any change, the store reads the installed file itself.
        QCOMPARE(store.databasePath(), installed.path());
        store.setCurrentRow(3);
        store.deleteCurrentWord();
        // Deleting row 3 ("cab") is the first change, and it moved the store onto the copy.
        QCOMPARE(store.databasePath(), copy);
        QVERIFY(store.addWord(u"zebra"_qs, u"/ˈziːbrə/"_qs, u"n. 斑马"_qs));
        // The installed file still lists exactly what a freshly built sample fixture lists.
        QCOMPARE(installed.words(), DictFixture(sampleEntries()).words());

        // A new store with the same locator now resolves to the copy: "cab" is gone and "zebra" is
        // there.
        WordStore again(locate);
        again.lookUpWord(u"cab"_qs, false);
        QCOMPARE(again.rowCount(), 0);
        again.lookUpWord(u"zebra"_qs, false);
        QCOMPARE(again.currentValue(kExplanation), u"n. 斑马"_qs);

        // A second copy is never overwritten by another installed list.
        DictFixture other;
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 glossa::EditableDictionary(other.path(), user.path(), other.folder()));
        // Where the user's folder is the program folder, the list there is changed in place.
        QCOMPARE(glossa::EditableDictionary(other.path(), other.folder(), other.folder()), other.path());
    }

    // 60000 words all containing "ab", so a partial look-up for "ab" matches every row and cannot
    // be read in one go.
    void aLargeResultArrivesWhileTheEventLoopRuns() {
        constexpr int kRows = 60000;
        QVector<Entry> entries;
        entries.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            entries.append(
                {QStringLiteral("ab%1").arg(i), QStringLiteral("/x/"), QStringLiteral("解释 %1").arg(i)});
        DictFixture fx(entries);
        WordStore store([&] { return fx.path(); });
        store.openWordStore();
        store.lookUpWord(QStringLiteral("ab"), true);
        // The look-up returns with the first rows; the rest follow in slices.
        QVERIFY(store.isFetching());
        // Only part of the result is loaded when lookUpWord returns, yet row 0 is already current.
        QVERIFY(store.rowCount() > 0 && store.rowCount() < kRows);
        QCOMPARE(store.currentRow(), 0);
        QVERIFY(!store.atLast());
        // Rows shown meanwhile are read beside the running id statement.
        QCOMPARE(store.data(store.index(10, store.columnIndex(kExplanation))).toString(),
                 QStringLiteral("解释 10"));
        // QTRY_COMPARE_WITH_TIMEOUT runs the event loop until every row has arrived, waiting at
        // most 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(store.rowCount(), kRows, 20000);
        QVERIFY(!store.isFetching());
        QCOMPARE(store.data(store.index(kRows - 1, store.columnIndex(kExplanation))).toString(),
                 QStringLiteral("解释 %1").arg(kRows - 1));

        // A change while rows are still arriving reads the rest first, then acts on the right row.
        store.lookUpWord(QStringLiteral("ab"), true);
        QVERIFY(store.isFetching());
        // Row 1 holds "ab1". After the delete, the count of kRows - 1 shows that the remaining
        // rows were fetched first, and "ab2" moves up to row 1.
        store.setCurrentRow(1);
        store.deleteCurrentWord();
        QCOMPARE(store.rowCount(), kRows - 1);
        QCOMPARE(store.currentValue(kWord), QStringLiteral("ab2"));
        // An empty first field means "ab1" is no longer in the file.
        QVERIFY(!fx.entry(QStringLiteral("ab1"))[0].size());
        // The final row exists in the model only if the fetch completed before the delete.
        store.last();
        QCOMPARE(store.currentValue(kWord), QStringLiteral("ab%1").arg(kRows - 1));
    }
};

// Runs the tests under a QCoreApplication, since the store needs an event loop but no widgets.
QTEST_GUILESS_MAIN(WordStoreTest)
#include "tst_wordstore.moc"
