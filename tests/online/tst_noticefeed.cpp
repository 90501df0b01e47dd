/*
 * Tests NoticeFeed, which on a Timer1Timer tick downloads the feed from hosts/maker_server,
 * rotates the [info] notice names in a label with Timer2, opens a notice's url through the shell
 * on a click, and uses the [update] section to stage a signed installer. LoopbackServer serves the
 * feed ANSI-encoded along with any installer, and configure writes that server and the public key
 * of the SigningKey maker into the settings file. init builds a fresh strip, label, running timer1
 * and NoticeFeed, clears the update flag and deletes any staged installer, so each test starts
 * before the first poll. Ticks are driven by calling Timer1Timer and Timer2Timer directly.
 */
#include "core/config/ProgramFiles.h"
#include "support/LoopbackServer.h"
#include "support/SigningKey.h"
#include "support/TestSupport.h"

#include "core/config/SettingsStore.h"
#include "core/text/AnsiCodec.h"
#include "online/NoticeFeed.h"
#include "platform/ErrorGuard.h"
#include "platform/Shell.h"

#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using Mode = LoopbackServer::Mode;

class TestNoticeFeed : public QObject {
    Q_OBJECT
    TestEnvironment env;
    LoopbackServer server;
    std::unique_ptr<QWidget> strip;
    QLabel* text = nullptr;
    std::unique_ptr<QTimer> timer1;
    std::unique_ptr<NoticeFeed> feed;
    QStringList opened;
    SigningKey maker;
    // Installed once for the suite, so its messages pile up across tests;
    // onlyASignedInstallerIsStaged clears them before it checks.
    std::shared_ptr<ScriptedDialogs> dialogs = ScriptedDialogs::install();

    // The feed is served in the ANSI code page, the encoding ansi::encode produces, so the Chinese
    // notice names must arrive intact through it.
    void serveFeed(const QString& content) { server.answer("/softinfo/info.htm", ansi::encode(content)); }

