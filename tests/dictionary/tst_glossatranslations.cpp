// Qt's own dialogs and menus speak Chinese, as the rest of the dictionary does.
#include "support/ChineseQtDialogs.h"
#include "windows/QtTranslations.h"

#include <QApplication>
#include <QTest>

class GlossaTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { glossa::InstallQtTranslations(*QCoreApplication::instance()); }

    void fileDialogAndContextMenuAreChinese() { VerifyQtDialogsSpeakChinese(); }
};

QTEST_MAIN(GlossaTranslationsTest)
#include "tst_glossatranslations.moc"
