#include "core/config/Configuration.h"
#include "core/config/LibraryAddress.h"
#include "core/config/ProgramFolder.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QTest>
#include <QUrl>

class ConfigurationTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    QByteArray testConfig;

    void configureMakerServer(const QString& value) {
        const QString ini = env.path(QStringLiteral("maker.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[hosts]\nmaker_server=" + value.toUtf8() + "\n");
        file.close();
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
    }

private slots:
    void initTestCase() { testConfig = qgetenv("VERBALOOM_CONFIG"); }
    void cleanup() { qputenv("VERBALOOM_CONFIG", testConfig); }

    // Every host the shipped configuration names is on this machine while tests run.
    void everyConfiguredHostStaysOnThisMachine() {
        QSettings shipped(qEnvironmentVariable("VERBALOOM_SOURCE_DIR") +
                              QStringLiteral("/reader/app/verbaloom.ini"),
                          QSettings::IniFormat);
        shipped.beginGroup(QStringLiteral("hosts"));
        const QStringList hosts = shipped.childKeys();
        QVERIFY(hosts.size() >= 9);
        QStringList addresses;
        for (const QString& key : hosts)
            addresses << config::value(QStringLiteral("hosts/") + key, QStringLiteral("unset"));
        addresses << config::makerServer() << config::makerWebSite() << config::downloadPage()
                  << config::downloadSite();
        for (const QString& address : addresses)
            QVERIFY2(QHostAddress(QUrl(address).host()).isLoopback(), qPrintable(address));
    }

    void makerServerNamesAServerOrALibrary_data() {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("server");
        const QString folder = InstallFolder();
        QTest::newRow("web server") << QStringLiteral("http://example.test/")
                                    << QStringLiteral("http://example.test");
        QTest::newRow("default library")
            << QString() << QUrl::fromLocalFile(folder + QStringLiteral("library")).toString();
        QTest::newRow("folder beside the program")
            << QStringLiteral("books/") << QUrl::fromLocalFile(folder + QStringLiteral("books")).toString();
        QTest::newRow("absolute folder")
            << QStringLiteral("/srv/我的 书库") << QStringLiteral("file:///srv/我的 书库");
        QTest::newRow("file address")
            << QStringLiteral("file:///srv/books") << QStringLiteral("file:///srv/books");
    }

    void makerServerNamesAServerOrALibrary() {
        QFETCH(QString, configured);
        QFETCH(QString, server);
        configureMakerServer(configured);
        QCOMPARE(config::makerServer(), server);
    }

    void relativeAddressesBelongToTheLibrary_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("resolved");
        const QString base = QStringLiteral("http://127.0.0.1:8000/lib");
        QTest::newRow("relative") << QStringLiteral("audio/cat.wav")
                                  << base + QStringLiteral("/audio/cat.wav");
        QTest::newRow("web address") << QStringLiteral("http://a/b.wav") << QStringLiteral("http://a/b.wav");
        QTest::newRow("file address")
            << QStringLiteral("file:///x/b.wav") << QStringLiteral("file:///x/b.wav");
        QTest::newRow("absolute path") << QStringLiteral("/home/a/b.wav") << QStringLiteral("/home/a/b.wav");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks only") << QStringLiteral("  ") << QStringLiteral("  ");
        QTest::newRow("blanks around")
            << QStringLiteral(" articles/a.vbd ") << base + QStringLiteral("/articles/a.vbd");
    }

    void relativeAddressesBelongToTheLibrary() {
        QFETCH(QString, address);
        QFETCH(QString, resolved);
        configureMakerServer(QStringLiteral("http://127.0.0.1:8000/lib/"));
        QCOMPARE(ResolveLibraryAddress(address), resolved);
    }
};

QTEST_GUILESS_MAIN(ConfigurationTest)
#include "tst_configuration.moc"
