/*
 * Exercises find, find next, replace and replace all on a single plain text pane, with scripted
 * message boxes collecting not-found messages. Each slot gets a new window, pane, FindCommands and
 * EditCommands. FindCommands provides the two dialogs and gets a reveal callback that counts its
 * calls and shows the pane. EditCommands supplies the undo that checks replace all is one step.
 * The last slot compares replace all with a model built on ScanText over 300 seeded random cases.
 */
#include "core/text/ScanText.h"
#include "panes/EditCommands.h"
#include "panes/FindCommands.h"
#include "panes/FindDialog.h"
#include "panes/ReplaceDialog.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <memory>

namespace {

// Anchor at start, cursor at end; equal values give a bare caret.
void select(QPlainTextEdit* pane, int start, int end) {
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
}

// Start and end come back in order, whatever the direction of the selection.
QPair<int, int> selection(const QPlainTextEdit* pane) {
    return {pane->textCursor().selectionStart(), pane->textCursor().selectionEnd()};
}

} // namespace

// Find and replace on a plain pane; the main window's wiring is checked in tests/app.
class FindCommandsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<QWidget> window;
    QPlainTextEdit* left = nullptr;
    int reveals = 0;
    std::unique_ptr<FindCommands> commands;
    std::unique_ptr<EditCommands> edit; // the undo of the menu "编辑"
    FindDialog* find = nullptr;
    ReplaceDialog* replace = nullptr;

    // Replaces the text, then sets the selection; the defaults give a caret at 0.
    void setText(const QString& text, int start = 0, int end = 0) {
        left->setPlainText(text);
        select(left, start, end);
    }

