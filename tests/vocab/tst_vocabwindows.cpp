/*
 * Drives the word-gloss popup, the notebook window and the vocabulary marker against a real
 * QPlainTextEdit and a small SQLite dictionary that is built once per run. Each test builds a
 * Setup. Its WordGlosses records speak and online requests in string lists instead of acting on
 * them, and its VocabularyServices keeps the notebook in a separate file for each test. Buttons
 * are pressed through the accessibility action interface, so every press also checks that the
 * button has an accessible name. Scripted dialogs are installed again before each test, so a test
 * that expects no messages starts from an empty list.
 */
#include "support/TestSupport.h"

#include "panes/PaneMarks.h"
#include "vocab/GlossPopup.h"
#include "vocab/NotebookWindow.h"
#include "vocab/VocabularyMarker.h"
#include "vocab/VocabularyServices.h"
#include "vocab/WordGlosses.h"

#include "core/words/NotebookExport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace {

// Writes the fixture dictionary at path: one table of six words, each with a phonetic and a
// Chinese explanation. The gloss tests look up "go", "child" and "home" here.
void makeDictionary(const QString& path) {
    {
        // The connection has its own name so it can be removed below without touching the default
        // connection. The inner block destroys db and q first, because removeDatabase expects no
        // handle or query on the connection to remain.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fixture"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The word column uses COLLATE NOCASE, so equality lookups on it ignore case.
        QVERIFY(q.exec(u"CREATE TABLE 英语单词 (单词 TEXT NOT NULL COLLATE NOCASE, 音标 TEXT, 解释 TEXT)"_s));
        for (const char* row : {"go|/ɡəʊ/|v. 去；走", "the|/ðə/|art. 这", "child|/tʃaɪld/|n. 孩子",
                                "home|/həʊm/|n. 家", "and|/ænd/|conj. 和", "they|/ðeɪ/|pron. 他们"}) {
            // Each row string splits on '|' into word, phonetic and explanation, and the values
            // are bound in that column order.
            const QStringList f = QString::fromUtf8(row).split(u'|');
            q.prepare(u"INSERT INTO 英语单词 VALUES (?, ?, ?)"_s);
            for (const QString& value : f)
                q.addBindValue(value);
            QVERIFY(q.exec());
        }
    }
    // Runs after the scope closes, so no handle to the named connection is still alive when it is
    // dropped.
    QSqlDatabase::removeDatabase(u"fixture"_s);
}

// Presses a button the way a screen reader does; the press arrives a moment later.
void press(QAbstractButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && accessible->actionInterface());
    // A button with no accessible name fails here, so each press also checks that a screen reader
    // can name it.
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    // The spy must exist before doAction, because clicked arrives later from the event loop.
    // wait() runs that loop and fails after 2000 ms if no click arrives.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(clicked.wait(2000));
}

// The names of an accessible interface and all below it.
QStringList namesBelow(QAccessibleInterface* iface) {
    // Walks depth-first and puts a parent's name before its children's, so a label anywhere inside
    // the window is found.
    QStringList names{iface->text(QAccessible::Name)};
    for (int i = 0; i < iface->childCount(); ++i)
        names += namesBelow(iface->child(i));
    return names;
}

// Puts the caret one character into the first occurrence of before, inside the word rather than at
// its edge.
void placeCaret(QPlainTextEdit& pane, const QString& before) {
    QTextCursor cursor = pane.textCursor();
    // For "went" in "The children went home.", indexOf gives 13, so the caret lands at 14, between
    // w and e. Text that is absent gives -1 + 1 = 0, the start.
    cursor.setPosition(static_cast<int>(pane.toPlainText().indexOf(before)) + 1);
    pane.setTextCursor(cursor);
}

} // namespace

class VocabWindowsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Kept between calls so tests can script file-dialog answers and read the messages that were
    // shown.
    std::shared_ptr<ScriptedDialogs> dialogs;
    QString dict;

    // Members are built in declaration order. glosses must come after pane, services, spoken and
    // online, because its first two callbacks capture this and append to those lists. Its third
    // callback supplies the title stored with each notebook entry.
    struct Setup {
        QPlainTextEdit pane;
        VocabularyServices services;
        QStringList spoken, online;
        WordGlosses glosses;
        Setup(const QString& dictPath, const QString& notebookPath)
            : services([dictPath] { return dictPath; }, notebookPath),
              glosses(pane, services,
                      {[this](const QString& w) { spoken << w; }, [this](const QString& w) { online << w; },
                       [] { return u"A walk"_s; }}) {
            pane.resize(600, 300);
            // The second line holds "zorbl", which the fixture dictionary lacks; the unknown-word
            // and marker tests depend on that.
            pane.setPlainText(u"The children went home. They slept.\nzorbl and more"_s);
            pane.show();
        }
    };

