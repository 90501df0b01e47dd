/*
 * Drives TfmMain's document commands through its menu actions, keys and command-line arguments,
 * with ScriptedDialogs answering the file and message dialogs. Each test builds its own window
 * over files written into the TestEnvironment folder and queues an answer or a cancel before
 * triggering a command. It then checks the panes, the title, the files on disk and the recorded
 * dialog requests and messages. The static helpers for extensions and staged updates are called
 * directly.
 */
#include "app/ProgramBlock.h"
#include "app/TfmMain.h"
#include "core/config/SettingsStore.h"
#include "core/documents/ReadingDocument.h"
#include "core/text/AnsiCodec.h"
#include "documents/DocumentCommands.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// Every title begins with this: a new document adds two spaces, an opened or saved one adds three
// spaces and its name, and a window with no document shows it alone.
const QString kBase = QStringLiteral("蓝岸英语阅读器 2012 Build 0320");

// Gives an empty array when the file cannot be opened, so a size check on a missing file fails the
// test instead of aborting it.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class DocumentCommandsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Installed again in init before each test, so each test sees only its own file requests and
    // messages.
    std::shared_ptr<ScriptedDialogs> dialogs;

    QString writeDoc(const QString& name, const ReadingDocument& d) {
        const QString path = env.path(name);
        WriteDocumentFile(path, d);
        return path;
    }

