// The reader started as a user starts it, to its first shown window.
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    // Every start is a first start here: the first-run rule and the file association write too.
    void aPlainStartPrintsNothing() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VERBALOOM_STARTUP_PROBE"),
                           QStringLiteral("1")); // quits once shown
        const bool windowSystem = environment.contains(QStringLiteral("DISPLAY"));
        if (windowSystem)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (int start = 0; start < 2; ++start) {
            QProcess reader;
            reader.setProcessEnvironment(environment);
            reader.start(QStringLiteral(LECTERN_PATH), {});
            QVERIFY(reader.waitForFinished(60000));
            QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
            QCOMPARE(reader.exitCode(), 0);
            QVERIFY(reader.readAllStandardOutput().startsWith("shown "));
            QStringList errors = QString::fromLocal8Bit(reader.readAllStandardError()).split(u'\n');
            // Without a window system, the stand-in platform reports what it cannot do itself.
            errors.removeIf([&](const QString& line) {
                return line.isEmpty() ||
                       (!windowSystem && line.contains(QLatin1String("propagateSizeHints")));
            });
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        }
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
