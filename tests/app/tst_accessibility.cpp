// The windows worked as a screen reader works them: through their accessible interfaces.
#include "app/ReaderWindows.h"
#include "app/TfmMain.h"
#include "core/documents/ReadingDocument.h"
#include "documents/DocumentCommands.h"
#include "documents/TfrmHistory.h"
#include "platform/DesktopIntegration.h"
#include "speech/SpeechController.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace {

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The names of a menu's items, as a screen reader lists them.
QStringList itemNames(QMenu* menu) {
    QStringList names;
    QAccessibleInterface* iface = accessible(menu);
    for (int i = 0; i < iface->childCount(); ++i)
        names << iface->child(i)->text(QAccessible::Name);
    return names;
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

    // A screen reader hears the caption a control shows now, and is told when it changes.
    void namesFollowCaptions() {
        AccessibilityEvents events;
        const QString path = env.path(QStringLiteral("with voice.vbd"));
        WriteDocumentFile(path,
                          {QStringLiteral("Hello there"), {}, {}, QStringLiteral("audio/hello.wav"), {}});
        TfmMain w({});
        QCOMPARE(accessible(w.BtnRead)->text(QAccessible::Name), kReadTts);
        events.clear();
        w.documents->OpenDocument(path);
        QCOMPARE(w.BtnRead->text(), kReadHuman);
        QCOMPARE(accessible(w.BtnRead)->text(QAccessible::Name), kReadHuman);
        QVERIFY(events.contains(QAccessible::NameChanged, w.BtnRead));
        w.N13->trigger(); // a new document reads with the voice again
        QCOMPARE(accessible(w.BtnRead)->text(QAccessible::Name), kReadTts);

        // The context item "朗读" reads "朗读全部" while text is selected.
        w.MemMain->setPlainText(QStringLiteral("Hello there"));
        w.MemMain->selectAll();
        w.speech->PopupMenu1Popup();
        QVERIFY2(itemNames(w.PopupMenu1).contains(QStringLiteral("朗读全部")),
                 qPrintable(itemNames(w.PopupMenu1).join(u'|')));
        w.MemMain->moveCursor(QTextCursor::End);
        w.speech->PopupMenu1Popup();
        QVERIFY(!itemNames(w.PopupMenu1).contains(QStringLiteral("朗读全部")));
    }

    // A name copied from a caption stays behind when the caption changes: buttons and labels are named
    // by what they show, and a label's purpose is its description.
    void noControlKeepsACopyOfItsCaption() {
        ReaderWindows windows({});
        windows.recorder(); // made at once when asked for before the main window shows
        windows.resources();
        TfrmHistory manager(&windows.main(), {});
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
                QVERIFY2(button->text().isEmpty() || button->accessibleName() != button->text(),
                         qPrintable(button->text()));
            for (QLabel* label : window->findChildren<QLabel*>())
                QVERIFY2(label->accessibleName().isEmpty(), qPrintable(label->accessibleName()));
        }
    }

    void everyTopLevelWindowIsAWindowNamedByItsCaption() {
        ReaderWindows windows({});
        TfrmHistory manager(&windows.main(), {});
        // The hidden windows are made once the main window has shown.
        windows.main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.main()));
        const auto resourcesMade = [] {
            const QWidgetList shown = QApplication::topLevelWidgets();
            return std::any_of(shown.cbegin(), shown.cend(), [](const QWidget* w) {
                return w->windowTitle() == QStringLiteral("在线学习资源");
            });
        };
        QTRY_VERIFY(resourcesMade());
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
