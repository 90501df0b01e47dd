// The web engine runs in the helper program lectern-webview, which the reader starts when a page
// is first needed: how it starts, where it can and cannot, and that its end is never the reader's.
#include "core/online/LookupAddresses.h"
#include "core/online/LookupMessages.h"
#include "online/LoopbackPages.h"
#include "online/lookup/SearchWindowProxy.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const QString kRootNote = QStringLiteral("runs without its sandbox");

// A process that ended, or that only waits to be reaped by whoever adopted it, runs no more.
bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    return !fields.mid(fields.lastIndexOf(')') + 2).startsWith('Z');
}

void configureHosts(const QString& ini, const QString& base) {
    QSettings config(ini, QSettings::IniFormat);
    for (const lookup::Service& service : lookup::services())
        config.setValue(service.hostKey, base + QLatin1Char('/') + service.name);
}

// The child plays a reader that crashes once its helper is up.
int crashingReader(int& argc, char** argv) {
    QApplication app(argc, argv);
    SearchWindowProxy proxy;
    proxy.ShowWindow();
    if (!QTest::qWaitFor([&] { return proxy.state().answers > 0; }, 60000))
        return 1;
    std::printf("%lld\n", proxy.helperProcessId());
    std::fflush(stdout);
    std::abort();
}

} // namespace

class TestWebViewStart : public QObject {
    Q_OBJECT
    TestEnvironment env;
    LoopbackPages pages;
    std::shared_ptr<ScriptedDialogs> dialogs;
    QString ini;

    static bool answered(SearchWindowProxy& proxy, qint64 atLeast) {
        return QTest::qWaitFor([&] { return proxy.state().answers >= atLeast; }, 60000);
    }

private slots:
    void initTestCase() {
        ini = env.root() + QStringLiteral("/verbaloom.ini");
        configureHosts(ini, pages.base());
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
        qputenv("VERBALOOM_WEBVIEW_HELPER", VERBALOOM_WEBVIEW_HELPER_PATH);
        QFile text(env.path(QStringLiteral("not-a-program")));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("text\n") > 0);
        text.close();
        text.setPermissions(text.permissions() | QFileDevice::ExeOwner);
    }

    void init() {
        dialogs = ScriptedDialogs::install();
        pages.received.clear();
    }

    void startsWhenFirstNeededAndEndsWithTheReader() {
        qint64 helper = 0;
        {
            SearchWindowProxy proxy;
            QCOMPARE(proxy.helperProcessId(), 0);
            proxy.LookUpText(QStringLiteral("  first line\nsecond "));
            helper = proxy.helperProcessId();
            QVERIFY(helper > 0);
            QVERIFY(answered(proxy, 1));
            QVERIFY(proxy.state().visible);
            QCOMPARE(proxy.state().searched, QStringLiteral("first line\nsecond"));
            QTRY_VERIFY_WITH_TIMEOUT(pages.received.contains(QStringLiteral("/haici/first%20line%0Asecond")),
                                     30000);
            QVERIFY(dialogs->messages.isEmpty());
        }
        QVERIFY(!running(helper));
    }

    // The engine's end is not the reader's: the next use starts a new helper, which shows the
    // word and pages the last one had; a command the dead one never answered is not lost.
    void aCrashedHelperIsReplaced() {
        SearchWindowProxy proxy;
        proxy.LookUpText(QStringLiteral("before"));
        QVERIFY(answered(proxy, 1));
        const qint64 first = proxy.helperProcessId();

        ::kill(pid_t(first), SIGKILL);
        proxy.LookUpText(QStringLiteral("after")); // may meet the dead helper's pipe
        QTRY_VERIFY_WITH_TIMEOUT(proxy.helperProcessId() != first && proxy.helperProcessId() > 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(proxy.state().searched == QStringLiteral("after") && proxy.state().visible,
                                 60000);
        QTRY_VERIFY_WITH_TIMEOUT(pages.received.contains(QStringLiteral("/haici/after")), 30000);

        // Killed while nobody needs it, it is started again by the next command only.
        const qint64 second = proxy.helperProcessId();
        ::kill(pid_t(second), SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(proxy.helperProcessId(), 0, 30000);
        QVERIFY(!proxy.state().visible);
        pages.received.clear();
        proxy.ShowWindow();
        QTRY_VERIFY_WITH_TIMEOUT(proxy.state().visible, 60000);
        QCOMPARE(proxy.state().searched, QStringLiteral("after"));
        QTRY_VERIFY_WITH_TIMEOUT(pages.received.contains(QStringLiteral("/haici/after")), 30000);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A helper that cannot start or ends at once: the user is told, and the reader goes on.
    void aHelperThatCannotRunIsReported_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("ends at once") << QStringLiteral("/bin/false");
        QTest::newRow("not a program") << env.path(QStringLiteral("not-a-program"));
    }

    void aHelperThatCannotRunIsReported() {
        QFETCH(QString, program);
        qputenv("VERBALOOM_WEBVIEW_HELPER", program.toUtf8());
        {
            SearchWindowProxy proxy;
            proxy.LookUpText(QStringLiteral("word"));
            QTRY_COMPARE_WITH_TIMEOUT(dialogs->messages, QStringList{kWebEngineMissing}, 30000);
            QTRY_COMPARE(proxy.helperProcessId(), 0);
        }
        qputenv("VERBALOOM_WEBVIEW_HELPER", VERBALOOM_WEBVIEW_HELPER_PATH);
    }

    void endsWhenTheReaderCrashes() {
        QProcess reader;
        reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--crashing-reader")});
        QVERIFY(reader.waitForFinished(90000));
        QCOMPARE(reader.exitStatus(), QProcess::CrashExit);
        const qint64 helper = reader.readAllStandardOutput().trimmed().toLongLong();
        QVERIFY(helper > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!running(helper), 10000);
    }

    // The helper started as it is installed, where the engine needs help to start at all.
    void helperStartsWhereTheEngineIsHard_data() {
        QTest::addColumn<bool>("asRoot");
        QTest::newRow("as root with the sandbox asked for") << true;
        QTest::newRow("without a display, so without OpenGL") << false;
    }

    void helperStartsWhereTheEngineIsHard() {
        QFETCH(bool, asRoot);
        if (asRoot && geteuid() != 0)
            QSKIP("only root meets the engine's refusal to start with its sandbox");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")); // as on a user's machine
        if (asRoot) {
            environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.remove(QStringLiteral("DISPLAY"));
        }
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(VERBALOOM_WEBVIEW_HELPER_PATH), {});
        helper.write(lookup::encodeLine({lookup::Command::Kind::LookUp, 1, QStringLiteral("word")}));
        QTRY_VERIFY_WITH_TIMEOUT(pages.received.contains(QStringLiteral("/haici/word")), 60000);
        helper.closeWriteChannel(); // the reader's end
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        const QString errors = QString::fromLocal8Bit(helper.readAllStandardError());
        QCOMPARE(errors.count(kRootNote), asRoot ? 1 : 0);
        QVERIFY(helper.readAllStandardOutput().contains("\"answers\":1"));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--crashing-reader") == 0) {
        int one = 1;
        return crashingReader(one, argv);
    }
    QApplication app(argc, argv);
    TestWebViewStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webviewstart.moc"
