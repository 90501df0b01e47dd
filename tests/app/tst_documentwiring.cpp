/*
 * Starts TfmMain the ways a user would and checks that each route to a document command reaches
 * it. The routes are command-line arguments, menu items, keys, tool buttons, the context menu, the
 * import action and a drop on the left pane. ScriptedDialogs answers or cancels the file dialogs
 * and records every request and message, and init installs a fresh one before each test.
 */
#include "app/ProgramBlock.h"
#include "app/TfmMain.h"
#include "core/config/SettingsStore.h"
#include "core/documents/ReadingDocument.h"
#include "documents/DocumentCommands.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// The title prefix: a new document appends two spaces, an open file appends three spaces and its
// name, and no document leaves it bare.
const QString kBase = QStringLiteral("蓝岸英语阅读器 2012 Build 0320");

} // namespace

// Start-up and the main window's wiring of the document commands, tested themselves in tests/documents.
class DocumentWiringTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Replaced in init, so each test counts only its own dialog requests and messages.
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
        // The second argument is ignored; only the first is opened.
        TfmMain w({path, QStringLiteral("ignored second argument")});
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("Hello"));
        QCOMPARE(w.Memo2->toPlainText(), QStringLiteral("你好"));
        QCOMPARE(w.windowTitle(), kBase + QStringLiteral("   lesson one.vbd"));
        // Opened from the command line, yet Save asks for a name, starting in its folder.
        QVERIFY(w.documents->CurrentFileName.isEmpty());
        w.N15->trigger();
        QCOMPARE(dialogs->fileRequests.size(), 1);
        // initialDir has no trailing slash and programFolder has one.
        QCOMPARE(dialogs->fileRequests[0].initialDir + QLatin1Char('/'), env.programFolder());
        // The right pane keeps the file's text but stays hidden within its tab page.
        QVERIFY(!w.Memo2->isVisible() && !w.Memo2->isVisibleTo(w.TabSheet1));
    }

    // A text file on the command line, 导入文本... and a drop on a pane all import instead of deciphering.
    void learnersOwnTextsAreImported() {
        const QString story = env.path(QStringLiteral("story.txt"));
        QFile file(story);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Once upon a time.");
        file.close();
        TfmMain w({story});
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("Once upon a time."));
        // An imported text leaves the document marked modified.
        QVERIFY(w.MemMain->document()->isModified());

        const QString subtitles = env.path(QStringLiteral("film.srt"));
        QFile srt(subtitles);
        QVERIFY(srt.open(QIODevice::WriteOnly));
        // A subtitle cue: its number and timing line are dropped and its two text lines are joined
        // with a space, giving "See you tomorrow."
        srt.write("1\n00:00:01,000 --> 00:00:02,000\nSee you\ntomorrow.\n");
        srt.close();
        // The action is found by object name and must also sit in the follow menu, not just exist
        // as a child.
        auto* importText = w.menuFollow->findChild<QAction*>(QStringLiteral("followImportText"));
        QVERIFY(importText && w.menuFollow->actions().contains(importText));
        QCOMPARE(importText->text(), QStringLiteral("导入文本..."));
        dialogs->answerFile(subtitles);
        importText->trigger();
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("See you tomorrow."));

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(story)});
        // A plain text edit takes drags and drops on its viewport, so the events are sent there.
        QWidget* viewport = w.MemMain->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        // The enter event must be accepted, or a real drag would never deliver the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        // Dropping the text file replaces the subtitle text with the story.
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("Once upon a time."));
    }

    void relativeCommandLinePathIsRememberedInFull() {
        const QString path = writeDoc(QStringLiteral("relative.vbd"), {QStringLiteral("Hi"), {}, {}, {}, {}});
        const QString before = QDir::currentPath();
        // The relative name resolves against the current folder, which is restored right after the
        // window is built.
        QDir::setCurrent(QFileInfo(path).absolutePath());
        TfmMain w({QStringLiteral("relative.vbd")});
        QDir::setCurrent(before);
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("Hi"));
        QVERIFY(w.listhistorywzurl->count() > 0);
        // The history records the absolute path.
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
        // Ctrl+N empties the focused pane with no message.
        QTest::keyClick(w.MemMain, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(w.MemMain->toPlainText().isEmpty());
        QVERIFY(dialogs->messages.isEmpty());
        // The Open dialog from Ctrl+L is cancelled; only its filter is checked.
        dialogs->cancelNext();
        QTest::keyClick(w.MemMain, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(dialogs->fileRequests[0].filter, QStringLiteral("VBD文件|*.vbd|所有文件|*.*"));
    }

    // Menu items, tool buttons and the context menu reach the commands; the title and the errors show.
    void itemsAndButtonsReachTheCommands() {
        TfmMain w({});
        const QString saved = env.path(QStringLiteral("saved.vbd"));
        w.MemMain->setPlainText(QStringLiteral("saved text"));
        dialogs->answerFile(saved);
        // ToolButton3 saves; with no current file it asks for a name, and the title then shows
        // that name.
        w.ToolButton3->click();
        QCOMPARE(ReadDocumentFile(saved).left, QStringLiteral("saved text"));
        QCOMPARE(w.windowTitle(), kBase + QStringLiteral("   saved.vbd"));
        const QString copy = env.path(QStringLiteral("copy.vbd"));
        dialogs->answerFile(copy);
        w.N17->trigger();
        QVERIFY(QFile::exists(copy));
        const QString text = env.path(QStringLiteral("saved.txt"));
        dialogs->answerFile(text);
        w.XT2->trigger();
        QVERIFY(QFile::exists(text));

        // The menu item, the tool button and the context-menu item must each open a file.
        const std::function<void()> opens[] = {[&] { w.N14->trigger(); }, [&] { w.ToolButton2->click(); },
                                               [&] { w.PopOpen->trigger(); }};
        for (const auto& open : opens) {
            // ToolButton1 starts a new document first, so each route is seen loading into an empty
            // pane with the new-document title.
            w.ToolButton1->click();
            QVERIFY(w.MemMain->toPlainText().isEmpty());
            QCOMPARE(w.windowTitle(), kBase + QStringLiteral("  "));
            dialogs->answerFile(saved);
            open();
            QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("saved text"));
            QCOMPARE(w.windowTitle(), kBase + QStringLiteral("   saved.vbd"));
        }
        // After the loop saved.vbd is current; N13 drops it, so the next Save asks for a name
        // again.
        w.N13->trigger();
        QCOMPARE(w.windowTitle(), kBase + QStringLiteral("  "));
        QVERIFY(dialogs->messages.isEmpty());

        dialogs->answerFile(env.path(QStringLiteral("missing/folder/x.vbd")));
        w.N15->trigger();
        QCOMPARE(dialogs->messages.size(), 1); // the error is shown and ends only its handler
        // The failed save leaves the new document's title.
        QCOMPARE(w.windowTitle(), kBase + QStringLiteral("  "));
    }

    void startWithMissingFileShowsNothing() {
        // A missing file on the command line shows no message and leaves the bare title.
        TfmMain w({env.path(QStringLiteral("nowhere.vbd"))});
        QVERIFY(w.MemMain->toPlainText().isEmpty());
        QCOMPARE(w.windowTitle(), kBase);
        QVERIFY(dialogs->messages.isEmpty());
    }

    void leftoversOfEarlierRunAreDeleted() {
        // The three files are created empty before the window, and its constructor must delete
        // them.
        for (const char* name : {"info.dat", "article.dat", "curwz.vbd"})
            QVERIFY(QFile(env.path(QLatin1String(name))).open(QIODevice::WriteOnly));
        TfmMain w({});
        for (const char* name : {"info.dat", "article.dat", "curwz.vbd"})
            QVERIFY2(!QFile::exists(env.path(QLatin1String(name))), name);
    }

    void pendingUpdate() {
        // This also makes the update folder.
        const QString installer = PrepareStagedInstallerPath();
        QVERIFY(QFileInfo(env.path(QStringLiteral("update"))).isDir());
        // Only flag 1 with the staged file present counts as pending; flag 1 without the file, and
        // flag 2, do not.
        QVERIFY(!UpdatePending(installer));
        settings::WriteUpdateFlag(1);
        QVERIFY(!UpdatePending(installer)); // flag without a staged file: start normally
        QVERIFY(QFile(installer).open(QIODevice::WriteOnly));
        QVERIFY(UpdatePending(installer));
        settings::WriteUpdateFlag(2);
        QVERIFY(!UpdatePending(installer));
    }

    // Qt reads "[*]" in a window title as the place of a modified mark and drops it.
    void titleShowsTheNameAsItIs() {
        TfmMain w({});
        // Making the native window gives windowHandle(), whose title is what the platform shows,
        // so a literal [*] must reach it.
        w.winId();
        for (const QString& name : {QStringLiteral("第[*]课.vbd"), QStringLiteral("[*][*]x[*].vbd")}) {
            w.documents->OpenDocument(writeDoc(name, {}));
            QCOMPARE(w.windowHandle()->title(), kBase + QStringLiteral("   ") + name);
        }
    }
};

QTEST_MAIN(DocumentWiringTest)
#include "tst_documentwiring.moc"
