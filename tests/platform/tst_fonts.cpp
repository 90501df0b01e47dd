#include "platform/FontConfigWarmUp.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QtTest>

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    // The reader's fonts are sized in pixels and report -1 points; scaling one in points gave a
    // size below zero, and Qt's warning on every start.
    void scaledKeepsTheUnitTheFontWasGivenIn_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<qreal>("points");
        QFont pixel(QStringLiteral("Noto Sans CJK SC"));
        pixel.setPixelSize(13);
        QFont point(QStringLiteral("Noto Sans CJK SC"));
        point.setPointSizeF(10);
        QTest::newRow("pixels") << pixel << 1.3 << 17 << -1.0;
        QTest::newRow("points") << point << 1.4 << -1 << 14.0;
        QTest::newRow("never below one pixel") << pixel << 0.01 << 1 << -1.0;
    }

    void scaledKeepsTheUnitTheFontWasGivenIn() {
        QFETCH(QFont, font);
        QFETCH(qreal, factor);
        QFETCH(int, pixels);
        QFETCH(qreal, points);
        const QFont scaled = fonts::scaled(font, factor);
        QCOMPARE(scaled.pixelSize(), pixels);
        QCOMPARE(scaled.pointSizeF(), points);
        QCOMPARE(scaled.family(), font.family());
    }

    // The start-up's font warm-up ends whether the application was made or the start left early,
    // and however often either is said.
    void warmUpEndsWhetherOrNotItListsTheFonts() {
        { FontConfigWarmUp neverTold; }
        FontConfigWarmUp warmUp;
        warmUp.applicationReady();
        warmUp.applicationReady();
        warmUp.wait();
        warmUp.wait();
        QVERIFY(!QFontDatabase::families().isEmpty());
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
