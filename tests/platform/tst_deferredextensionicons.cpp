/*
 * Wraps the fusion style in DeferredExtensionIcons and asks it for a standard icon with a
 * QStyleOption that is destroyed before the icon is drawn. The 16-pixel image of that icon must
 * equal the base style's icon for a fresh option with the same direction. The rows cover the
 * horizontal and vertical extension buttons, right-to-left layout, and an unrelated icon.
 */
#include "platform/DeferredExtensionIcons.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

#include <optional>

class TestDeferredExtensionIcons : public QObject {
    Q_OBJECT

private slots:
    // Drawn later, from an option the caller has long dropped, the icon is still the style's own
    // for that direction.
    void drawsTheIconTheStyleWouldHaveGiven_data() {
        // The pixmap kind is stored as int and cast back to QStyle::StandardPixmap in the test.
        QTest::addColumn<int>("icon");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
        QTest::newRow("horizontal, right to left")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight;
        QTest::newRow("another icon") << int(QStyle::SP_DialogOkButton) << Qt::LeftToRight;
    }

    void drawsTheIconTheStyleWouldHaveGiven() {
        QFETCH(int, icon);
        QFETCH(Qt::LayoutDirection, direction);
        const auto pixmap = QStyle::StandardPixmap(icon);
        DeferredExtensionIcons style(QStyleFactory::create(QStringLiteral("fusion")));
        std::optional<QIcon> deferred;
        {
            // This option goes out of scope before the icon is drawn, so the icon cannot rely on
            // it later.
            QStyleOption option;
            option.direction = direction;
            deferred = style.standardIcon(pixmap, &option);
        }
        QStyleOption option;
        option.direction = direction;
        // The expected image comes from the base style with a new option of the same direction.
        const QImage expected = style.baseStyle()->standardIcon(pixmap, &option).pixmap(16).toImage();
        // Both non-null checks guard against passing by comparing two null images.
        QVERIFY(!expected.isNull());
        QVERIFY(!deferred->isNull());
        QCOMPARE(deferred->pixmap(16).toImage(), expected);
    }
};

QTEST_MAIN(TestDeferredExtensionIcons)
#include "tst_deferredextensionicons.moc"
