/*
 * Checks how the main window's panes behave: the three view buttons and their equal split, the
 * bottom strip switch, how scrolling in MemMain carries over to Memo2, context-menu keys, per-pane
 * font and colour, edit commands, and going to a line. Each test builds its own window, usually
 * shown so that sizes and focus are real. ScriptedDialogs answers font, colour and input dialogs,
 * and several cases rely on a dialog with no scripted answer counting as cancelled.
 */
#include "app/TfmMain.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

class PanesTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs;

    static QString longText() {
        // 400 numbered lines, enough to give the vertical scroll bar a range at the window sizes
        // used here.
        QStringList lines;
        for (int i = 1; i <= 400; ++i)
            lines << QStringLiteral("Line %1 of a long reading text").arg(i);
        return lines.join(QLatin1Char('\n'));
    }

private slots:
    void init() { dialogs = ScriptedDialogs::install(); }

    void viewsAndEqualHalves() {
        TfmMain w({});
        w.resize(1001, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window opens in the left view, with MemMain shown and Memo2 hidden.
        QVERIFY(w.MemMain->isVisible() && !w.Memo2->isVisible());
        w.suiRadioButton3->click();
        QTRY_VERIFY(w.Memo2->isVisible());
        // Odd and even widths are tried; the two panes may differ by one pixel when the width does
        // not split evenly.
        for (int width : {1001, 800, 1300}) {
            w.resize(width, 700);
            QTRY_VERIFY(qAbs(w.MemMain->width() - w.Memo2->width()) <= 1);
        }
        w.suiRadioButton2->click();
        QTRY_VERIFY(!w.MemMain->isVisible() && w.Memo2->isVisible());
        w.suiRadioButton1->click();
        QTRY_VERIFY(w.MemMain->isVisible() && !w.Memo2->isVisible());
        // The bottom strip switch gives its height to the pages.
        const int before = w.PageControl1->height();
        w.N79->trigger();
        // N79 must hide Panel4 and give its height to PageControl1.
        QTRY_VERIFY(w.PageControl1->height() > before);
        QVERIFY(!w.Panel4->isVisible());
    }

    void scrollingCarriesOverOnlyFromTheUser() {
        TfmMain w({});
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.MemMain->setPlainText(longText());
        // Memo2 gets twice the text, so it can always scroll as far as MemMain.
        w.Memo2->setPlainText(longText() + QStringLiteral("\n") + longText());
        QApplication::processEvents();
        QScrollBar* left = w.MemMain->verticalScrollBar();
        QScrollBar* right = w.Memo2->verticalScrollBar();
        QVERIFY(left->maximum() > 0);
        // A click below the thumb pages both; the right pane is hidden in the left view and
        // moves by the page it would show, the left pane's.
        const QPoint pageArea(left->width() / 2, left->height() - left->width() * 2);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(left, Qt::LeftButton, {}, pageArea);
        // Three page steps must move past 30, and the hidden right pane must follow to the same
        // value.
        QVERIFY(left->value() > 3 * 10);
        QCOMPARE(right->value(), left->value());
        // Even while hidden, Memo2 keeps MemMain's viewport size, so a page means the same amount
        // in both panes.
        QCOMPARE(w.Memo2->viewport()->size(), w.MemMain->viewport()->size());
        // The wheel moves the right pane by the same amount, not to the same place (side by side,
        // where both panes have their real size).
        w.suiRadioButton3->click();
        QApplication::processEvents();
        // Memo2 is moved 7 ahead first, so the check can tell moving by the same step from jumping
        // to the same place.
        right->setValue(right->value() + 7);
        const int leftBefore = left->value();
        const int rightBefore = right->value();
        const QPoint inside = w.MemMain->viewport()->rect().center();
        // One wheel notch down (an angle delta of -120) sent straight to MemMain's viewport.
        QWheelEvent wheel(inside, w.MemMain->viewport()->mapToGlobal(inside), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.MemMain->viewport(), &wheel);
        QVERIFY(left->value() > leftBefore);
        QCOMPARE(right->value() - rightBefore, left->value() - leftBefore);
        // The pane's own scrolling (keys, the caret) stays in the left pane.
        w.MemMain->setFocus();
        const int rightAfterWheel = right->value();
        const int leftBeforeKeys = left->value();
        // Five PageDown presses scroll MemMain through its own keys, which must not move Memo2.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(w.MemMain, Qt::Key_PageDown);
        QVERIFY(left->value() > leftBeforeKeys);
        QCOMPARE(right->value(), rightAfterWheel);
        // The right pane never moves the left.
        const int leftNow = left->value();
        // Scrolling Memo2 to its end must leave MemMain where it was.
        right->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(left->value(), leftNow);
    }

    void contextShortcutsWorkWhileTheirItemIsHidden() {
        TfmMain w({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        w.MemMain->setPlainText(QStringLiteral("read this"));
        w.MemMain->selectAll();
        w.MemMain->setFocus();
        // N11 starts hidden, yet its Ctrl+Q must still fire once while MemMain has focus.
        QVERIFY(!w.N11->isVisible());
        QSignalSpy readSelection(w.N11, &QAction::triggered);
        QTest::keyClick(w.MemMain, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(readSelection.size(), 1);
        // Shown, the item's own key acts once, not twice.
        w.N11->setVisible(true);
        QTest::keyClick(w.MemMain, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(readSelection.size(), 2);
        w.N11->setVisible(false);
        QTest::keyClick(w.MemMain, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(readSelection.size(), 3);
        // Away from the left pane the key does nothing.
        w.Edit2->setFocus();
        QTest::keyClick(w.Edit2, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(readSelection.size(), 3);
        // N28 is triggered so that whatever N11 started does not outlast the test.
        w.N28->trigger();
    }

    void fontAndBackgroundPerPane() {
        TfmMain w({});
        QFont big(QStringLiteral("Noto Sans CJK SC"));
        big.setPixelSize(30);
        dialogs->answerFont(big);
        // The font change applies to MemMain only; Memo2 and Memo3 keep 16 pixels.
        w.N73->trigger();
        QCOMPARE(w.MemMain->font().pixelSize(), 30);
        QCOMPARE(w.Memo2->font().pixelSize(), 16);
        QCOMPARE(w.Memo3->font().pixelSize(), 16);
        dialogs->answerColor(QColor(255, 255, 200));
        w.N77->trigger();
        QCOMPARE(w.Memo2->palette().color(QPalette::Base), QColor(255, 255, 200));
        // 192, 220, 192 is the base colour that remains on panes whose colour was not changed.
        QCOMPARE(w.MemMain->palette().color(QPalette::Base), QColor(192, 220, 192));
        w.N78->trigger(); // cancelled
        QCOMPARE(w.Memo3->palette().color(QPalette::Base), QColor(192, 220, 192));
    }

    void editCommandsActOnTheLeftPane() {
        TfmMain w({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The edit commands must act on MemMain even with TabSheet3 in front and Memo3 focused,
        // and must leave Memo3 alone.
        w.PageControl1->setCurrentWidget(w.TabSheet3); // the notes page in front
        w.Memo3->setPlainText(QStringLiteral("notes"));
        w.Memo3->setFocus();
        w.MemMain->setPlainText(QStringLiteral("abc"));
        w.N52->trigger();
        w.N43->trigger(); // cut
        QVERIFY(w.MemMain->toPlainText().isEmpty());
        // One cut and then two pastes of "abc" give "abcabc".
        w.N45->trigger(); // paste
        w.N45->trigger();
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("abcabc"));
        QCOMPARE(w.Memo3->toPlainText(), QStringLiteral("notes"));
        w.PageControl1->setCurrentWidget(w.TabSheet1);

        w.MemMain->setPlainText(QStringLiteral("abc"));
        // With focus on Memo2, N52 still selects all of MemMain, N46 empties it and N25 brings the
        // text back.
        w.Memo2->setFocus();
        w.N52->trigger();
        QCOMPARE(w.MemMain->textCursor().selectedText(), QStringLiteral("abc"));
        w.N46->trigger();
        QVERIFY(w.MemMain->toPlainText().isEmpty());
        w.N25->trigger();
        QCOMPARE(w.MemMain->toPlainText(), QStringLiteral("abc"));
        w.N25->trigger(); // the second undo takes the first back
        QVERIFY(w.MemMain->toPlainText().isEmpty());
    }

    void goToLine() {
        TfmMain w({});
        w.MemMain->setPlainText(QStringLiteral("one\ntwo\nthree\n"));
        const auto caretAt = [&](int position) {
            QTextCursor cursor = w.MemMain->textCursor();
            cursor.setPosition(position);
            w.MemMain->setTextCursor(cursor);
        };
        // Lines count from 0; the empty last line is not counted, one past the last is the end.
        const struct {
            const char* answer; // nullptr: cancelled, which answers the filled-in caret line
            int expected;
            bool outOfRange;
        } cases[] = {{nullptr, 4, false}, {"0", 0, false}, {"2", 8, false},
                     {"3", 14, false},    {"4", 0, true},  {"-1", 0, true}};
        for (const auto& c : cases) {
            caretAt(6);
            dialogs->messages.clear();
            if (c.answer)
                dialogs->answerText(QLatin1String(c.answer));
            w.N9->trigger();
            // Every case must open the input dialog with the same title.
            QCOMPARE(dialogs->inputTitles.last(), QStringLiteral("转到以下行"));
            QCOMPARE(w.MemMain->textCursor().position(), c.expected);
            QCOMPARE(dialogs->messages,
                     c.outOfRange ? QStringList{QStringLiteral("行号超出范围！")} : QStringList{});
        }
        caretAt(6);
        // A non-number brings a conversion error message and leaves the caret at 6.
        dialogs->answerText(QStringLiteral("x"));
        w.N9->trigger();
        QVERIFY(dialogs->messages.last().contains(QStringLiteral("'x' is not a valid integer value")));
        QCOMPARE(w.MemMain->textCursor().position(), 6);
    }

    void goToLineCountsWrappedLines() {
        TfmMain w({});
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // 400 repetitions of "word " make one 2000-character paragraph that wraps, followed by a
        // short last line.
        w.MemMain->setPlainText(QStringLiteral("word ").repeated(400) + QStringLiteral("\nlast"));
        dialogs->answerText(QStringLiteral("1"));
        // Display lines are counted, so answering 1 lands inside the wrapped paragraph rather than
        // on its second text line.
        w.N9->trigger();
        QVERIFY2(w.MemMain->textCursor().position() > 0 && w.MemMain->textCursor().position() < 2000,
                 "line 1 is the second display line of the wrapped paragraph");
        // The filled-in number is the caret's display line: going there again stays put.
        const int before = w.MemMain->textCursor().position();
        // No answer is scripted, so the cancelled dialog returns the filled-in line and the caret
        // must stay where it is.
        w.N9->trigger();
        QCOMPARE(w.MemMain->textCursor().position(), before);
    }
};

QTEST_MAIN(PanesTest)
#include "tst_panes.moc"
