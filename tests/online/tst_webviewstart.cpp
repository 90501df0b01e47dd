// Where the web engine can start and where it cannot, each case in a process of its own, as the
// reader makes the look-up window: the engine is loaded from its module, not linked.
#include "core/online/LookupAddresses.h"
#include "online/LoopbackPages.h"
#include "online/lookup/TfrmSearch.h"
#include "online/lookup/WebViewLoader.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include <unistd.h>

namespace {

const QString kRootNote = QStringLiteral("runs without its sandbox");

// The child looks a word up and ends with 0 once the first service was asked for it.
int runLookup(int argc, char** argv) {
    webview::prepareApplication();
    QApplication app(argc, argv);
    TestEnvironment env;
    LoopbackPages server;
    const QString ini = env.root() + QStringLiteral("/verbaloom.ini");
    {
        QSettings config(ini, QSettings::IniFormat);
        for (const lookup::Service& service : lookup::services())
            config.setValue(service.hostKey, server.base() + QLatin1Char('/') + service.name);
    }
    qputenv("VERBALOOM_CONFIG", ini.toUtf8());
    TfrmSearch window;
    window.ShowWindow();
    window.SearchWord(QStringLiteral("word"));
    return QTest::qWaitFor([&] { return server.received.contains(QStringLiteral("/haici/word")); }, 60000)
               ? 0
               : 1;
}

struct Outcome {
    QProcess::ExitStatus status;
    int code;
    QString errors;
};

Outcome lookUpInAChild(const std::function<void(QProcessEnvironment&)>& change) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")); // as on a user's machine
    change(environment);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--lookup-child")});
    child.waitForFinished(120000);
    return {child.exitStatus(), child.exitCode(), QString::fromLocal8Bit(child.readAllStandardError())};
}

} // namespace

class TestWebViewStart : public QObject {
    Q_OBJECT

private slots:
    void asRootTheSandboxIsSwitchedOffAndSaidOnce() {
        if (geteuid() != 0)
            QSKIP("only root meets the engine's refusal to start with its sandbox");
        const Outcome outcome = lookUpInAChild([](QProcessEnvironment& environment) {
            environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        });
        QCOMPARE(outcome.status, QProcess::NormalExit);
        QVERIFY2(outcome.code == 0, qPrintable(outcome.errors.right(2000)));
        QCOMPARE(outcome.errors.count(kRootNote), 1);
    }

    void withoutOpenGlTheEngineDrawsInSoftware() {
        const Outcome outcome = lookUpInAChild([](QProcessEnvironment& environment) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.remove(QStringLiteral("DISPLAY")); // no display, so no OpenGL at all
        });
        QCOMPARE(outcome.status, QProcess::NormalExit);
        QVERIFY2(outcome.code == 0, qPrintable(outcome.errors.right(2000)));
        QCOMPARE(outcome.errors.count(kRootNote), 0); // the sandbox was switched off already
    }

    // This process did not prepare the engine, which would crash on its first view here.
    void whereTheEngineCannotStartEachTabSaysSo() {
        QVERIFY(!webview::available());
        TfrmSearch window;
        window.ShowWindow();
        window.SearchWord(QStringLiteral("word"));
        window.SearchWord(QStringLiteral("again"));
        QCOMPARE(window.edt_word->text(), QStringLiteral("again"));
        for (QWidget* view : window.webViews())
            QVERIFY(!view);
        for (int i = 0; i < window.PageControl1->count(); ++i) {
            const auto messages = window.PageControl1->widget(i)->findChildren<QLabel*>();
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0]->text(),
                     QStringLiteral("无法启动网页组件，在线词典的页面不能显示。阅读器的其他功能照常可用。"));
        }
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--lookup-child") == 0)
        return runLookup(1, argv);
    QApplication app(argc, argv);
    TestWebViewStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webviewstart.moc"
