/*
 * Drives the find and replace dialogs of a main window through its menu actions, then checks the
 * selection and text of MemMain. init builds a new window for each test and looks up its
 * FindDialog and ReplaceDialog children; cleanup destroys the window. ScriptedDialogs collects the
 * text of any message box, so a test can assert that none appeared, or exactly one.
 */
#include "app/TfmMain.h"
#include "panes/FindDialog.h"
#include "panes/ReplaceDialog.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Anchors at start and extends to end with KeepAnchor, so the selection spans start to end; equal
// values just place the caret.
void select(QPlainTextEdit* pane, int start, int end) {
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
}

QPair<int, int> selection(const QPlainTextEdit* pane) {
    return {pane->textCursor().selectionStart(), pane->textCursor().selectionEnd()};
}

} // namespace

class FindReplaceTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TfmMain> w;
    FindDialog* find = nullptr;
    ReplaceDialog* replace = nullptr;

    // Replaces MemMain's text and sets the selection; the default 0, 0 leaves the caret at the
    // start, so a search runs from the top.
    void setText(const QString& text, int start = 0, int end = 0) {
        w->MemMain->setPlainText(text);
        select(w->MemMain, start, end);
    }

private slots:
    void init() {
        dialogs = ScriptedDialogs::install();
        w = std::make_unique<TfmMain>(QStringList());
        find = w->findChild<FindDialog*>();
        replace = w->findChild<ReplaceDialog*>();
        // Both dialogs must exist as children of the window before any test uses them.
        QVERIFY(find && replace);
    }
    void cleanup() { w.reset(); }

    // The menu's find items reach the commands, which act on the left pane; undo takes a replace back.
    void editMenuReachesTheCommands() {
        setText(QStringLiteral("abc abc"));
        w->N48->trigger();
        QVERIFY(find->isVisible());
        find->FindText->setText(QStringLiteral("abc"));
        w->N49->trigger();
        // The first "abc" of "abc abc" spans 0 to 3, so N49 must select the earliest match after
        // the caret.
        QCOMPARE(selection(w->MemMain), qMakePair(0, 3));
        w->N50->trigger();
        QVERIFY(replace->isVisible());
        replace->FindText->setText(QStringLiteral("abc"));
        replace->ReplaceText->setText(QStringLiteral("x"));
        replace->ReplaceAll->click();
        QCOMPARE(w->MemMain->toPlainText(), QStringLiteral("x x"));
        // A single N25 must restore both replaced words, so replace all has to be one undo step.
        w->N25->trigger();
        QCOMPARE(w->MemMain->toPlainText(), QStringLiteral("abc abc"));
        QVERIFY(dialogs->messages.isEmpty());
        // With no match, the only message is the not-found text quoting the searched string.
        find->FindText->setText(QStringLiteral("none"));
        w->N49->trigger();
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("找不到\"none\"")});
    }

    // The left pane out of sight: the match still lands and the pane is brought into view.
    void matchInAHiddenPaneIsShown() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        setText(QStringLiteral("left text with a word"));
        find->FindText->setText(QStringLiteral("word"));

        // With TabSheet3 in front MemMain is hidden; N49 must bring TabSheet1 back, select "word"
        // at 17 to 21 and give MemMain focus.
        w->PageControl1->setCurrentWidget(w->TabSheet3);
        w->N49->trigger();
        QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
        QVERIFY(w->MemMain->isVisible());
        QCOMPARE(selection(w->MemMain), qMakePair(17, 21));
        QCOMPARE(QApplication::focusWidget(), w->MemMain);

        // The caret goes back to 0 so the second search finds the same match; suiRadioButton2
        // hides MemMain, and N49 must then show both panes with suiRadioButton3 checked.
        select(w->MemMain, 0, 0);
        w->suiRadioButton2->click();
        QVERIFY(!w->MemMain->isVisible());
        w->N49->trigger();
        QVERIFY(w->MemMain->isVisible() && w->Memo2->isVisible());
        QVERIFY(w->suiRadioButton3->isChecked());
        QCOMPARE(selection(w->MemMain), qMakePair(17, 21));
        QVERIFY(dialogs->messages.isEmpty());
    }
};

QTEST_MAIN(FindReplaceTest)
#include "tst_findreplace.moc"
