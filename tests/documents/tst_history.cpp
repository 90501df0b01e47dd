/*
 * Tests ReadingHistory and the TfrmHistory manager on a window made of member widgets: a combo box
 * of entry names, a list of addresses in the same order, and a DocumentCommands whose
 * add-to-history hook forwards to ReadingHistory. The downloader given to the history is a lambda
 * that records each URL and writes served to the target path, or fails when served is empty. init
 * removes the history file before loading, so every test starts with no file and an empty box.
 * Tests compare the widgets with the bytes of the history file: ANSI text with a [History] section
 * of name=address lines ending in CR LF.
 */
#include "support/TestSupport.h"

#include "core/text/AnsiCodec.h"
#include "documents/DocumentCommands.h"
#include "documents/ReadingHistory.h"
#include "documents/TfrmHistory.h"
#include "platform/ErrorGuard.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Root reads a file whatever its mode; without these two capabilities the calling thread obeys
// the mode like any user, so a file of mode 0 cannot be read.
class WithoutFileOverride {
public:
    // Reads the thread's capability sets, clears both override bits in the effective set of the
    // first data word, and writes that back; the destructor restores the saved sets. Both
    // capability numbers are below 32, so only the first of the two 32-bit words needs changing.
    WithoutFileOverride() {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, reduced);
    }
    ~WithoutFileOverride() { syscall(SYS_capset, &header_, saved_); }

private:
    // Version 3 capability calls use two data words; a pid of 0 means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
};

