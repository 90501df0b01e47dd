// The practice window without any sound server: recording says why it cannot, and the rest works.
#include "practice/PracticeWindow.h"
#include "support/TestSupport.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace practice;

namespace {
// Before any audio is touched: a server that does not exist, so there are no devices at all.
const bool kNoServer = [] {
    qputenv("PULSE_SERVER", "unix:/nonexistent/verbaloom/native");
    return true;
}();
} // namespace

class TestPracticeNoInput : public QObject {
    Q_OBJECT
    TestEnvironment env; // takes go to its data folder

private slots:
    void recordingExplainsAndTheRestWorks() {
        const auto dialogs = ScriptedDialogs::install();
        PracticeWindow window(
            PracticeDocument{QStringLiteral("One. Two."), QStringLiteral("一。二。"), QString(), 0});
        window.btnAuto->click();
        QCOMPARE(window.session().step(), PracticeSession::Step::Idle);
        QVERIFY(!window.session().automatic());
        window.btnRecord->click();
        QCOMPARE(window.session().step(), PracticeSession::Step::Idle);
        QCOMPARE(
            window.lblStatus->text(),
            QStringLiteral("没有找到可用的录音设备（麦克风），无法录音。听原句、听录音和对比仍可使用。"));
        window.btnNext->click();
        QCOMPARE(window.lblSentence->text(), QStringLiteral("Two."));
        QCOMPARE(window.lblTranslation->text(), QStringLiteral("二。"));
        window.spnSpeed->setValue(0.7);
        QVERIFY2(window.lblMeasures->text().startsWith(QStringLiteral("录音后")),
                 qPrintable(window.lblMeasures->text()));
        // Takes kept earlier are still listed and exported.
        AudioClip tone{std::vector<float>(8000, 0.1f), 16000};
        window.takes().save(1, tone);
        PracticeWindow again(
            PracticeDocument{QStringLiteral("One. Two."), QStringLiteral("一。二。"), QString(), 0});
        QCOMPARE(again.lstTakes->count(), 1);
        const QString exported = env.path(QStringLiteral("export.wav"));
        dialogs->answerFile(exported);
        again.btnExport->click();
        QVERIFY(QFile::exists(exported));
        QFile::remove(exported);
    }
};

QTEST_MAIN(TestPracticeNoInput)
#include "tst_practicenoinput.moc"