    // Rewrites the whole settings file; an empty publicKey gives the "no public key" row.
    void configure(const QString& publicKey) {
        const QString ini = env.path(QStringLiteral("verbaloom.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[hosts]\nmaker_server=" + server.base().toLatin1() +
                   "\n[update]\npublic_key=" + publicKey.toLatin1() + "\n");
        file.close();
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
    }

    // Hidden files are listed too, so any dot-file left in the folder also fails an exact
    // comparison.
    QStringList updateFolder() const {
        return QDir(env.path(QStringLiteral("update"))).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase() {
        configure(maker.publicKey());
        QDir(env.programFolder()).mkpath(QStringLiteral("update"));
        // Keeps only the target, which the tests compare with notice urls.
        shell::install([this](const QString&, const QString& target) { opened << target; });
    }

    void init() {
        strip = std::make_unique<QWidget>();
        text = new QLabel(strip.get());
        timer1 = std::make_unique<QTimer>();
        // Running like the poll timer; a finished poll stops it, and staying offline leaves it
        // running.
        timer1->start(1000);
        feed = std::make_unique<NoticeFeed>(NoticeView{*strip, *text, *timer1});
        opened.clear();
        settings::WriteUpdateFlag(0);
        // Removes any installer an earlier test staged, so existence checks start from nothing.
        QFile::remove(StagedInstallerPath());
    }

    // count=3 limits the notices to three, NAME2 is still read despite its case, and name4 is
    // ignored; time=2000 sets Timer2's interval, and the label stays empty until the first Timer2
    // tick.
    void noticesRotateAndOpenOnClick() {
        serveFeed(
            QStringLiteral("[info]\r\ncount=3\r\ntime=2000\r\nname1=新课程上线\r\nurl1=http://a/1\r\n"
                           "NAME2=每日一句\r\nurl2=http://a/2\r\nname3=新课程上线\r\nurl3=http://a/3\r\n"
                           "name4=beyond the count\r\n"));
        feed->Timer1Timer();
        QVERIFY(!timer1->isActive());
        QCOMPARE(feed->NoticeCount, 3);
        QVERIFY(feed->Timer2->isActive());
        QCOMPARE(feed->Timer2->interval(), 2000);
        QCOMPARE(text->text(), QString());

        QStringList shown;
        for (int tick = 0; tick < 4; ++tick) {
            feed->Timer2Timer();
            shown << text->text();
        }
        // Four ticks show notices 1, 2 and 3 and then wrap back to 1.
        QCOMPARE(shown, (QStringList{QStringLiteral("新课程上线"), QStringLiteral("每日一句"),
                                     QStringLiteral("新课程上线"), QStringLiteral("新课程上线")}));
        // The third notice has the text of the first: a click opens the first one's address.
        feed->Timer2Timer();
        feed->Timer2Timer();
        QCOMPARE(text->text(), QStringLiteral("新课程上线"));
        QTest::mouseClick(strip.get(), Qt::LeftButton);
        QCOMPARE(opened, QStringList{QStringLiteral("http://a/1")});
    }

    void noticeWithoutTextIsOpenedByItsEmptyText() {
        serveFeed(QStringLiteral("[info]\r\ncount=2\r\nname1=一\r\nurl1=http://a/1\r\nurl2=http://a/2\r\n"));
        feed->Timer1Timer();
        QTest::mouseClick(strip.get(), Qt::LeftButton); // nothing shown yet: the empty text matches notice 2
        QCOMPARE(opened, QStringList{QStringLiteral("http://a/2")});
    }

    // A missing time gives 5000 ms, 0 or below leaves rotation off, 1 ms becomes 200 ms, and a
    // value beyond int falls back to 5000; a negative count is kept as -5 yet rotation still
    // starts.
    void brokenCountsAndTimes_data() {
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("rotating");
        QTest::addColumn<int>("interval");
        QTest::newRow("huge count") << QStringLiteral("count=2147483647\r\nname1=a") << 2 << true << 5000;
        QTest::newRow("negative count") << QStringLiteral("count=-5\r\ntime=100000") << -5 << true << 100000;
        QTest::newRow("count not a number") << QStringLiteral("count=three\r\nname1=a") << 0 << true << 5000;
        QTest::newRow("time zero") << QStringLiteral("count=1\r\nname1=a\r\ntime=0") << 1 << false << 0;
        QTest::newRow("time negative") << QStringLiteral("count=1\r\nname1=a\r\ntime=-1") << 1 << false << 0;
        QTest::newRow("time one ms") << QStringLiteral("count=1\r\nname1=a\r\ntime=1") << 1 << true << 200;
        QTest::newRow("time beyond int")
            << QStringLiteral("count=1\r\nname1=a\r\ntime=99999999999") << 1 << true << 5000;
    }

    void brokenCountsAndTimes() {
        QFETCH(QString, info);
        QFETCH(int, count);
        QFETCH(bool, rotating);
        QFETCH(int, interval);
        serveFeed(QStringLiteral("[info]\r\n") + info + QStringLiteral("\r\n"));
        feed->Timer1Timer();
        QCOMPARE(feed->NoticeCount, count);
        // In no row does the name list grow past two, whatever count claims.
        QVERIFY(feed->MywebLabelnamelist.size() <= 2);
        QCOMPARE(feed->Timer2->isActive(), rotating);
        if (rotating)
            QCOMPARE(feed->Timer2->interval(), interval);
        feed->Timer2Timer();
        if (count <= 0)
            QVERIFY(!feed->Timer2->isActive()); // no notice: the rotation stops at its first tick
    }

    // With isOnline returning false, no request is made and timer1 keeps running to try again.
    void offlineKeepsPolling() {
        feed->isOnline = [] { return false; };
        const int before = server.requests;
        feed->Timer1Timer();
        QVERIFY(timer1->isActive());
        QCOMPARE(server.requests, before);
    }

    // A 404 still stops timer1 for good: no notices, no rotation and no update flag.
    void failedFeedIsSilentAndFinal() {
        server.answer("/softinfo/info.htm", "gone", 404);
        feed->Timer1Timer();
        QVERIFY(!timer1->isActive());
        QCOMPARE(feed->NoticeCount, 0);
        QVERIFY(!feed->Timer2->isActive());
        QCOMPARE(settings::ReadUpdateFlag(), 0);
    }

    // Per these rows, only a ver above 20120320 stages an installer.
    void versionDecidesStaging_data() {
        QTest::addColumn<QString>("update");
        QTest::addColumn<bool>("staged");
        QTest::newRow("one above") << QStringLiteral("[update]\r\nver=20120321\r\n") << true;
        QTest::newRow("equal") << QStringLiteral("[update]\r\nver=20120320\r\n") << false;
        QTest::newRow("older") << QStringLiteral("[update]\r\nver=20110101\r\n") << false;
        QTest::newRow("no section") << QString() << false;
    }

    void versionDecidesStaging() {
        QFETCH(QString, update);
        QFETCH(bool, staged);
        // With no url in the feed, the installer is expected at /softinfo/VerbaloomSetup.exe.
        const QByteArray installer = "#!/bin/sh\necho new installer\n";
        server.answer("/softinfo/VerbaloomSetup.exe", installer);
        // An old staged file comes first: it must survive when nothing is staged, and be gone
        // before the new download finishes when something is.
        QFile old(StagedInstallerPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old installer");
        old.close();
        serveFeed(QStringLiteral("[info]\r\ncount=0\r\n") + update + QStringLiteral("signature=") +
                  maker.sign(installer) + QStringLiteral("\r\n"));
        feed->Timer1Timer();
        QCOMPARE(settings::ReadUpdateFlag(), staged ? 1 : 0);
        if (staged) {
            QVERIFY(!QFile::exists(StagedInstallerPath())); // the flag is set before the download ends
            QTRY_VERIFY(QFile::exists(StagedInstallerPath()));
            QFile file(StagedInstallerPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), installer);
            // The staged installer must be executable by owner, group and others.
            QVERIFY(file.permissions().testFlags(QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                 QFileDevice::ExeOther));
            QCOMPARE(updateFolder(), QStringList{QStringLiteral("VerbaloomSetup.exe")});
        } else {
            QVERIFY(QFile::exists(StagedInstallerPath()));
        }
    }

    // Whatever is staged runs at the next start, so only a complete installer that the
    // configured key verifies is staged; in every other case nothing is, and nothing is shown.
    void onlyASignedInstallerIsStaged_data() {
        // When whole is false the server closes the connection partway through the body.
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("signature"); // "good": the maker's signature of the body
        QTest::addColumn<bool>("keyConfigured");
        QTest::addColumn<bool>("staged");
        QTest::newRow("unsigned") << true << QString() << true << false;
        QTest::newRow("signed by another key") << true << QStringLiteral("other") << true << false;
        QTest::newRow("signature of other bytes") << true << QStringLiteral("other bytes") << true << false;
        QTest::newRow("signature not base64") << true << QStringLiteral("not base64!") << true << false;
        QTest::newRow("truncated download") << false << QStringLiteral("good") << true << false;
        QTest::newRow("no public key") << true << QStringLiteral("good") << false << false;
        QTest::newRow("good") << true << QStringLiteral("good") << true << true;
    }

    void onlyASignedInstallerIsStaged() {
        QFETCH(bool, whole);
        QFETCH(QString, signature);
        QFETCH(bool, keyConfigured);
        QFETCH(bool, staged);
        const QByteArray body = "#!/bin/sh\necho installer\n";
        const SigningKey other;
        if (signature == QLatin1String("good"))
            signature = maker.sign(body);
        else if (signature == QLatin1String("other"))
            signature = other.sign(body);
        else if (signature == QLatin1String("other bytes"))
            signature = maker.sign(body + "echo more\n");
        configure(keyConfigured ? maker.publicKey() : QString());
        server.route("/setup", {whole ? Mode::Answer : Mode::CloseMidBody, 200, body});
        serveFeed(QStringLiteral("[update]\r\nver=20990101\r\nurl=") + server.url(QStringLiteral("/setup")) +
                  QStringLiteral("\r\nsignature=") + signature + QStringLiteral("\r\n"));
        const int before = server.answered;
        dialogs->messages.clear();
        feed->Timer1Timer();
        configure(maker.publicKey());
        // The flag is set in every row, since the version is newer, even where nothing ends up
        // staged.
        QCOMPARE(settings::ReadUpdateFlag(), 1);
        // The feed, and the installer only when there is something to verify it with.
        const int answers = signature.isEmpty() || !keyConfigured ? 1 : 2;
        QTRY_COMPARE(server.answered, before + answers);
        if (staged)
            QTRY_COMPARE(updateFolder(), QStringList{QStringLiteral("VerbaloomSetup.exe")});
        // A fixed wait gives a late write time to appear before the folder is checked as empty.
        QTest::qWait(200);
        QCOMPARE(updateFolder(), staged ? QStringList{QStringLiteral("VerbaloomSetup.exe")} : QStringList());
        QCOMPARE(dialogs->messages, QStringList());
    }

    // A ver that is not a number throws UserError out of Timer1Timer, yet rotation has already
    // started and the flag stays 0, so the [info] notices are handled before the update check.
    void versionNotANumberEndsOnlyTheUpdateCheck() {
        serveFeed(QStringLiteral("[info]\r\ncount=1\r\nname1=a\r\n[update]\r\nver=2012-03-21\r\n"));
        QVERIFY_THROWS_EXCEPTION(UserError, feed->Timer1Timer());
        QVERIFY(feed->Timer2->isActive());
        QCOMPARE(settings::ReadUpdateFlag(), 0);
    }
};

QTEST_MAIN(TestNoticeFeed)
#include "tst_noticefeed.moc"
