/*
 * Reads the keys of the [hosts] group from the ini in the source tree named by
 * VERBALOOM_SOURCE_DIR, and requires at least nine of them. It resolves each key through
 * config::value and adds the four addresses from the named getters. Every address must then have a
 * literal loopback host.
 */
#include "platform/Configuration.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QTest>
#include <QUrl>

class ConfigurationTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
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
};

QTEST_GUILESS_MAIN(ConfigurationTest)
#include "tst_configuration.moc"