private slots:
    void init() { dialogs = ScriptedDialogs::install(); }

    void startWithDocumentOnCommandLine() {
        const QString path =
            writeDoc(QStringLiteral("lesson one.vbd"),
                     {QStringLiteral("Hello"), QStringLiteral("你好"), QStringLiteral("n"), {}, {}});
        TfmMain w({path, QStringLiteral("ignored second argument")});
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("Hello"));
        QCOMPARE(w.Memo2->toPlainText(), QStringLiteral("你好"));
        QCOMPARE(w.windowTitle(), kBase + QStringLiteral("   lesson one.vbd"));
        // Opened from the command line, yet Save asks for a name, starting in its folder.
        QVERIFY(w.documents->CurrentFileName.isEmpty());
        w.N15->trigger();
        QCOMPARE(dialogs->fileRequests.size(), 1);
        // The dialog's initial folder has no trailing slash and programFolder has one, hence the
        // appended '/'.
        QCOMPARE(dialogs->fileRequests[0].initialDir + QLatin1Char('/'), env.programFolder());
        // Opening leaves the view as it was: the right pane holds its text yet stays hidden, even
        // relative to its tab page.
        QVERIFY(!w.Memo2->isVisible() && !w.Memo2->isVisibleTo(w.TabSheet1));
    }

    void relativeCommandLinePathIsRememberedInFull() {
        const QString path = writeDoc(QStringLiteral("relative.vbd"), {QStringLiteral("Hi"), {}, {}, {}, {}});
        const QString before = QDir::currentPath();
        // The relative name is resolved against the current folder, so it is set to the document's
        // folder for the constructor and restored at once so that later tests are unaffected.
        QDir::setCurrent(QFileInfo(path).absolutePath());
        TfmMain w({QStringLiteral("relative.vbd")});
        QDir::setCurrent(before);
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("Hi"));
        QVERIFY(w.listhistorywzurl->count() > 0);
        // The history keeps the absolute path, not the name as it was given on the command line.
        QCOMPARE(w.listhistorywzurl->item(w.listhistorywzurl->count() - 1)->text(),
                 QFileInfo(path).absoluteFilePath());
    }

    // The menu's items in order; from start the left pane has the focus, so its keys work at once.
    void fileMenuAndItsKeys() {
        TfmMain w({});
        QStringList captions;
        for (const QAction* action : w.menuFile->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(captions,
                 (QStringList{QStringLiteral("新建文件"), QStringLiteral("打开文件"),
                              QStringLiteral("保存文件"), QStringLiteral("另存为..."), QStringLiteral("-"),
                              QStringLiteral("导出为文本文件"), QStringLiteral("关闭阅读器")}));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        QCOMPARE(QApplication::focusWidget(), w.MemMain);
        w.MemMain->setPlainText(QStringLiteral("draft"));
        // Ctrl+N on the focused pane clears it and shows no message.
        QTest::keyClick(w.MemMain, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(w.MemMain->toPlainText().isEmpty());
        QVERIFY(dialogs->messages.isEmpty());
        // The open dialog raised by Ctrl+L is cancelled; only its request and filter matter here.
        dialogs->cancelNext();
        QTest::keyClick(w.MemMain, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(dialogs->fileRequests[0].filter, QStringLiteral("VBD文件|*.vbd|所有文件|*.*"));
    }

    void startWithMissingFileShowsNothing() {
        // A missing file on the command line is skipped silently: the pane stays empty and the
        // title gets neither spaces nor a name.
        TfmMain w({env.path(QStringLiteral("nowhere.vbd"))});
        QVERIFY(w.MemMain->toPlainText().isEmpty());
        QCOMPARE(w.windowTitle(), kBase);
        QVERIFY(dialogs->messages.isEmpty());
    }

    void leftoversOfEarlierRunAreDeleted() {
        for (const char* name : {"info.dat", "article.dat", "curwz.vbd"})
            QVERIFY(QFile(env.path(QLatin1String(name))).open(QIODevice::WriteOnly));
        TfmMain w({});
        for (const char* name : {"info.dat", "article.dat", "curwz.vbd"})
            QVERIFY2(!QFile::exists(env.path(QLatin1String(name))), name);
    }

    void newSaveAndSaveAs() {
        TfmMain w({});
        w.MemMain->setPlainText(QStringLiteral("draft"));
        w.N13->trigger();
        QVERIFY(w.MemMain->toPlainText().isEmpty());
        QCOMPARE(w.windowTitle(), kBase + QStringLiteral("  "));

        // A new document saved as it is: five lines of 16 digits.
        const QString first = env.path(QStringLiteral("first.vbd"));
        dialogs->answerFile(first);
        w.N15->trigger();
        // 5 × 18 = 90 bytes, each line holding its 16 digits and two more bytes.
        QCOMPARE(readAll(first).size(), 5 * 18);
        QCOMPARE(w.windowTitle(), kBase + QStringLiteral("   first.vbd"));
        // The first save of a new document asked for a name, with an overwrite prompt.
        QVERIFY(dialogs->fileRequests.last().overwritePrompt);

        // Save as writes a copy; a later Save still writes the current file, without asking.
        w.MemMain->setPlainText(QStringLiteral("version two"));
        const QString copy = env.path(QStringLiteral("copy.vbd"));
        dialogs->answerFile(copy);
        // N17 is Save as: it writes copy.vbd, yet the title and the current file stay first.vbd.
        w.N17->trigger();
        QCOMPARE(ReadDocumentFile(copy).left, QStringLiteral("version two"));
        QCOMPARE(w.windowTitle(), kBase + QStringLiteral("   first.vbd"));
        w.MemMain->setPlainText(QStringLiteral("version three"));
        // The request count taken before Save must not grow, which shows that Save wrote without a
        // dialog.
        const auto asked = dialogs->fileRequests.size();
        w.N15->trigger();
        QCOMPARE(dialogs->fileRequests.size(), asked);
        QCOMPARE(ReadDocumentFile(first).left, QStringLiteral("version three"));
        QCOMPARE(ReadDocumentFile(copy).left, QStringLiteral("version two"));
    }

    void cancelledDialogsChangeNothing() {
        TfmMain w({});
        w.MemMain->setPlainText(QStringLiteral("keep"));
        // Save (N15) and then Open (N14) are each declined.
        dialogs->cancelNext();
        w.N15->trigger();
        dialogs->cancelNext();
        w.N14->trigger();
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("keep"));
        QCOMPARE(w.windowTitle(), kBase);
        QVERIFY(dialogs->messages.isEmpty());
    }

    void failedSaveShowsErrorAndKeepsState() {
        TfmMain w({});
        dialogs->answerFile(env.path(QStringLiteral("missing/folder/x.vbd")));
        w.N15->trigger();
        QCOMPARE(dialogs->messages.size(), 1);
        // After the one error message, no file is current and the title is unchanged.
        QVERIFY(w.documents->CurrentFileName.isEmpty());
        QCOMPARE(w.windowTitle(), kBase);
    }

    // Rows: an audio address counts when it holds any non-blank text, even text that is no URL; an
    // audio file counts only when it exists; anything else keeps the speech caption.
    void readButtonFollowsTheAudioFields_data() {
        QTest::addColumn<QString>("audioUrl");
        QTest::addColumn<bool>("existingFile");
        QTest::addColumn<QString>("fileField");
        QTest::addColumn<bool>("human");
        QTest::newRow("nothing") << QString() << false << QString() << false;
        QTest::newRow("blank address") << QStringLiteral("   ") << false << QString() << false;
        QTest::newRow("any address") << QStringLiteral("not even a url") << false << QString() << true;
        QTest::newRow("existing file") << QString() << true << QString() << true;
        QTest::newRow("missing file") << QString() << false << QStringLiteral("/no/such.mp3") << false;
    }
    void readButtonFollowsTheAudioFields() {
        QFETCH(QString, audioUrl);
        QFETCH(bool, existingFile);
        QFETCH(QString, fileField);
        QFETCH(bool, human);
        if (existingFile) {
            // The existing file must live in the test folder, so it is created here as an empty
            // file and its path replaces the row's.
            fileField = env.path(QStringLiteral("voice.mp3"));
            QVERIFY(QFile(fileField).open(QIODevice::WriteOnly));
        }
        const QString path =
            writeDoc(QStringLiteral("audio.vbd"), {QStringLiteral("t"), {}, {}, audioUrl, fileField});
        TfmMain w({});
        w.documents->OpenDocument(path);
        QCOMPARE(w.BtnRead->text(), human ? kReadHuman : kReadTts);
        // A human voice shows the caption in red (255, 0, 0); speech shows it in black.
        QCOMPARE(w.BtnRead->palette().color(QPalette::ButtonText),
                 human ? QColor(255, 0, 0) : QColor(0, 0, 0));
        w.N13->trigger();
        QCOMPARE(w.BtnRead->text(), kReadTts);
    }

    void onlineArticleNeverOverwritesTheEarlierDocument() {
        TfmMain w({});
        const QString mine =
            writeDoc(QStringLiteral("mine.vbd"), {QStringLiteral("my own text"), {}, {}, {}, {}});
        w.documents->OpenDocument(mine);
        // OpenCurrentArticle reads curwz.vbd from the test folder, so the article is written there
        // first.
        writeDoc(QStringLiteral("curwz.vbd"), {QStringLiteral("article text"), {}, {}, {}, {}});
        w.documents->OpenCurrentArticle(QStringLiteral("第一课"), QStringLiteral("http://127.0.0.1/a.vbd"));
        QCOMPARE(w.windowTitle(), kBase + QStringLiteral("   第一课"));
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("article text"));
        dialogs->cancelNext();
        w.N15->trigger();
        // Save asked for a name and was cancelled, and mine.vbd, opened earlier, kept its text:
        // the article did not take over the earlier current file.
        QCOMPARE(ReadDocumentFile(mine).left, QStringLiteral("my own text"));
        QCOMPARE(dialogs->fileRequests.size(), 1);
    }

    // Qt reads "[*]" in a window title as the place of a modified mark and drops it.
    void titleShowsTheNameAsItIs() {
        TfmMain w({});
        // winId makes the native window, so windowHandle() exists and its title is what the
        // platform shows.
        w.winId();
        for (const QString& name : {QStringLiteral("第[*]课.vbd"), QStringLiteral("[*][*]x[*].vbd")}) {
            w.documents->OpenDocument(writeDoc(name, {}));
            QCOMPARE(w.windowHandle()->title(), kBase + QStringLiteral("   ") + name);
        }
    }

    void exportAsText() {
        TfmMain w({});
        const QString doc = writeDoc(QStringLiteral("story.v1.vbd"),
                                     {QStringLiteral("Left\nends with break\n"), {}, {}, {}, {}});
        w.documents->OpenDocument(doc);
        const QString out = env.path(QStringLiteral("story.txt"));
        dialogs->answerFile(out);
        w.XT2->trigger();
        const FileDialogRequest& asked = dialogs->fileRequests.last();
        // The suggested name drops only the last extension: story.v1.vbd becomes story.v1.
        QCOMPARE(asked.fileName, QStringLiteral("story.v1"));
        QCOMPARE(asked.filter, QStringLiteral("文本文件(*.TXT)|*.TXT|所有文件(*.*)|*.*"));
        // The export is read back through ansi::decode; its line breaks come out as CRLF.
        const QString text = ansi::decode(readAll(out));
        const QString sep(65, QLatin1Char('='));
        QVERIFY(text.startsWith(QStringLiteral("Left\r\nends with break\r\n\r\n") + sep +
                                QStringLiteral("\r\n本文件由[蓝岸英语阅读器]生成，下载地址：")));
        // Empty right text and notes: the second separator, then one empty line.
        QVERIFY(text.endsWith(sep + QStringLiteral("\r\n\r\n")));
    }

    void stripExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("plain") << QStringLiteral("a.vbd") << QStringLiteral("a");
        QTest::newRow("two dots") << QStringLiteral("a.b.vbd") << QStringLiteral("a.b");
        // A name whose only dot is its first character keeps it, so .vbd is not reduced to an
        // empty name.
        QTest::newRow("leading dot only") << QStringLiteral(".vbd") << QStringLiteral(".vbd");
        QTest::newRow("no dot") << QStringLiteral("name") << QStringLiteral("name");
    }
    void stripExtension() {
        QFETCH(QString, name);
        QFETCH(QString, stripped);
        QCOMPARE(StripExtension(name), stripped);
    }

    void pendingUpdate() {
        const QString installer = PrepareStagedInstallerPath();
        QVERIFY(QFileInfo(env.path(QStringLiteral("update"))).isDir());
        // Cases checked: no flag, flag 1 without the file, flag 1 with it, and flag 2 with it.
        // Only flag 1 with the staged file present reports an update.
        QVERIFY(!UpdatePending(installer));
        settings::WriteUpdateFlag(1);
        QVERIFY(!UpdatePending(installer)); // flag without a staged file: start normally
        QVERIFY(QFile(installer).open(QIODevice::WriteOnly));
        QVERIFY(UpdatePending(installer));
        settings::WriteUpdateFlag(2);
        QVERIFY(!UpdatePending(installer));
    }
};

QTEST_MAIN(DocumentCommandsTest)
#include "tst_documentcommands.moc"
