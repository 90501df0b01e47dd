#include "app/TfmMain.h"

#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The speech controls of the main window, with the real engine behind them.
class SpeechWiringTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs;

private slots:
    void init() { dialogs = ScriptedDialogs::install(); }

    // The list is read once the window shows, so that the voices never hold up its first frame.
    void voiceBoxStartsWithAmericanEnglish() {
        TfmMain w({});
        QCOMPARE(w.cmbEngines->count(), 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.cmbEngines->count() > 1);
        QCOMPARE(w.cmbEngines->currentIndex(), 0);
        QVERIFY2(w.cmbEngines->itemText(0).contains(QStringLiteral("America")),
                 qPrintable(w.cmbEngines->itemText(0)));
    }

    // Menu item, tool button, context item and the context key all flip one pause state, and
    // stop or a new document ends it.
    void pauseControlsStayEqual() {
        TfmMain w({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        w.MemMain->setPlainText(QStringLiteral("A short text to read aloud."));
        const auto paused = [&](bool expected) {
            return w.N27->isChecked() == expected && w.ToolButton5->isChecked() == expected &&
                   w.N7->isChecked() == expected;
        };
        w.BtnRead->click();
        w.N27->trigger();
        QVERIFY(paused(true));
        w.ToolButton5->click();
        QVERIFY(paused(false));
        w.MemMain->setFocus();
        QTest::keyClick(w.MemMain, Qt::Key_U, Qt::ControlModifier);
        QVERIFY(paused(true));
        QTest::keyClick(w.MemMain, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(paused(false));
        w.N7->trigger();
        QVERIFY(paused(true));
        w.N13->trigger();
        QVERIFY(paused(false));
        QVERIFY(w.MemMain->toPlainText().isEmpty());
    }
};

QTEST_MAIN(SpeechWiringTest)
#include "tst_speechwiring.moc"
