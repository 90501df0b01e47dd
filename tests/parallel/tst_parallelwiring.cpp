/*
 * Builds the main window and checks that three checkable entries of the follow menu sit next to
 * each other in the given order. It then switches sentence pairing and right covering on through
 * their actions. With the caret in the second sentence of the main pane, it expects a single
 * sentence mark on that sentence's counterpart and a single cover mark in the other pane.
 * Triggering the cover action a second time removes the cover.
 */
#include "app/TfmMain.h"
#include "panes/PaneMarks.h"
#include "parallel/ParallelMarks.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

class ParallelWiringTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    // Runs before every test function.
    void init() { ScriptedDialogs::install(); }

    void menuSwitchesMarkTheReadingPage() {
        TfmMain w({});
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList captions;
        for (QAction* action : w.menuFollow->actions())
            if (action->isCheckable())
                captions << action->text();
        const QStringList switches{u"句子对照"_s, u"遮盖译文"_s, u"遮盖原文"_s};
        // Only the order and adjacency of the three switches are checked, not where they sit in
        // the menu.
        QCOMPARE(captions.mid(captions.indexOf(switches.first()), 3), switches);
        QVERIFY(w.parallel);

        w.MemMain->setPlainText(u"It rains. We stay at home."_s);
        w.Memo2->setPlainText(u"下雨了。我们待在家里。"_s);
        w.suiRadioButton3->click();
        auto* pairs = w.findChild<QAction*>(u"FollowPairs"_s);
        auto* coverRight = w.findChild<QAction*>(u"FollowCoverRight"_s);
        QVERIFY(pairs && coverRight);
        // Each trigger toggles a checkable action, so one trigger apiece leaves both checked.
        pairs->trigger();
        coverRight->trigger();
        QVERIFY(pairs->isChecked() && coverRight->isChecked());
        // Caret-driven marks are checked only after the alignment is current.
        QTRY_VERIFY(w.parallel->isCurrent());
        w.MemMain->setFocus();
        QTRY_VERIFY(w.MemMain->hasFocus());
        QTextCursor cursor = w.MemMain->textCursor();
        // "It rains. " takes positions 0 to 9, so 12 lies in "We stay at home.", whose counterpart
        // is expected in Memo2.
        cursor.setPosition(12);
        w.MemMain->setTextCursor(cursor);
        QCOMPARE(PaneMarks::of(*w.Memo2).layer(PaneMarks::Sentence).size(), 1);
        QCOMPARE(PaneMarks::of(*w.Memo2).layer(PaneMarks::Sentence).first().cursor.selectedText(),
                 u"我们待在家里。"_s);
        // A caret move leaves the cover as a single mark.
        QCOMPARE(PaneMarks::of(*w.Memo2).layer(PaneMarks::Cover).size(), 1);
        // A second trigger unchecks the action, and the cover goes at once.
        coverRight->trigger();
        QCOMPARE(PaneMarks::of(*w.Memo2).layer(PaneMarks::Cover).size(), 0);
    }
};

QTEST_MAIN(ParallelWiringTest)
#include "tst_parallelwiring.moc"
