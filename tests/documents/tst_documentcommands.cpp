/*
 * Tests DocumentCommands against a bare QWidget holding plain text editors, line edits and a read
 * button, with ScriptedDialogs answering file dialogs from a script and recording requests and
 * messages. Before each test, init builds a fresh window and wires the title setter, the
 * stop-reading hook and the history hook into fields, so each test can inspect the title, count
 * stops and read the history entries. cleanup destroys the commands before the window, because the
 * DocumentView handed to them is built from references to the window's widgets. Tests write .vbd
 * documents with WriteDocumentFile, call the command handlers directly, and check results through
 * the widgets, ReadDocumentFile or the raw bytes of the files.
 */
#include "core/documents/ReadingDocument.h"
#include "core/text/AnsiCodec.h"
#include "documents/DocumentCommands.h"
#include "platform/ErrorGuard.h"
#include "support/TestFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// The title the window starts with; tests expect file or article names to be appended to it after
// three spaces.
const QString kBase = QStringLiteral("蓝岸英语阅读器 2012 Build 0320");

} // namespace

// The document commands over plain controls; the main window's wiring is checked in tests/app.
class DocumentCommandsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Shared with the installed dialog handler; tests queue answers or cancels and read back
    // fileRequests and messages.
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<QWidget> window;
    QPlainTextEdit* left = nullptr;
    QPushButton* readButton = nullptr;
    QString title;
    // Number of times the stop-reading hook was called.
    int stops = 0;
    QList<QStringList> history; // name and address of each entry added
    std::unique_ptr<DocumentCommands> commands;

    // Writes the document into the test environment and returns its full path.
    QString writeDoc(const QString& name, const ReadingDocument& d) {
        const QString path = env.path(name);
        WriteDocumentFile(path, d);
        return path;
    }

