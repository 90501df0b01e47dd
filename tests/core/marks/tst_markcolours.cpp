/*
 * Checks ContrastRatio against known WCAG figures and the colours MarkColoursFor picks for a
 * pane's background and text colour. The sentence and word marks must stand kNonTextContrast
 * apart, from the background and from each other. The text colour chosen for each mark must reach
 * kTextContrast on that mark.
 */
#include "core/marks/MarkColours.h"

#include <QTest>

#include <vector>

namespace {

// Prints a colour as "r,g,b" for failure messages.
QByteArray show(Rgb c) {
    return QByteArray::number(c.red) + ',' + QByteArray::number(c.green) + ',' + QByteArray::number(c.blue);
}

} // namespace

class MarkColoursTest : public QObject {
    Q_OBJECT
private slots:
    // Ratios that WCAG's own examples and common checkers give.
    void contrastAgainstKnownValues_data() {
        QTest::addColumn<Rgb>("a");
        QTest::addColumn<Rgb>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << Rgb{0, 0, 0} << Rgb{255, 255, 255} << 21.0;
        QTest::newRow("the same") << Rgb{192, 220, 192} << Rgb{192, 220, 192} << 1.0;
        QTest::newRow("#767676 on white") << Rgb{118, 118, 118} << Rgb{255, 255, 255} << 4.54;
        QTest::newRow("#777777 on white") << Rgb{119, 119, 119} << Rgb{255, 255, 255} << 4.48;
        QTest::newRow("red on white") << Rgb{255, 0, 0} << Rgb{255, 255, 255} << 4.0;
        QTest::newRow("blue on black") << Rgb{0, 0, 255} << Rgb{0, 0, 0} << 2.44;
        QTest::newRow("the old word mark on the old sentence mark")
            << Rgb{255, 214, 102} << Rgb{255, 230, 120} << 1.12;
    }
    void contrastAgainstKnownValues() {
        QFETCH(Rgb, a);
        QFETCH(Rgb, b);
        QFETCH(double, ratio);
        // The 0.01 tolerance allows for published ratios being rounded to two decimals. The second
        // check requires the same ratio whichever colour comes first.
        QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01, QByteArray::number(ContrastRatio(a, b)));
        QCOMPARE(ContrastRatio(a, b), ContrastRatio(b, a));
    }

    // Whatever background and text colour the pane is given, the marks keep their contrasts.
    void everyPaneKeepsTheContrasts() {
        // Builds 256 greys, then a 6×6×6 grid in steps of 51 (0 to 255), then the panes' green:
        // 473 backgrounds. Each is tried with 8 text colours, 3784 cases in all.
        std::vector<Rgb> backgrounds;
        for (int grey = 0; grey < 256; ++grey)
            backgrounds.push_back({grey, grey, grey});
        for (int r = 0; r < 256; r += 51)
            for (int g = 0; g < 256; g += 51)
                for (int b = 0; b < 256; b += 51)
                    backgrounds.push_back({r, g, b});
        backgrounds.push_back({192, 220, 192}); // the panes' own
        const std::vector<Rgb> texts{{0, 0, 0},       {255, 255, 255}, {255, 0, 0},   {0, 0, 255},
                                     {128, 128, 128}, {0, 128, 0},     {255, 255, 0}, {192, 220, 192}};
        for (const Rgb& background : backgrounds)
            for (const Rgb& text : texts) {
                const MarkColours marks = MarkColoursFor(background, text);
                const QByteArray where = "on " + show(background) + " with text " + show(text);
                QVERIFY2(ContrastRatio(marks.sentence, background) >= kNonTextContrast, where);
                QVERIFY2(ContrastRatio(marks.word, marks.sentence) >= kNonTextContrast, where);
                QVERIFY2(ContrastRatio(marks.sentenceText, marks.sentence) >= kTextContrast, where);
                QVERIFY2(ContrastRatio(marks.wordText, marks.word) >= kTextContrast, where);
            }
    }

    // The pane's own text colour stays where it reads; the word stands out from the bare pane too
    // wherever a colour can (not on every mid grey: no three colours are 3:1 apart from each other).
    void textAndBarePane_data() {
        QTest::addColumn<Rgb>("background");
        QTest::addColumn<Rgb>("text");
        QTest::newRow("the panes' own green") << Rgb{192, 220, 192} << Rgb{0, 0, 0};
        QTest::newRow("white") << Rgb{255, 255, 255} << Rgb{0, 0, 128};
        QTest::newRow("black") << Rgb{0, 0, 0} << Rgb{255, 255, 255};
        QTest::newRow("yellow") << Rgb{255, 255, 0} << Rgb{255, 0, 0};
    }
    void textAndBarePane() {
        QFETCH(Rgb, background);
        QFETCH(Rgb, text);
        const MarkColours marks = MarkColoursFor(background, text);
        // The word mark must stand out from the bare pane itself, but only for these four panes.
        QVERIFY(ContrastRatio(marks.word, background) >= kNonTextContrast);
        for (const auto& [mark, onMark] :
             {std::pair(marks.sentence, marks.sentenceText), std::pair(marks.word, marks.wordText)}) {
            // Only where a mark already gives the pane's text colour enough contrast must the text
            // on it stay that colour; elsewhere any colour may be chosen.
            if (ContrastRatio(mark, text) >= kTextContrast)
                QCOMPARE(onMark, text);
        }
    }
};

QTEST_GUILESS_MAIN(MarkColoursTest)
#include "tst_markcolours.moc"