QStringList texts(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

QStringList texts(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// When the file cannot be opened, a marker is returned instead of nothing, so a missing file never
// compares equal to empty content.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs;

    // A main window of plain widgets.
    QWidget window;
    QPlainTextEdit left, right, notes;
    QLineEdit audioUrl, audioFile;
    QPushButton readButton;
    QComboBox box;
    QListWidget addresses;
    QString title;
    std::unique_ptr<DocumentCommands> documents;
    std::unique_ptr<ReadingHistory> history;
    // The download the history is given: what it should deliver, or nothing for a failure.
    std::optional<ReadingDocument> served;
    // Every URL the history asked to download, in order.
    QStringList downloads;

    // Creates the folders as needed and writes a document with the given left text.
    QString document(const QString& relative, const QString& text) {
        const QString path = env.path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteDocumentFile(path, {text, QStringLiteral("译文"), QString(), QString(), QString()});
        return path;
    }

    // setCurrentIndex alone does not run the history's handler, so the test calls it the way the
    // box's change would.
    void choose(int index) {
        box.setCurrentIndex(index);
        history->cbxhistorywzChange();
    }

private slots:
    // Installed once for the whole class; init clears only the messages, so tests compare
    // fileRequests counts relative to before.
    void initTestCase() { dialogs = ScriptedDialogs::install(); }

    void init() {
        // Removed before the objects are built, so LoadHistory below starts from no file.
        QFile::remove(HistoryFilePath());
        documents = std::make_unique<DocumentCommands>(
            DocumentView{window, left, right, notes, audioUrl, audioFile, readButton,
                         [this](const QString& t) { title = t; }},
            DocumentHooks{{}, [this](const QString& n, const QString& a) { history->AddToHistory(n, a); }});
        history = std::make_unique<ReadingHistory>(
            HistoryView{window, box, addresses, [this](const QString& t) { title = t; }}, *documents,
            [this](const QString& url, const QString& path) {
                downloads << url;
                if (!served)
                    return false;
                WriteDocumentFile(path, *served);
                return true;
            });
        history->LoadHistory();
        // Reset after loading, so every test starts with a failing download and no recorded URLs.
        served.reset();
        downloads.clear();
        dialogs->messages.clear();
        title.clear();
    }

    // Opening the same address twice adds it once; two different addresses under the same name
    // both stay in memory.
    void openedDocumentsAreAddedOnceByAddress() {
        const QString a = document(QStringLiteral("one/课文.vbd"), QStringLiteral("first"));
        const QString b = document(QStringLiteral("two/课文.vbd"), QStringLiteral("second"));
        documents->OpenDocument(a);
        // The file is rewritten on each add.
        QCOMPARE(fileBytes(HistoryFilePath()),
                 ansi::encode(QStringLiteral("[History]\r\n课文.vbd=") + a + QStringLiteral("\r\n")));
        documents->OpenDocument(a);
        documents->OpenDocument(b);
        QCOMPARE(texts(box), (QStringList{QStringLiteral("课文.vbd"), QStringLiteral("课文.vbd")}));
        QCOMPARE(texts(addresses), (QStringList{a, b}));

        // Names are the keys of the file: after a reload only the later address is left.
        history->LoadHistory();
        QCOMPARE(texts(box), QStringList{QStringLiteral("课文.vbd")});
        QCOMPARE(texts(addresses), QStringList{b});
        QCOMPARE(box.currentIndex(), -1);
    }

    // Only the [History] section is read, in file order; each line splits at its first '=', and an
    // empty address is kept.
    void loadKeepsFileOrderAndSplitsAtTheFirstEquals() {
        QFile file(HistoryFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            ansi::encode(QStringLiteral("[Other]\r\nx=y\r\n[History]\r\nb=2\r\na=1=one\r\nempty=\r\n")));
        file.close();
        history->LoadHistory();
        QCOMPARE(texts(box),
                 (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("empty")}));
        QCOMPARE(texts(addresses), (QStringList{QStringLiteral("2"), QStringLiteral("1=one"), QString()}));
    }

    // Choosing a local entry opens the file and sets the title, the current file and the dialog
    // folder. A deleted file and an address whose scheme is upper case (treated as a local path
    // that does not exist) both do nothing, show no message and start no download.
    void choosingALocalEntry() {
        const QString a = document(QStringLiteral("local/a.vbd"), QStringLiteral("text of a"));
        history->AddToHistory(QStringLiteral("a.vbd"), a);
        history->AddToHistory(QStringLiteral("gone.vbd"), env.path(QStringLiteral("gone.vbd")));
        history->AddToHistory(QStringLiteral("upper"), QStringLiteral("HTTP://127.0.0.1/x.vbd"));
        choose(0);
        QCOMPARE(left.toPlainText(), QStringLiteral("text of a"));
        QCOMPARE(title, QStringLiteral("蓝岸英语阅读器 2012 Build 0320   a.vbd"));
        QCOMPARE(documents->CurrentFileName, a);
        QCOMPARE(documents->dialogFolder, QFileInfo(a).absolutePath());

        title.clear();
        choose(1); // the file was deleted
        choose(2); // not "http" as written: a local path that does not exist
        QCOMPARE(title, QString());
        QCOMPARE(left.toPlainText(), QStringLiteral("text of a"));
        QVERIFY(downloads.isEmpty());
        QVERIFY(dialogs->messages.isEmpty());
    }

    // An http entry is fetched through the downloader. A failure shows one message and keeps the
    // open document. A success shows the text under the entry's name, leaves the history as it
    // was, clears the current file and keeps the earlier dialog folder.
    void choosingAnOnlineEntry() {
        const QString a = document(QStringLiteral("local/a.vbd"), QStringLiteral("local text"));
        documents->OpenDocument(a);
        history->AddToHistory(QStringLiteral("在线文章"), QStringLiteral("http://127.0.0.1/article.vbd"));

        choose(1); // the download fails
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("选定文章载入失败，请重试或检查网络连接！")});
        QCOMPARE(left.toPlainText(), QStringLiteral("local text"));
        QCOMPARE(documents->CurrentFileName, a);

        served = ReadingDocument{QStringLiteral("online text"), {}, {}, {}, {}};
        choose(1);
        QCOMPARE(downloads.last(), QStringLiteral("http://127.0.0.1/article.vbd"));
        QCOMPARE(left.toPlainText(), QStringLiteral("online text"));
        QCOMPARE(title, QStringLiteral("蓝岸英语阅读器 2012 Build 0320   在线文章"));
        QCOMPARE(texts(box).size(), 2); // opening an entry does not change the history

        // The article is no file of the user's: Save asks for a name and the earlier document stays.
        QCOMPARE(documents->CurrentFileName, QString());
        QCOMPARE(documents->dialogFolder, QFileInfo(a).absolutePath());
        const QByteArray before = fileBytes(a);
        const qsizetype asked = dialogs->fileRequests.size();
        documents->N15Click(); // the scripted dialog cancels
        QCOMPARE(dialogs->fileRequests.size(), asked + 1);
        QCOMPARE(fileBytes(a), before);
    }

    // With both widgets empty, SaveHistory removes the file instead of writing an empty section.
    void emptyHistoryDeletesTheFile() {
        history->AddToHistory(QStringLiteral("a"), QStringLiteral("/a"));
        QVERIFY(QFile::exists(HistoryFilePath()));
        box.clear();
        addresses.clear();
        history->SaveHistory();
        QVERIFY(!QFile::exists(HistoryFilePath()));
    }

    // A folder at the file's path makes every write fail. The entry stays in the box even though
    // AddToHistory throws, and SaveHistory reports the path it could not write.
    void unwritableHistoryIsReportedAndKept() {
        QVERIFY(QDir().mkpath(HistoryFilePath())); // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(UserError, history->AddToHistory(QStringLiteral("a"), QStringLiteral("/a")));
        QCOMPARE(texts(box), QStringList{QStringLiteral("a")});
        try {
            history->SaveHistory();
            QFAIL("no error");
        } catch (const UserError& error) {
            QCOMPARE(error.text(), QStringLiteral("Unable to write to ") + HistoryFilePath());
        }
        // The folder is removed so later tests can write the file.
        QDir(HistoryFilePath()).removeRecursively();
    }

    // With the file at mode 0 and the override capabilities dropped, loading throws and leaves the
    // box empty. Saving with that empty box must not delete the file, unlike
    // emptyHistoryDeletesTheFile, and entries added meanwhile stay in memory only.
    void unreadableHistoryIsNeverDestroyed() {
        history->AddToHistory(QStringLiteral("a"), QStringLiteral("/a"));
        const QByteArray before = fileBytes(HistoryFilePath());
        QFile file(HistoryFilePath());
        // An empty permission set gives mode 0.
        QVERIFY(file.setPermissions({}));
        {
            const WithoutFileOverride asAUser;
            QVERIFY(!QFile(HistoryFilePath()).open(QIODevice::ReadOnly));
            QVERIFY_THROWS_EXCEPTION(UserError, history->LoadHistory());
            QCOMPARE(box.count(), 0);
            history->SaveHistory(); // the close, with the box empty
            QVERIFY(QFile::exists(HistoryFilePath()));
            // A new entry stays in memory; neither it nor the close writes the file.
            history->AddToHistory(QStringLiteral("b"), QStringLiteral("/b"));
            QCOMPARE(texts(box), QStringList{QStringLiteral("b")});
            history->SaveHistory();

            // The manager cannot read it either: "清空记录" and "确定" leave it alone.
            TfrmHistory manager(&window, [this] { history->LoadHistory(); });
            manager.show();
            QCOMPARE(dialogs->messages.size(), 1);
            manager.suiButton2->click();
            manager.suiButton3->click();
            QVERIFY(QFile::exists(HistoryFilePath()));
            QVERIFY(!manager.isVisible());
            QCOMPARE(dialogs->messages.size(), 1);
        }
        // Restoring owner read and write makes the file usable again; its bytes must be exactly
        // what they were.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(fileBytes(HistoryFilePath()), before);
        // Readable again, it is loaded and kept as before.
        history->LoadHistory();
        QCOMPARE(texts(box), QStringList{QStringLiteral("a")});
        history->AddToHistory(QStringLiteral("c"), QStringLiteral("/c"));
        // Entry "b" was lost when the reload replaced memory; the file now holds the old "a" and
        // the new "c".
        QCOMPARE(fileBytes(HistoryFilePath()), QByteArray("[History]\r\na=/a\r\nc=/c\r\n"));
    }

    // In the manager, suiButton1 removes the selected row from both lists, suiButton4 closes
    // without writing or calling the reload callback, suiButton2 empties the lists, and suiButton3
    // writes the file and calls the callback.
    void managerDeletesAndClearsOnlyOnConfirm() {
        history->AddToHistory(QStringLiteral("a"), QStringLiteral("/a"));
        history->AddToHistory(QStringLiteral("b"), QStringLiteral("/b"));
        const QByteArray before = fileBytes(HistoryFilePath());
        int reloads = 0;
        {
            TfrmHistory manager(&window, [&] { ++reloads; });
            manager.show();
            QCOMPARE(manager.List1->count(), 2);
            manager.suiButton1->click(); // nothing selected
            QCOMPARE(manager.List1->count(), 2);
            manager.List1->setCurrentRow(0);
            manager.suiButton1->click();
            QCOMPARE(texts(*manager.List1), QStringList{QStringLiteral("b")});
            QCOMPARE(texts(*manager.List2), QStringList{QStringLiteral("/b")});
            manager.suiButton4->click();
        }
        QCOMPARE(fileBytes(HistoryFilePath()), before);
        QCOMPARE(reloads, 0);
        {
            // A screen reader selects an entry without making it the current one; after "删除"
            // the next entry is selected, so a second press deletes it too.
            TfrmHistory manager(&window, [&] { ++reloads; });
            manager.show();
            // The accessibility table interface selects a row without making it the current row,
            // as a screen reader would.
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(manager.List1);
            QVERIFY(list && list->tableInterface());
            list->tableInterface()->selectRow(0);
            manager.suiButton1->click();
            QCOMPARE(texts(*manager.List1), QStringList{QStringLiteral("b")});
            QCOMPARE(manager.List1->selectedItems().size(), 1);
            manager.suiButton1->click();
            QCOMPARE(manager.List1->count(), 0);
            QCOMPARE(manager.List2->count(), 0);
            // A press on the empty lists must do nothing harmful; closing with suiButton4 still
            // leaves the file as it was.
            manager.suiButton1->click();
            manager.suiButton4->click();
        }
        QCOMPARE(fileBytes(HistoryFilePath()), before);
        QCOMPARE(reloads, 0);

        // This manager's callback really reloads the history, so the box follows the file it
        // writes.
        TfrmHistory manager(&window, [&] { history->LoadHistory(); });
        manager.show();
        manager.List1->setCurrentRow(1);
        manager.suiButton1->click();
        manager.suiButton3->click();
        QCOMPARE(fileBytes(HistoryFilePath()), QByteArray("[History]\r\na=/a\r\n"));
        QCOMPARE(texts(box), QStringList{QStringLiteral("a")});

        manager.show(); // each showing starts from the file
        QCOMPARE(manager.List1->count(), 1);
        manager.suiButton2->click();
        manager.suiButton3->click();
        QVERIFY(!QFile::exists(HistoryFilePath()));
        QCOMPARE(box.count(), 0);
    }
};

// Runs the tests under a QApplication, which the widgets need.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
