// Updates from the feed to the next start: only a signed installer is staged, and one that
// cannot run never keeps the reader from starting.
#include "support/LoopbackServer.h"
#include "support/SigningKey.h"
#include "support/TestSupport.h"

#include "app/ProgramBlock.h"
#include "core/config/SettingsStore.h"
#include "core/online/UpdateStaging.h"
#include "core/text/AnsiCodec.h"
#include "online/NoticeFeed.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtTest>

class UpdateTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs = ScriptedDialogs::install();
    SigningKey maker;
    QString staged;

    QString marker() const { return env.path(QStringLiteral("installer-ran")); }

    // A real program: it leaves a mark when it runs.
    QByteArray installer() const { return "#!/bin/sh\necho ran > '" + marker().toUtf8() + "'\n"; }

private slots:
    void initTestCase() { staged = PrepareStagedInstallerPath(); }

    void init() {
        dialogs->messages.clear();
        QFile::remove(staged);
        QFile::remove(marker());
        settings::WriteUpdateFlag(1);
    }

    void installerThatCannotRunIsRemoved_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("signedAndStaged"); // else written as earlier versions staged it
        QTest::newRow("signed, not a program") << QByteArray("\x7f"
                                                             "ELF but not really",
                                                             19)
                                               << true;
        QTest::newRow("signed, missing interpreter") << QByteArray("#!/nonexistent/sh\necho hi\n") << true;
        QTest::newRow("not executable") << installer() << false;
    }

    void installerThatCannotRunIsRemoved() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, signedAndStaged);
        const QString written = signedAndStaged ? InstallerDownloadPath(staged) : staged;
        QFile file(written);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (signedAndStaged)
            QVERIFY(StageVerifiedInstaller(written, staged, maker.sign(bytes), maker.publicKey()));
        QVERIFY(UpdatePending(staged));

        QVERIFY(!RunPendingUpdate(staged)); // the reader starts
        QVERIFY(!QFile::exists(staged));
        QCOMPARE(dialogs->messages, (QStringList{kUpdateFound, kUpdateRemoved}));
        dialogs->messages.clear();
        QVERIFY(!RunPendingUpdate(staged)); // and every later start is an ordinary one
        QCOMPARE(dialogs->messages, QStringList());
    }

    // The feed announces a signed newer version; the installer is staged while the reader
    // runs, and the next start runs it instead of the reader.
    void feedStagesAndTheNextStartRunsTheInstaller() {
        settings::WriteUpdateFlag(0);
        LoopbackServer server;
        const QString ini = env.path(QStringLiteral("verbaloom.ini"));
        QFile config(ini);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[hosts]\nmaker_server=" + server.base().toLatin1() +
                     "\n[update]\npublic_key=" + maker.publicKey().toLatin1() + "\n");
        config.close();
        const QByteArray previous = qgetenv("VERBALOOM_CONFIG");
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
        server.answer("/softinfo/VerbaloomSetup.exe", installer());
        server.answer("/softinfo/info.htm",
                      ansi::encode(QStringLiteral("[update]\r\nver=20120321\r\nsignature=") +
                                   maker.sign(installer()) + QStringLiteral("\r\n")));

        QWidget strip;
        QLabel text(&strip);
        QTimer timer1;
        NoticeFeed feed({strip, text, timer1});
        feed.Timer1Timer();
        QTRY_VERIFY(UpdatePending(staged));
        qputenv("VERBALOOM_CONFIG", previous);

        QVERIFY(RunPendingUpdate(staged)); // the reader ends
        QCOMPARE(dialogs->messages, QStringList{kUpdateFound});
        QTRY_VERIFY(QFile::exists(marker()));
    }
};

QTEST_MAIN(UpdateTest)
#include "tst_update.moc"