private slots:
    void init() {
        dialogs = ScriptedDialogs::install();
        window = std::make_unique<QWidget>();
        left = new QPlainTextEdit(window.get());
        reveals = 0;
        // Counting the calls lets a test see whether a match asked for the pane to be revealed.
        commands = std::make_unique<FindCommands>(*window, *left, [this] {
            ++reveals;
            left->show();
        });
        edit = std::make_unique<EditCommands>(*window, *left);
        find = commands->FindDialog1;
        replace = commands->ReplaceDialog1;
    }
    // Reset in this order because edit and commands were built on the window and pane, which must
    // outlive them.
    void cleanup() {
        edit.reset();
        commands.reset();
        window.reset();
    }

    void findDownWithAndWithoutCase() {
        setText(QStringLiteral("Hello world, hello World"));
        commands->N48Click();
        QVERIFY(find->isVisible() && !find->isModal());
        QVERIFY(!find->FindNext->isEnabled()); // nothing to look for yet
        // In "Hello world, hello World", world is at [6,11) and World at [19,24). A third search
        // finds nothing past 24, shows the message and keeps the selection.
        find->FindText->setText(QStringLiteral("world"));
        find->FindNext->click();
        QCOMPARE(selection(left), qMakePair(6, 11));
        find->FindNext->click();
        QCOMPARE(selection(left), qMakePair(19, 24)); // World: case is ignored
        find->FindNext->click();
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("找不到\"world\"")});
        QCOMPARE(selection(left), qMakePair(19, 24)); // not found leaves the selection

        // With case matched and the caret at 7, the only "world" starts at 6, behind the caret, so
        // a second message comes and the caret stays.
        find->MatchCase->setChecked(true);
        select(left, 7, 7);
        find->FindNext->click();
        QCOMPARE(dialogs->messages.size(), 2);
        QCOMPARE(selection(left), qMakePair(7, 7));
    }

    void findUpReachesTheStart() {
        // The caret at 17 is the end of the text. Searching up finds [12,17), and N49Click goes on
        // upward to [0,5).
        setText(QStringLiteral("hello there hello"), 17, 17);
        commands->N48Click();
        find->FindText->setText(QStringLiteral("hello"));
        find->Up->setChecked(true);
        find->FindNext->click();
        QCOMPARE(selection(left), qMakePair(12, 17));
        commands->N49Click(); // find next keeps the dialog's direction
        QCOMPARE(selection(left), qMakePair(0, 5));
        QVERIFY(dialogs->messages.isEmpty());
    }

    void findNextWithoutTextOpensTheDialog() {
        setText(QStringLiteral("abc abc"));
        // With an empty search text, find next opens the dialog instead of showing a not-found
        // message.
        commands->N49Click();
        QVERIFY(find->isVisible());
        QVERIFY(dialogs->messages.isEmpty());
        find->FindText->setText(QStringLiteral("abc"));
        find->hide();
        // Once there is text, find next works with the dialog hidden: first [0,3), then [4,7).
        commands->N49Click();
        commands->N49Click();
        QCOMPARE(selection(left), qMakePair(4, 7));
        QVERIFY(!find->isVisible());
    }

    // A match in the hidden pane asks for the pane to be revealed, then lands with the focus.
    void matchInAHiddenPaneAsksToRevealIt() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        setText(QStringLiteral("left text with a word"));
        find->FindText->setText(QStringLiteral("word"));
        // "word" is at [17,21) of the visible pane, so no reveal is asked for. Once the pane is
        // hidden, the same search calls the callback once.
        commands->N49Click();
        QCOMPARE(reveals, 0); // in sight already
        select(left, 0, 0);
        left->hide();
        commands->N49Click();
        QCOMPARE(reveals, 1);
        QVERIFY(left->isVisible());
        QCOMPARE(selection(left), qMakePair(17, 21));
        QCOMPARE(QApplication::focusWidget(), left);
        QVERIFY(dialogs->messages.isEmpty());
    }

    void replaceIgnoresCaseOfTheSelectionThenSearchesWithCase() {
        // The selected ABC is replaced although MatchCase is on, because the selection is compared
        // without case. The next search keeps case and lands on abc at [2,5).
        setText(QStringLiteral("ABC abc ABC"), 0, 3);
        commands->N50Click();
        QVERIFY(replace->isVisible() && !replace->isModal());
        QVERIFY(!replace->Replace->isEnabled() && !replace->ReplaceAll->isEnabled());
        replace->FindText->setText(QStringLiteral("abc"));
        replace->ReplaceText->setText(QStringLiteral("x"));
        replace->MatchCase->setChecked(true);
        replace->Replace->click();
        QCOMPARE(left->toPlainText(), QStringLiteral("x abc ABC"));
        QCOMPARE(selection(left), qMakePair(2, 5)); // the next match, with case
        // Replacing [2,5) gives "x x ABC". ABC differs in case, so the message comes and the caret
        // stays after the new x, at 3.
        replace->Replace->click();
        QCOMPARE(left->toPlainText(), QStringLiteral("x x ABC"));
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("找不到\"abc\"")});
        QCOMPARE(selection(left), qMakePair(3, 3)); // the caret after the replacement
        // Find next of the replace dialog only selects.
        select(left, 0, 0);
        // Without case, find next from 0 selects ABC at [4,7) and leaves the text alone.
        replace->MatchCase->setChecked(false);
        replace->FindNext->click();
        QCOMPARE(selection(left), qMakePair(4, 7));
        QCOMPARE(left->toPlainText(), QStringLiteral("x x ABC"));
    }

    void replaceAllIsOnePassAndOneUndoStep() {
        setText(QStringLiteral("banana\nAnna"));
        // Case is not matched, so the A of Anna is replaced too. Inserted text is never searched
        // again, so banana becomes baanaanaa and the caret ends at 16.
        replace->FindText->setText(QStringLiteral("a"));
        replace->ReplaceText->setText(QStringLiteral("aa"));
        replace->ReplaceAll->click();
        QCOMPARE(left->toPlainText(), QStringLiteral("baanaanaa\naannaa"));
        QCOMPARE(selection(left), qMakePair(16, 16));
        QVERIFY(dialogs->messages.isEmpty()); // replace all ends without a message
        // One undo restores the whole original text, so all the replacements form a single step.
        edit->N25Click();
        QCOMPARE(left->toPlainText(), QStringLiteral("banana\nAnna"));
        edit->N25Click(); // the second undo takes the first back
        QCOMPARE(left->toPlainText(), QStringLiteral("baanaanaa\naannaa"));

        // The matching selection is replaced too, in the same undo step.
        setText(QStringLiteral("cat concat cat cats"), 0, 3);
        // CAT matches cat without case, and WholeWord skips concat and cats. The selected cat and
        // the one at 11 are removed, and one undo brings both back.
        replace->FindText->setText(QStringLiteral("CAT"));
        replace->ReplaceText->setText(QString());
        replace->WholeWord->setChecked(true);
        replace->ReplaceAll->click();
        QCOMPARE(left->toPlainText(), QStringLiteral(" concat  cats"));
        edit->N25Click();
        QCOMPARE(left->toPlainText(), QStringLiteral("cat concat cat cats"));
        QVERIFY(dialogs->messages.isEmpty());

        // Text between the matches is written back as it was, no-break spaces included.
        const QString nbsp(QChar(0x00A0));
        // toRawText is used because toPlainText turns no-break spaces into plain spaces; in raw
        // text the line break appears as a paragraph separator.
        setText(QStringLiteral("x") + nbsp + QStringLiteral("y\nx") + nbsp + QStringLiteral("y"));
        replace->FindText->setText(QStringLiteral("x"));
        replace->ReplaceText->setText(QStringLiteral("z"));
        replace->WholeWord->setChecked(false);
        replace->ReplaceAll->click();
        QCOMPARE(left->document()->toRawText(), QStringLiteral("z") + nbsp + QStringLiteral("y") +
                                                    QChar(QChar::ParagraphSeparator) + QStringLiteral("z") +
                                                    nbsp + QStringLiteral("y"));
    }

    // Replace all puts the result in at once; it must equal replacing match after match.
    void replaceAllEqualsOneReplaceAfterAnother() {
        // The texts mix both cases of a, spaces and a CJK character. Replacements include the
        // empty string and ones containing the search text, so rescanning would show.
        const QString alphabet = QStringLiteral("aAb 中");
        const QString replacements[] = {QString(), QStringLiteral("a"), QStringLiteral("b "),
                                        QStringLiteral("中a")};
        // A fixed seed makes a failing round repeat with the same context.
        QRandomGenerator random(7);
        const auto randomText = [&](int length) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += alphabet[random.bounded(int(alphabet.size()))];
            return text;
        };
        for (int round = 0; round < 300; ++round) {
            const QString text = randomText(random.bounded(1, 24));
            const QString what = randomText(random.bounded(1, 3));
            const QString with = replacements[random.bounded(4)];
            // start is in [0, size] and end in [start, size], so the selection may be empty or
            // cover the whole text.
            const int start = random.bounded(int(text.size()) + 1);
            const int end = start + random.bounded(int(text.size()) - start + 1);
            const bool matchCase = random.bounded(2), wholeWord = random.bounded(2);
            unsigned options = FindOption::Down | FindOption::ReplaceAll;
            options |= (matchCase ? FindOption::MatchCase : 0u) | (wholeWord ? FindOption::WholeWord : 0u);

            QString expected = text;
            qsizetype from = start, length = end - start;
            // Mirrors replaceIgnoresCase: a selection equal to the search text without case is
            // replaced first, whatever MatchCase says.
            if (expected.mid(from, length).compare(what, Qt::CaseInsensitive) == 0) {
                expected.replace(from, length, with);
                from += with.size();
                length = 0;
            }
            // The scan resumes after each inserted text. from and length end as the expected
            // selection, which is the original selection when nothing was replaced.
            while (const auto match = ScanText(expected, from, length, what, options)) {
                expected.replace(*match, what.size(), with);
                from = *match + with.size();
                length = 0;
            }

            setText(text, start, end);
            replace->FindText->setText(what);
            replace->ReplaceText->setText(with);
            replace->MatchCase->setChecked(matchCase);
            replace->WholeWord->setChecked(wholeWord);
            replace->ReplaceAll->click();
            // Printed when a check fails, giving the text, selection, search, replacement and both
            // flags.
            const QString context = QStringLiteral("%1 [%2,%3) %4 -> %5 case %6 word %7")
                                        .arg(text)
                                        .arg(start)
                                        .arg(end)
                                        .arg(what, with)
                                        .arg(matchCase)
                                        .arg(wholeWord);
            QVERIFY2(left->toPlainText() == expected, qPrintable(context));
            QVERIFY2(selection(left) == qMakePair(int(from), int(from + length)), qPrintable(context));
        }
    }
};

QTEST_MAIN(FindCommandsTest)
#include "tst_findcommands.moc"
