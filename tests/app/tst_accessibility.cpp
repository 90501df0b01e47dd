// The windows worked as a screen reader works them: through their accessible interfaces.
#include "app/ReaderWindows.h"
#include "app/TfmMain.h"
#include "documents/TfrmHistory.h"
#include "platform/DesktopIntegration.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

QAccessibleInterface* accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// The default action is the first one offered, as a screen reader takes it.
void doDefaultAction(QWidget* widget) {
    QAccessibleActionInterface* actions = accessible(widget)->actionInterface();
    QVERIFY(actions && !actions->actionNames().isEmpty());
    actions->doAction(actions->actionNames().first());
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs = ScriptedDialogs::install();

private slots:
    void autorunBoxWritesThroughItsAction() {
        TfmMain w({});
        QVERIFY(desktop::IsAutoRunEnabled()); // the first start switches it on
        QVERIFY(w.chkAutoRun->isChecked());
        doDefaultAction(w.chkAutoRun);
        QVERIFY(!w.chkAutoRun->isChecked());
        QVERIFY(!desktop::IsAutoRunEnabled());
        QVERIFY(!accessible(w.chkAutoRun)->state().checked);
        doDefaultAction(w.chkAutoRun);
        QVERIFY(desktop::IsAutoRunEnabled());
        QCOMPARE(accessible(w.chkAutoRun)->text(QAccessible::Name), QStringLiteral("开机自运行"));
        // Set from code, the box writes nothing.
        w.chkAutoRun->setChecked(false);
        QVERIFY(desktop::IsAutoRunEnabled());
    }

    void viewButtonsChangeTheViewThroughTheirAction() {
        TfmMain w({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        doDefaultAction(w.suiRadioButton3);
        QVERIFY(w.suiRadioButton3->isChecked());
        QTRY_VERIFY(w.MemMain->isVisible() && w.Memo2->isVisible());
        doDefaultAction(w.suiRadioButton2);
        QTRY_VERIFY(!w.MemMain->isVisible() && w.Memo2->isVisible());
        doDefaultAction(w.suiRadioButton1);
        QTRY_VERIFY(w.MemMain->isVisible() && !w.Memo2->isVisible());
        QCOMPARE(accessible(w.suiRadioButton2)->role(), QAccessible::RadioButton);
        QCOMPARE(accessible(w.suiRadioButton2)->text(QAccessible::Name), QStringLiteral("右边"));
        // Set from code, a view button changes nothing.
        w.suiRadioButton2->setChecked(true);
        QApplication::processEvents();
        QVERIFY(w.MemMain->isVisible() && !w.Memo2->isVisible());

        // The pause button is pressed as a click presses it.
        QSignalSpy pressed(w.ToolButton5, &QToolButton::clicked);
        doDefaultAction(w.ToolButton5);
        QCOMPARE(pressed.size(), 1);
    }

    void everyTopLevelWindowIsAWindowNamedByItsCaption() {
        ReaderWindows windows({});
        TfrmHistory manager(&windows.main(), {});
        QStringList seen;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Menus and drop-down lists are popups, not windows.
            if (window->windowType() == Qt::Popup || qobject_cast<QMenu*>(window) ||
                window->inherits("QComboBoxPrivateContainer"))
                continue;
            QAccessibleInterface* iface = accessible(window);
            QVERIFY(iface);
            QVERIFY2(iface->role() == QAccessible::Window || iface->role() == QAccessible::Dialog,
                     qPrintable(window->windowTitle()));
            QCOMPARE(iface->text(QAccessible::Name), window->windowTitle());
            seen << window->windowTitle();
        }
        // "在线查词" lives in the web view helper and is checked there.
        for (const QString& caption : {QStringLiteral("在线学习资源"), QStringLiteral("阅读历史记录管理")})
            QVERIFY2(seen.contains(caption), qPrintable(seen.join(u',')));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
