// Qt's own dialogs and menus speak Chinese, as the rest of the dictionary does.
#include "windows/QtTranslations.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

class GlossaTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { glossa::InstallQtTranslations(*QCoreApplication::instance()); }

    void fileDialogAndContextMenuAreChinese() {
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
};

QTEST_MAIN(GlossaTranslationsTest)
#include "tst_glossatranslations.moc"
