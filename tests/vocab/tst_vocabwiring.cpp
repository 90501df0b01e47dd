/*
 * Checks the main window's learning menu. It must carry the three vocabulary commands, and the
 * gloss command's shortcut must clash with no other action. The marking command must be checkable,
 * and the notebook command must open a visible window with the expected title.
 */
#include "app/TfmMain.h"

#include "support/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>

// The learning menu's word commands in the main window.
class VocabWiringTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void init() { ScriptedDialogs::install(); }

    void followMenuItemsAndAFreeKey() {
        TfmMain w({});
        QStringList captions;
        for (QAction* action : w.menuFollow->actions())
            captions << action->text();
        for (const QString& caption :
             {QStringLiteral("查看词义"), QStringLiteral("生词本"), QStringLiteral("标示生词")})
            QVERIFY2(captions.contains(caption), qPrintable(captions.join(u',')));
        auto* gloss = w.findChild<QAction*>(QStringLiteral("VocabGloss"));
        QVERIFY(gloss);
        // An empty gloss shortcut would equal any other action's empty one. So if some other
        // action has no shortcut, this loop also requires the gloss command to have one.
        for (QAction* action : w.findChildren<QAction*>())
            if (action != gloss)
                QVERIFY2(action->shortcut() != gloss->shortcut(), qPrintable(action->text()));
        QVERIFY(w.findChild<QAction*>(QStringLiteral("VocabMark"))->isCheckable());

        w.findChild<QAction*>(QStringLiteral("VocabNotebook"))->trigger();
        auto* window = w.findChild<QWidget*>(QStringLiteral("NotebookWindow"));
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("生词本"));
    }
};

QTEST_MAIN(VocabWiringTest)
#include "tst_vocabwiring.moc"
