// The menu "跟读" opens the practice window on the document as it stands.
#include "app/TfmMain.h"
#include "practice/PracticeWindow.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

// Each run installs its own scripted dialogs and builds the window with no files to open.
class PracticeWiringTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void menuOpensPracticeOnTheCurrentText() {
        const auto dialogs = ScriptedDialogs::install();
        TfmMain w{QStringList()};
        QAction* open = nullptr;
        // Finds the practice item by its shown text; if several items matched, the last one would
        // be kept.
        for (QAction* action : w.menuFollow->actions())
            if (action->text() == QStringLiteral("跟读练习"))
                open = action;
        QVERIFY(open);

        w.MemMain->setPlainText(QStringLiteral("First one. Second one."));
        w.Memo2->setPlainText(QStringLiteral("第一句。第二句。"));
        open->trigger();
        auto* window = w.findChild<PracticeWindow*>();
        QVERIFY(window && window->isVisible());
        // The window counts the two English sentences and shows the first Chinese sentence as its
        // translation.
        QCOMPARE(window->lblPosition->text(), QStringLiteral("第 1 句，共 2 句"));
        QCOMPARE(window->lblTranslation->text(), QStringLiteral("第一句。"));

        // Opened again, it practises the edited text in a new window.
        w.MemMain->setPlainText(QStringLiteral("Only this."));
        open->trigger();
        // Polls until only one practice window is a child, because triggering again replaces the
        // earlier window.
        QTRY_COMPARE(w.findChildren<PracticeWindow*>().size(), 1);
        QCOMPARE(w.findChild<PracticeWindow*>()->lblSentence->text(), QStringLiteral("Only this."));
    }
};

QTEST_MAIN(PracticeWiringTest)
#include "tst_practicewiring.moc"
