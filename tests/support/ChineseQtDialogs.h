#pragma once

// Checks, in the running test, that Qt's own dialogs and menus speak Chinese once a program has
// loaded Qt's translations: the file dialog's cancel button and a text field's context menu.
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

inline void VerifyQtDialogsSpeakChinese() {
    QFileDialog dialog(nullptr, QStringLiteral("打开"), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QVERIFY(buttons->button(QDialogButtonBox::Cancel));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

    QLineEdit field(QStringLiteral("text"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text();
    QVERIFY2(captions.join(QLatin1Char(' ')).contains(QStringLiteral("全选")),
             qPrintable(captions.join(u' ')));
}
