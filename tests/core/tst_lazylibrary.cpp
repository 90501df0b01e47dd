#include "core/UserError.h"
#include "core/libraries/LazyLibrary.h"

#include <QTest>

#include <zlib.h>

// A library opened on first use, checked against zlib's own idea of its version, and the two ways
// it can fail: both must reach the user as a message that names what is missing.
class LazyLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void callsTheLibrarysFunction() {
        LazyLibrary zlib("libz.so.1");
        const auto version = zlib.function<decltype(zlibVersion)>("zlibVersion");
        QCOMPARE(QByteArray(version()), QByteArray(ZLIB_VERSION));
    }

    void missingPartsAreNamed_data() {
        QTest::addColumn<QByteArray>("soname");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QString>("named");
        QTest::newRow("library") << QByteArray("libverbaloom-absent.so.9") << QByteArray("f")
                                 << QStringLiteral("libverbaloom-absent.so.9");
        QTest::newRow("function") << QByteArray("libz.so.1") << QByteArray("verbaloom_absent")
                                  << QStringLiteral("verbaloom_absent");
    }

    void missingPartsAreNamed() {
        QFETCH(QByteArray, soname);
        QFETCH(QByteArray, function);
        QFETCH(QString, named);
        LazyLibrary library(soname.constData());
        for (int attempt = 0; attempt < 2; ++attempt) { // a failure is reported again, not cached away
            try {
                library.function<void()>(function.constData());
                QFAIL("no error");
            } catch (const UserError& error) {
                QVERIFY2(error.text().contains(named), qPrintable(error.text()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(LazyLibraryTest)
#include "tst_lazylibrary.moc"