private slots:
    void init() {
        // A fresh scripted handler for each test, so recorded requests and messages do not carry
        // over.
        dialogs = ScriptedDialogs::install();
        window = std::make_unique<QWidget>();
        left = new QPlainTextEdit(window.get());
        readButton = new QPushButton(window.get());
        // Reset because the commands only write the title through the setter when they change it.
        title = kBase; // as the window starts
        stops = 0;
        history.clear();
        // The unnamed editors and line edits are owned by window; their order follows
        // DocumentView's fields, and the read button comes just before the title setter.
        DocumentView view{*window,
                          *left,
                          *new QPlainTextEdit(window.get()),
                          *new QPlainTextEdit(window.get()),
                          *new QLineEdit(window.get()),
                          *new QLineEdit(window.get()),
                          *readButton,
                          [this](const QString& text) { title = text; }};
        // The first hook counts stops; the second records each name and address added to the
        // history.
        DocumentHooks hooks{[this] { ++stops; },
                            [this](const QString& name, const QString& address) {
                                history.append({name, address});
                            }};
        commands = std::make_unique<DocumentCommands>(std::move(view), std::move(hooks));
    }
    void cleanup() {
        commands.reset();
        window.reset();
    }

    // Opening stops the reading and adds the document to the history under its full path.
    void openStopsReadingAndAddsToHistory() {
        const QString path = writeDoc(QStringLiteral("relative.vbd"), {QStringLiteral("Hi"), {}, {}, {}, {}});
        const QString before = QDir::currentPath();
        // The current folder is switched so the relative name resolves, then restored at once so
        // later tests are not affected. History then holds the name as given with its absolute
        // path, and the title gets "   relative.vbd".
        QDir::setCurrent(QFileInfo(path).absolutePath());
        commands->OpenDocument(QStringLiteral("relative.vbd"));
        QDir::setCurrent(before);
        QCOMPARE(left->toPlainText(), QStringLiteral("Hi"));
        QCOMPARE(stops, 1);
        const QString full = QFileInfo(path).absoluteFilePath();
        QCOMPARE(history, (QList<QStringList>{{QStringLiteral("relative.vbd"), full}}));
        QCOMPARE(commands->CurrentFileName, full);
        QCOMPARE(title, kBase + QStringLiteral("   relative.vbd"));

        commands->OpenDocument(env.path(QStringLiteral("nowhere.vbd"))); // a missing file changes nothing
        QCOMPARE(left->toPlainText(), QStringLiteral("Hi"));
        QCOMPARE(stops, 1);
        QCOMPARE(history.size(), 1);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // N13Click clears the text, and the title suffix becomes two spaces with no name.
    void newSaveAndSaveAs() {
        left->setPlainText(QStringLiteral("draft"));
        commands->N13Click();
        QVERIFY(left->toPlainText().isEmpty());
        QCOMPARE(title, kBase + QStringLiteral("  "));

        // A new document saved as it is: five lines of 16 digits.
        const QString first = env.path(QStringLiteral("first.vbd"));
        dialogs->answerFile(first);
        commands->N15Click();
        // Each line is 16 digits plus CR and LF, so 5 × 18 = 90 bytes.
        QCOMPARE(readAll(first).size(), 5 * 18);
        QCOMPARE(title, kBase + QStringLiteral("   first.vbd"));
        // The save dialog is asked to confirm an overwrite.
        QVERIFY(dialogs->fileRequests.last().overwritePrompt);

        // Save as writes a copy; a later Save still writes the current file, without asking.
        left->setPlainText(QStringLiteral("version two"));
        const QString copy = env.path(QStringLiteral("copy.vbd"));
        dialogs->answerFile(copy);
        // N17Click writes the copy, but the title, and so the current file, stays first.vbd.
        commands->N17Click();
        QCOMPARE(ReadDocumentFile(copy).left, QStringLiteral("version two"));
        QCOMPARE(title, kBase + QStringLiteral("   first.vbd"));
        left->setPlainText(QStringLiteral("version three"));
        const auto asked = dialogs->fileRequests.size();
        commands->N15Click();
        // No new file request: the save went straight to first.vbd.
        QCOMPARE(dialogs->fileRequests.size(), asked);
        QCOMPARE(ReadDocumentFile(first).left, QStringLiteral("version three"));
        QCOMPARE(ReadDocumentFile(copy).left, QStringLiteral("version two"));
    }

    // With both dialogs cancelled, the text, title and messages are unchanged.
    void cancelledDialogsChangeNothing() {
        left->setPlainText(QStringLiteral("keep"));
        dialogs->cancelNext();
        commands->N15Click();
        dialogs->cancelNext();
        commands->N14Click();
        QCOMPARE(left->toPlainText(), QStringLiteral("keep"));
        QCOMPARE(title, kBase);
        QVERIFY(dialogs->messages.isEmpty());
    }

    void failedSaveShowsErrorAndKeepsState() {
        dialogs->answerFile(env.path(QStringLiteral("missing/folder/x.vbd")));
        // guard::run catches the failure and reports it as one message, and the current file and
        // title stay as they were.
        guard::run([&] { commands->N15Click(); }); // as the window's handlers run
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(commands->CurrentFileName.isEmpty());
        QCOMPARE(title, kBase);
    }

    // Columns: the address field, whether to create a real audio file, the file field, and whether
    // the read button should switch to kReadHuman in red. A blank-only address counts as none, any
    // non-blank text counts, and a file field counts only if the file exists.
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
            // The path is filled in at run time because the data rows cannot know the
            // environment's folder.
            fileField = env.path(QStringLiteral("voice.mp3"));
            QVERIFY(QFile(fileField).open(QIODevice::WriteOnly));
        }
        const QString path =
            writeDoc(QStringLiteral("audio.vbd"), {QStringLiteral("t"), {}, {}, audioUrl, fileField});
        commands->OpenDocument(path);
        QCOMPARE(readButton->text(), human ? kReadHuman : kReadTts);
        QCOMPARE(readButton->palette().color(QPalette::ButtonText),
                 human ? QColor(255, 0, 0) : QColor(0, 0, 0));
        // A new document puts the button back to kReadTts.
        commands->N13Click();
        QCOMPARE(readButton->text(), kReadTts);
    }

    // OpenCurrentArticle reads the curwz.vbd just written and shows it under the article's name,
    // and the entry goes into the history with the article's address. A later Save must ask for a
    // name instead of writing over mine.vbd.
    void onlineArticleNeverOverwritesTheEarlierDocument() {
        const QString mine =
            writeDoc(QStringLiteral("mine.vbd"), {QStringLiteral("my own text"), {}, {}, {}, {}});
        commands->OpenDocument(mine);
        writeDoc(QStringLiteral("curwz.vbd"), {QStringLiteral("article text"), {}, {}, {}, {}});
        commands->OpenCurrentArticle(QStringLiteral("第一课"), QStringLiteral("http://127.0.0.1/a.vbd"));
        QCOMPARE(title, kBase + QStringLiteral("   第一课"));
        QCOMPARE(left->toPlainText(), QStringLiteral("article text"));
        QCOMPARE(history.last(),
                 (QStringList{QStringLiteral("第一课"), QStringLiteral("http://127.0.0.1/a.vbd")}));
        dialogs->cancelNext();
        commands->N15Click();
        QCOMPARE(ReadDocumentFile(mine).left, QStringLiteral("my own text"));
        // The only file request is the one from this cancelled save.
        QCOMPARE(dialogs->fileRequests.size(), 1);
    }

    // XT2Click exports the document: the suggested name drops only the final extension, and the
    // output, decoded as ANSI, has the left text with CR LF line ends, a blank line, a
    // 65-character '=' separator and a fixed notice.
    void exportAsText() {
        const QString doc = writeDoc(QStringLiteral("story.v1.vbd"),
                                     {QStringLiteral("Left\nends with break\n"), {}, {}, {}, {}});
        commands->OpenDocument(doc);
        const QString out = env.path(QStringLiteral("story.txt"));
        dialogs->answerFile(out);
        commands->XT2Click();
        const FileDialogRequest& asked = dialogs->fileRequests.last();
        QCOMPARE(asked.fileName, QStringLiteral("story.v1"));
        QCOMPARE(asked.filter, QStringLiteral("文本文件(*.TXT)|*.TXT|所有文件(*.*)|*.*"));
        const QString text = ansi::decode(readAll(out));
        const QString sep(65, QLatin1Char('='));
        QVERIFY(text.startsWith(QStringLiteral("Left\r\nends with break\r\n\r\n") + sep +
                                QStringLiteral("\r\n本文件由[蓝岸英语阅读器]生成，下载地址：")));
        // Empty right text and notes: the second separator, then one empty line.
        QVERIFY(text.endsWith(sep + QStringLiteral("\r\n\r\n")));
    }

    // StripExtension drops the last dot and everything after it, except when that dot is the first
    // character, so ".vbd" stays as it is.
    void stripExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("plain") << QStringLiteral("a.vbd") << QStringLiteral("a");
        QTest::newRow("two dots") << QStringLiteral("a.b.vbd") << QStringLiteral("a.b");
        QTest::newRow("leading dot only") << QStringLiteral(".vbd") << QStringLiteral(".vbd");
        QTest::newRow("no dot") << QStringLiteral("name") << QStringLiteral("name");
    }
    void stripExtension() {
        QFETCH(QString, name);
        QFETCH(QString, stripped);
        QCOMPARE(StripExtension(name), stripped);
    }

    // An imported text is a new, unsaved document; saving asks for a .vbd and never replaces the source.
    void importedTextIsANewUnsavedDocument() {
        const QString old = writeDoc(QStringLiteral("old.vbd"), {QStringLiteral("Old"), {}, {}, {}, {}});
        commands->OpenDocument(old);
        const QString source = env.path(QStringLiteral("story.txt"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written as ANSI with CR LF; the import is expected to give "\n" line ends in the editor.
        file.write(ansi::encode(QStringLiteral("Once upon a time.\r\n从前。")));
        file.close();

        commands->ImportText(source);
        QCOMPARE(left->toPlainText(), QStringLiteral("Once upon a time.\n从前。"));
        // The imported text counts as modified and unsaved: there is no current file, the button
        // shows kReadTts, and nothing is added to the history.
        QVERIFY(left->document()->isModified());
        QVERIFY(commands->CurrentFileName.isEmpty());
        QCOMPARE(readButton->text(), kReadTts);
        QCOMPARE(history.size(), 1); // only the document opened before

        // Picking the source .txt itself as the save target is refused: guard::run returns false,
        // the suggested name was story.vbd, the message names story.txt, and the source bytes are
        // unchanged.
        dialogs->answerFile(source);
        QVERIFY(!guard::run([&] { commands->N15Click(); }));
        QCOMPARE(dialogs->fileRequests.constLast().fileName, QStringLiteral("story.vbd"));
        QVERIFY(dialogs->messages.constLast().contains(QStringLiteral("story.txt")));
        QCOMPARE(readAll(source), ansi::encode(QStringLiteral("Once upon a time.\r\n从前。")));
        QVERIFY(commands->CurrentFileName.isEmpty());

        // Saving to a .vbd path works and makes that path the current file.
        const QString saved = env.path(QStringLiteral("story.vbd"));
        dialogs->answerFile(saved);
        commands->N15Click();
        QCOMPARE(ReadDocumentFile(saved).left, QStringLiteral("Once upon a time.\n从前。"));
        QCOMPARE(commands->CurrentFileName, saved);
    }

    // A file that cannot be imported, or a book whose chapter choice is cancelled, changes nothing.
    void failedImportChangesNothing() {
        const QString doc = writeDoc(QStringLiteral("kept.vbd"), {QStringLiteral("Kept"), {}, {}, {}, {}});
        commands->OpenDocument(doc);
        const QString binary = env.path(QStringLiteral("photo.txt"));
        QFile file(binary);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Binary bytes with embedded NULs; the explicit length of 16 keeps the bytes after the
        // first NUL.
        file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        file.close();
        QVERIFY(messageOf([&] { commands->ImportText(binary); }).contains(QStringLiteral("photo.txt")));
        QCOMPARE(left->toPlainText(), QStringLiteral("Kept"));
        QCOMPARE(commands->CurrentFileName, doc);
        // Still 1 from the earlier open: the failed import did not stop reading.
        QCOMPARE(stops, 1);
    }
};

QTEST_MAIN(DocumentCommandsTest)
#include "tst_documentcommands.moc"
