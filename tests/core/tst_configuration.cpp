/*
 * Checks how the configuration layer picks host addresses, how the install layout follows where
 * the program runs, and how relative library addresses resolve. Most tests steer lookups through
 * the VERBALOOM_CONFIG environment variable, which configureMakerServer points at a small INI file
 * in the test environment. initTestCase records the variable's starting value once, and cleanup
 * puts it back after every test function, so no test inherits another's chosen file. Each
 * data-driven pair has a _data function that fills rows and a test function that fetches one row
 * per run.
 */
#include "core/config/Configuration.h"
#include "core/config/InstallLayout.h"
#include "core/config/LibraryAddress.h"
#include "core/config/ProgramFolder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>
#include <QTest>
#include <QUrl>

namespace {

// Makes the parent folders first, so callers can name paths in folders that do not exist yet.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY inside a void helper returns only from the helper, so on failure the calling test
    // goes on with the file unwritten.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class ConfigurationTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Raw bytes of VERBALOOM_CONFIG as found at start-up, restored by cleanup after each test
    // function.
    QByteArray testConfig;

    // Writes a file whose [hosts] section has the single key maker_server. Because a set
    // VERBALOOM_CONFIG means that file alone is read, every other host key falls back to its
    // built-in default.
    void configureMakerServer(const QString& value) {
        const QString ini = env.path(QStringLiteral("maker.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An empty value writes "maker_server=", which the "default library" row expects to read
        // as not set.
        file.write("[hosts]\nmaker_server=" + value.toUtf8() + "\n");
        // Closing flushes the file before the variable points readers at it.
        file.close();
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
    }

private slots:
    void initTestCase() { testConfig = qgetenv("VERBALOOM_CONFIG"); }
    void cleanup() { qputenv("VERBALOOM_CONFIG", testConfig); }

    // Every host the shipped configuration names is on this machine while tests run.
    void everyConfiguredHostStaysOnThisMachine() {
        // With VERBALOOM_SOURCE_DIR missing, the path is wrong and childKeys comes back empty; the
        // size check below then fails instead of passing over no hosts.
        QSettings shipped(qEnvironmentVariable("VERBALOOM_SOURCE_DIR") +
                              QStringLiteral("/reader/app/verbaloom.ini"),
                          QSettings::IniFormat);
        shipped.beginGroup(QStringLiteral("hosts"));
        const QStringList hosts = shipped.childKeys();
        QVERIFY(hosts.size() >= 9);
        QStringList addresses;
        // Each shipped key is read through config::value, so the check sees the value actually in
        // effect during the run. The "unset" fallback has no host and would fail the loopback
        // check.
        for (const QString& key : hosts)
            addresses << config::value(QStringLiteral("hosts/") + key, QStringLiteral("unset"));
        addresses << config::makerServer() << config::makerWebSite() << config::downloadPage()
                  << config::downloadSite();
        // QHostAddress accepts only a literal IP, so a host name such as localhost fails here;
        // addresses must be written as numbers like 127.0.0.1.
        for (const QString& address : addresses)
            QVERIFY2(QHostAddress(QUrl(address).host()).isLoopback(), qPrintable(address));
    }

    // Each row pairs a configured maker_server value with the makerServer result. A web address
    // loses its trailing slash. Empty means the "library" folder beside the install. A relative
    // folder resolves against InstallFolder. An absolute path becomes a file URL, keeping the
    // blank and the non-ASCII name. A file URL passes through unchanged.
    void makerServerNamesAServerOrALibrary_data() {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("server");
        // The expectations append "library" and "books" with no separator, so they rely on
        // InstallFolder ending in a slash.
        const QString folder = InstallFolder();
        QTest::newRow("web server") << QStringLiteral("http://example.test/")
                                    << QStringLiteral("http://example.test");
        QTest::newRow("default library")
            << QString() << QUrl::fromLocalFile(folder + QStringLiteral("library")).toString();
        // "books/" resolves to the folder without its trailing slash, just as the web row does.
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

    // The installation's file, then the user's key by key; VERBALOOM_CONFIG alone when it is set.
    void userValuesOverrideTheInstallationsKeyByKey() {
        // Unsetting the variable makes config read the installation's file and the user's file
        // instead of one chosen file.
        qunsetenv("VERBALOOM_CONFIG");
        // The expectations hold only if config reads the installation file from env.path;
        // makerWebSite is present here and absent from the user file.
        writeFile(env.path(QStringLiteral("verbaloom.ini")),
                  "[hosts]\nmaker_web_site=http://system.test/\ndownload_site=http://system.test/down\n"
                  "download_page=http://system.test/page\n");
        // The user file overrides download_site. Its empty download_page leaves the installation's
        // value in force.
        writeFile(config::userFile(), "[hosts]\ndownload_site=http://user.test/down\ndownload_page=\n");
        QCOMPARE(config::makerWebSite(), QStringLiteral("http://system.test/"));
        QCOMPARE(config::downloadSite(), QStringLiteral("http://user.test/down"));
        QCOMPARE(config::downloadPage(), QStringLiteral("http://system.test/page")); // empty: not set
        // A key found in neither file returns the caller's fallback.
        QCOMPARE(config::value(QStringLiteral("hosts/dict_bing"), QStringLiteral("fallback")),
                 QStringLiteral("fallback"));

        const QString chosen = env.path(QStringLiteral("chosen.ini"));
        writeFile(chosen, "[hosts]\ndownload_site=http://chosen.test\n");
        // Once the variable is set, the chosen file replaces both others. download_site comes from
        // it, and makerWebSite drops back to its built-in default instead of the installation's
        // value.
        qputenv("VERBALOOM_CONFIG", chosen.toUtf8());
        QCOMPARE(config::downloadSite(), QStringLiteral("http://chosen.test"));
        QCOMPARE(config::makerWebSite(), QStringLiteral("http://www.verbaloom.com/"));
        // Removing both files keeps later tests from reading these values.
        QFile::remove(config::userFile());
        QFile::remove(env.path(QStringLiteral("verbaloom.ini")));
    }

    // Run from the packaged programs folder, nothing is written beside the programs.
    void layoutFollowsWhereTheProgramRuns() {
        // The four folders are used below, in order, as the binaries folder, the installed data,
        // the system configuration and the private helper folder.
        const PackageFolders package{QStringLiteral("/usr/bin"), QStringLiteral("/usr/share/verbaloom"),
                                     QStringLiteral("/etc/verbaloom"), QStringLiteral("/usr/lib/verbaloom")};
        // The expected user folders come from the XDG variables of the test environment, cleaned
        // and followed by a "/verbaloom/" subfolder.
        const QString data =
            QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")) + QStringLiteral("/verbaloom/");
        const QString cache =
            QDir::cleanPath(qEnvironmentVariable("XDG_CACHE_HOME")) + QStringLiteral("/verbaloom/");

        // "/usr/bin/" still matches the package's "/usr/bin", so a trailing slash does not affect
        // the match.
        const InstallLayout packaged = ResolveLayout(QStringLiteral("/usr/bin/"), QString(), package);
        QVERIFY(packaged.packaged);
        QCOMPARE(packaged.installed, QStringLiteral("/usr/share/verbaloom/"));
        QCOMPARE(packaged.systemConfig, QStringLiteral("/etc/verbaloom/"));
        QCOMPARE(packaged.userData, data);
        QCOMPARE(packaged.userCache, cache);
        // The web view helper in the private folder reads and writes what the reader does.
        const InstallLayout helper = ResolveLayout(QStringLiteral("/usr/lib/verbaloom"), QString(), package);
        QVERIFY(helper.packaged);
        QCOMPARE(helper.systemConfig, packaged.systemConfig);
        QCOMPARE(helper.userData, data);

        // A moved program folder or a copy elsewhere is a one-folder install.
        const QString folder = env.programFolder();
        // All three cases give a one-folder install with every path equal to the folder: an
        // explicit program folder that overrides /usr/bin, a folder the package does not name, and
        // a package with no folders at all.
        for (const InstallLayout& layout : {ResolveLayout(QStringLiteral("/usr/bin"), folder, package),
                                            ResolveLayout(folder, QString(), package),
                                            ResolveLayout(folder, QString(), PackageFolders{})}) {
            QVERIFY(!layout.packaged);
            QCOMPARE(layout.installed, folder);
            QCOMPARE(layout.systemConfig, folder);
            QCOMPARE(layout.userData, folder);
            QCOMPARE(layout.userCache, folder);
        }
    }

    // The base has no trailing slash although the configured server has one. "audio/cat.wav"
    // therefore becomes ".../lib/audio/cat.wav". Blanks around a relative address are trimmed
    // before joining, while blank-only text and empty text come back unchanged.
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

// GUI-less main: only a QCoreApplication is created.
QTEST_GUILESS_MAIN(ConfigurationTest)
#include "tst_configuration.moc"