private slots:
    // Runs once before all tests, so every test shares one dictionary file; init below runs before
    // each test.
    void initTestCase() {
        dict = env.path(u"dict.mdb"_s);
        makeDictionary(dict);
    }
    void init() { dialogs = ScriptedDialogs::install(); }

    void glossAtCaretSpeaksAndAdds() {
        Setup s(dict, env.path(u"a.sqlite"_s));
        // The caret sits inside "went", yet the popup shows the row for "go", so the lookup maps
        // the written form to the stored word.
        placeCaret(s.pane, u"went"_s);
        QVERIFY(s.glosses.showAtCaret());
        GlossPopup& popup = s.glosses.popup();
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.word->text(), u"go"_s);
        QCOMPARE(popup.phonetic->text(), u"/ɡəʊ/"_s);
        QCOMPARE(popup.explanation->text(), u"v. 去；走"_s);
        // The online button stays hidden while the dictionary knows the word.
        QVERIFY(!popup.online->isVisibleTo(&popup));
        press(popup.speak);
        QCOMPARE(s.spoken, QStringList{u"go"_s});
        press(popup.add);
        QCOMPARE(popup.add->text(), u"已加入生词本"_s);
        // A screen reader hears the caption the button shows now.
        QCOMPARE(QAccessible::queryAccessibleInterface(popup.add)->text(QAccessible::Name),
                 u"已加入生词本"_s);
        // The stored entry keeps the form as written, the sentence up to its full stop and the
        // title that comes from the Setup callback.
        const QList<NotebookEntry> entries = s.services.notebook().entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().word, u"go"_s);
        QCOMPARE(entries.first().form, u"went"_s);
        QCOMPARE(entries.first().sentence, u"The children went home."_s);
        QCOMPARE(entries.first().title, u"A walk"_s);
        // Showing the same word and adding it again changes the caption and still leaves one
        // entry, so a duplicate is not stored.
        QVERIFY(s.glosses.showAtCaret());
        press(popup.add);
        QCOMPARE(popup.add->text(), u"生词本里已有"_s);
        QCOMPARE(s.services.notebook().entries().size(), 1);
        // Neither add raised a message dialog.
        QVERIFY(dialogs->messages.isEmpty());
    }

    void glossUnderTheRestingMouse() {
        Setup s(dict, env.path(u"b.sqlite"_s));
        QVERIFY(QTest::qWaitForWindowExposed(&s.pane));
        QTextCursor word(s.pane.document());
        // Two characters into "children" keeps the point inside the word, away from both edges.
        word.setPosition(static_cast<int>(s.pane.toPlainText().indexOf(u"children")) + 2);
        const QPoint at = s.pane.cursorRect(word).center();
        QTest::mouseMove(s.pane.viewport(), at);
        // Only a mouse move is sent; the popup must appear by itself within 3000 ms while the
        // pointer rests.
        QTRY_VERIFY_WITH_TIMEOUT(s.glosses.popup().isVisible(), 3000);
        QCOMPARE(s.glosses.popup().word->text(), u"child"_s);
        s.glosses.popup().hide();
        // Far right of a short line is no word.
        QVERIFY(!s.glosses.showAt(QPoint(s.pane.viewport()->width() - 5, at.y())));
        // A point past the end of the first line makes showAt return false and leaves the popup
        // hidden.
        QVERIFY(!s.glosses.popup().isVisible());
    }

    // The popup is a window of the application's accessible tree, read and worked from the keyboard.
    void popupIsAWindowAScreenReaderReads() {
        Setup s(dict, env.path(u"g.sqlite"_s));
        QVERIFY(QTest::qWaitForWindowExposed(&s.pane));
        // Records accessibility events from here on, so the DialogStart of the first show is
        // caught.
        AccessibilityEvents events;
        placeCaret(s.pane, u"went"_s);
        QVERIFY(s.glosses.showAtCaret());
        GlossPopup& popup = s.glosses.popup();
        QVERIFY(events.contains(QAccessible::DialogStart, &popup));

        // The popup must be a top-level child of the application's accessible interface. The
        // matching child is kept so its name can be read again after the word changes.
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        QAccessibleInterface* window = nullptr;
        for (int i = 0; i < application->childCount(); ++i)
            if (application->child(i)->object() == &popup)
                window = application->child(i);
        QVERIFY(window);
        QVERIFY(window->role() == QAccessible::Dialog || window->role() == QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), u"词义：go"_s);
        const QStringList names = namesBelow(window);
        for (const QString& text : {u"go"_s, u"/ɡəʊ/"_s, u"v. 去；走"_s})
            QVERIFY2(names.contains(text), qPrintable(names.join(u'|')));

        // Tab goes from button to button; Escape closes.
        QTRY_VERIFY(popup.isActiveWindow());
        // Once the popup is active, focus starts on the speak button, so keyboard users land on a
        // control at once.
        QCOMPARE(QApplication::focusWidget(), popup.speak);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), popup.add);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!popup.isVisible());

        // Another word while it is open is announced too.
        QVERIFY(s.glosses.showAtCaret());
        // Events are cleared so the check below sees only what the second word caused: NameChanged
        // on the open popup. The window interface fetched earlier then reports the new word.
        events.clear();
        placeCaret(s.pane, u"home"_s);
        QVERIFY(s.glosses.showAtCaret());
        QVERIFY(events.contains(QAccessible::NameChanged, &popup));
        QCOMPARE(window->text(QAccessible::Name), u"词义：home"_s);
    }

    void withoutDictionaryTheOnlineWindowIsOffered() {
        // The dictionary path names a file no test creates, so every lookup fails for want of a
        // dictionary.
        Setup s(env.path(u"missing.mdb"_s), env.path(u"c.sqlite"_s));
        placeCaret(s.pane, u"home"_s);
        QVERIFY(s.glosses.showAtCaret());
        GlossPopup& popup = s.glosses.popup();
        QVERIFY2(popup.explanation->text().contains(u"找不到词典文件"_s),
                 qPrintable(popup.explanation->text()));
        // With no dictionary text, the online button is shown. Pressing it passes the word to the
        // online callback, which here only records it.
        QVERIFY(popup.online->isVisibleTo(&popup));
        press(popup.online);
        QCOMPARE(s.online, QStringList{u"home"_s});
    }

    void unknownAndOverlongWords() {
        Setup s(dict, env.path(u"d.sqlite"_s));
        placeCaret(s.pane, u"zorbl"_s);
        QVERIFY(s.glosses.showAtCaret());
        // No source knows it: the nearest real words are offered.
        const QString shown = s.glosses.popup().explanation->text();
        QVERIFY2(shown.startsWith(u"词典里没有这个词。\n您要找的是不是："_s), qPrintable(shown));
        QVERIFY(s.glosses.popup().online->isVisibleTo(&s.glosses.popup()));
        // A word with no Chinese that WordNet knows gets its English definition, marked as such.
        s.pane.setPlainText(u"They quarantine zorbl."_s);
        // "quarantine" is not in the fixture dictionary, so its text has to come from the English
        // source.
        placeCaret(s.pane, u"quarantine"_s);
        QVERIFY(s.glosses.showAtCaret());
        QVERIFY2(s.glosses.popup().explanation->text().startsWith(u"英文释义（词典里没有中文）："_s),
                 qPrintable(s.glosses.popup().explanation->text()));
        // A capital kept where no sentence starts makes a name, also where a sentence starts.
        s.pane.setPlainText(u"Zorbl went home.\nThey and Zorbl slept."_s);
        // The caret is at the very start, on "Zorbl" where a sentence begins. The capitalised
        // "Zorbl" in the middle of the second line is what makes it a name.
        s.pane.moveCursor(QTextCursor::Start);
        QVERIFY(s.glosses.showAtCaret());
        QCOMPARE(s.glosses.popup().explanation->text(), u"人名或地名，词典里没有。"_s);
        // One 10000-character token: the explanation states its length, the word label stays under
        // 100 characters, and adding it is disabled.
        s.pane.setPlainText(QString(10000, u'x'));
        QVERIFY(s.glosses.showAtCaret());
        QVERIFY(s.glosses.popup().explanation->text().contains(u"10000"_s));
        QVERIFY(s.glosses.popup().word->text().size() < 100);
        QVERIFY(!s.glosses.popup().add->isEnabled());
    }

    void notebookWindow() {
        Setup s(dict, env.path(u"e.sqlite"_s));
        // Adds three entries, oldest to newest: apple, go, child. "\\n" in C++ is a literal
        // backslash and n, not a line break; the table shows it as "；".
        for (const char* word : {"apple", "go", "child"})
            QVERIFY(s.services.addToNotebook({0,
                                              QString::fromLatin1(word),
                                              QString::fromLatin1(word),
                                              u"/x/"_s,
                                              u"解释\\n第二行"_s,
                                              QString::fromLatin1(word) + u" here."_s,
                                              u"T"_s,
                                              {}}));
        NotebookWindow window(s.services);
        window.ShowWindow();
        QCOMPARE(window.table->rowCount(), 3);
        QCOMPARE(window.table->item(0, 0)->text(), u"child"_s); // newest first
        QCOMPARE(window.table->item(0, 2)->text(), u"解释；第二行"_s);
        window.order->setCurrentIndex(2); // by word
        QCOMPARE(window.table->item(0, 0)->text(), u"apple"_s);
        // Search ignores case: "GO" leaves only the go row.
        window.search->setText(u"GO"_s);
        QCOMPARE(window.table->rowCount(), 1);
        window.search->clear();
        // After the search is cleared the table keeps word order (apple, child, go), so row 1 is
        // child. Removing it leaves apple and go.
        window.table->selectRow(1);
        press(window.remove);
        QCOMPARE(window.table->rowCount(), 2);
        QCOMPARE(s.services.notebook().words(), (QSet<QString>{u"apple"_s, u"go"_s}));

        const QString anki = env.path(u"out.txt"_s), csv = env.path(u"out.csv"_s);
        // answerFile scripts the reply of the next file dialog. Both files are compared byte for
        // byte with AnkiText and CsvText of the entries in word order.
        dialogs->answerFile(anki);
        press(window.ankiExport);
        dialogs->answerFile(csv);
        press(window.csvExport);
        QFile a(anki), c(csv);
        QVERIFY(a.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
        const QList<NotebookEntry> shown = s.services.notebook().entries({}, NotebookOrder::Word);
        QCOMPARE(a.readAll(), AnkiText(shown));
        QCOMPARE(c.readAll(), CsvText(shown));
        dialogs->cancelNext();
        press(window.csvExport); // cancelled: nothing written, nothing said
        // The two exports that were not cancelled account for both messages.
        QCOMPARE(dialogs->messages.size(), 2);
        for (QWidget* control : {static_cast<QWidget*>(window.search), static_cast<QWidget*>(window.order),
                                 static_cast<QWidget*>(window.table)})
            QVERIFY(!control->accessibleName().isEmpty());
    }

    void marksAreDisplayOnlyAndFollowTyping() {
        Setup s(dict, env.path(u"f.sqlite"_s));
        s.services.addToNotebook({0, u"child"_s, u"children"_s, {}, {}, {}, {}, {}});
        // The undo history is emptied so the later check can show the marker added no undo step.
        s.pane.document()->clearUndoRedoStacks();
        QTextCursor caret = s.pane.textCursor();
        // The caret is put at 3 with no selection; both are checked again after marking.
        caret.setPosition(3);
        s.pane.setTextCursor(caret);
        VocabularyMarker marker(s.pane, s.services);
        // Marking finishes later and is signalled by marked, so each check waits on this spy for
        // up to 5000 ms.
        QSignalSpy marked(&marker, &VocabularyMarker::marked);
        const QString text = s.pane.toPlainText();
        marker.setEnabled(true);
        QVERIFY(marked.wait(5000));
        // Collects the text under each extra selection on the Vocabulary layer, in layer order.
        const auto markedWords = [&] {
            QStringList words;
            for (const QTextEdit::ExtraSelection& mark : PaneMarks::of(s.pane).layer(PaneMarks::Vocabulary))
                words << mark.cursor.selectedText();
            return words;
        };
        // children is in the notebook; slept, zorbl and more are in no word list.
        QCOMPARE(markedWords(), (QStringList{u"children"_s, u"slept"_s, u"zorbl"_s, u"more"_s}));
        // The text, the undo stack, the caret and the selection are all unchanged, so the marks
        // are extra selections drawn over the text, not edits.
        QCOMPARE(s.pane.toPlainText(), text);
        QVERIFY(!s.pane.document()->isUndoAvailable());
        QCOMPARE(s.pane.textCursor().position(), 3);
        QVERIFY(!s.pane.textCursor().hasSelection());

        // Typing at the end starts a new pass, which must mark the appended "children" last.
        s.pane.moveCursor(QTextCursor::End);
        s.pane.insertPlainText(u" children"_s);
        QVERIFY(marked.wait(5000));
        QCOMPARE(markedWords().last(), u"children"_s);
        // Disabling empties the Vocabulary layer at once, without waiting for a signal.
        marker.setEnabled(false);
        QVERIFY(PaneMarks::of(s.pane).layer(PaneMarks::Vocabulary).isEmpty());
    }
};

QTEST_MAIN(VocabWindowsTest)
#include "tst_vocabwindows.moc"
