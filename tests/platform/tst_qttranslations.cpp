// Qt's own dialogs and menus speak Chinese, as the rest of the reader does.
#include "platform/QtTranslations.h"
#include "support/ChineseQtDialogs.h"

#include <QApplication>
#include <QTest>

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallQtTranslations(*QCoreApplication::instance()); }

    void fileDialogAndContextMenuAreChinese() { VerifyQtDialogsSpeakChinese(); }
};

QTEST_MAIN(QtTranslationsTest)
#include "tst_qttranslations.moc"
