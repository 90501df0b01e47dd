#include "core/align/ParallelAligner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

// "1-1 2-1 ..." for the beads of an alignment.
QString shapes(const ParallelAlignment& a) {
    QStringList out;
    for (const AlignedBead& b : a.beads)
        out << QStringLiteral("%1-%2").arg(b.leftCount).arg(b.rightCount);
    return out.join(u' ');
}

// Every sentence of both sides is in exactly one bead, in order, and the spans cover them.
void checkConsistent(const ParallelAlignment& a) {
    int l = 0;
    int r = 0;
    for (qsizetype k = 0; k < a.beads.size(); ++k) {
        const AlignedBead& b = a.beads[k];
        QVERIFY(b.leftCount >= 0 && b.leftCount <= 2 && b.rightCount >= 0 && b.rightCount <= 2);
        QVERIFY(b.leftCount + b.rightCount > 0);
        if (b.leftCount > 0) {
            QCOMPARE(b.left.start, a.leftSentences[l].start);
            QCOMPARE(b.left.end(), a.leftSentences[l + b.leftCount - 1].end());
        }
        if (b.rightCount > 0) {
            QCOMPARE(b.right.start, a.rightSentences[r].start);
            QCOMPARE(b.right.end(), a.rightSentences[r + b.rightCount - 1].end());
        }
        for (int i = 0; i < b.leftCount; ++i)
            QCOMPARE(a.leftBeadOf[l + i], k);
        for (int i = 0; i < b.rightCount; ++i)
            QCOMPARE(a.rightBeadOf[r + i], k);
        l += b.leftCount;
        r += b.rightCount;
    }
    QCOMPARE(l, a.leftSentences.size());
    QCOMPARE(r, a.rightSentences.size());
}

// A parallel text kept as gold beads, one a line "English ||| 中文", a blank line between paragraphs.
struct GoldText {
    QString name;
    QString left;
    QString right;
    QList<std::pair<TextSpan, TextSpan>> pairs;
};

// Joins the beads the way the articles are made: English sentences with a space, Chinese ones with
// nothing, a speaker's turn on a line of its own, a blank line between paragraphs.
GoldText readGold(const QString& path) {
    GoldText gold;
    const QFileInfo info(path);
    gold.name = info.fileName() == u"pairs.txt"_qs ? info.dir().dirName() : info.fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return gold;
    static const QRegularExpression label(QStringLiteral("^[A-Z][A-Za-z]*( [A-Z][A-Za-z]*)?: "));
    bool newParagraph = true;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            newParagraph = true;
            continue;
        }
        const QStringList sides = line.split(QStringLiteral("|||"));
        if (sides.size() != 2)
            continue;
        const QString en = sides[0].trimmed();
        const QString zh = sides[1].trimmed();
        if (!gold.left.isEmpty()) {
            const bool turn = label.match(en).hasMatch();
            gold.left += newParagraph ? u"\n\n"_qs : turn ? u"\n"_qs : u" "_qs;
            gold.right += newParagraph ? u"\n\n"_qs : turn ? u"\n"_qs : QString();
        }
        newParagraph = false;
        gold.pairs.append({{gold.left.size(), en.size()}, {gold.right.size(), zh.size()}});
        gold.left += en;
        gold.right += zh;
    }
    return gold;
}

QList<GoldText> goldTextsIn(const QDir& folder) {
    QList<GoldText> texts;
    for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        texts << readGold(folder.filePath(name));
    return texts;
}

QDir sourceDir(const QString& path) {
    return QDir(QDir(qEnvironmentVariable("VERBALOOM_SOURCE_DIR")).filePath(path));
}

// The sample articles and the texts kept in data/.
QList<GoldText> goldTexts() {
    QList<GoldText> texts;
    const QDir articles = sourceDir(QStringLiteral("content/articles"));
    for (const QString& id : articles.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFile::exists(articles.filePath(id + u"/pairs.txt"_qs)))
            texts << readGold(articles.filePath(id + u"/pairs.txt"_qs));
    return texts + goldTextsIn(sourceDir(QStringLiteral("tests/core/align/data")));
}

bool overlaps(const TextSpan& a, const TextSpan& b) {
    return a.length > 0 && a.start < b.end() && b.start < a.end();
}

// A gold pair is right when the beads touching its English side are the beads touching its Chinese side
// and together they cover exactly the two sides.
bool pairIsRight(const ParallelAlignment& a, const TextSpan& en, const TextSpan& zh) {
    QList<qsizetype> onLeft;
    QList<qsizetype> onRight;
    for (qsizetype k = 0; k < a.beads.size(); ++k) {
        if (overlaps(a.beads[k].left, en))
            onLeft << k;
        if (overlaps(a.beads[k].right, zh))
            onRight << k;
    }
    if (onLeft.isEmpty() || onLeft != onRight)
        return false;
    const AlignedBead& first = a.beads[onLeft.first()];
    const AlignedBead& last = a.beads[onLeft.last()];
    return first.left.start == en.start && last.left.end() == en.end() && first.right.start == zh.start &&
           last.right.end() == zh.end();
}

} // namespace

class ParallelAlignerTest : public QObject {
    Q_OBJECT
private slots:
    void fixtures_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const QString& left, const QString& right,
                            const QString& expected) { QTest::newRow(name) << left << right << expected; };
        row("one to one", u"I have a cat. It is black. It sleeps all day."_qs,
            u"我有一只猫。它是黑色的。它整天睡觉。"_qs, u"1-1 1-1 1-1"_qs);
        row("two sentences in one", u"It was late. We were tired. So we went to bed early and slept well."_qs,
            u"天很晚了，我们很累。所以我们早早上床，睡得很好。"_qs, u"2-1 1-1"_qs);
        row("one sentence in two",
            u"The old man who lived next to the river had a small boat and a very old dog. He was happy."_qs,
            u"住在河边的那位老人有一条小船。他还有一条很老的狗。他很快乐。"_qs, u"1-2 1-1"_qs);
        // Length alone cannot tell a left-out sentence from a longer translation: it joins a neighbour.
        row("an untranslated sentence",
            u"We went to the market in the morning. (This part of the story is not in the translation at all, it was left out by the translator.) We bought apples."_qs,
            u"我们早上去了市场。我们买了苹果。"_qs, u"1-1 2-1"_qs);
        // A quotation stays with its translation, whatever the lengths say.
        row("a quotation broken by its speaker",
            u"\"We should leave now,\" my father said. \"It is getting late.\" Nobody moved."_qs,
            u"爸爸说：“我们现在该走了，天快黑了。”可是谁也没有动一下。"_qs, u"2-1 1-1"_qs);
        row("paragraphs anchor", u"Title\n\nOne short line. Another short line here.\n\nThe end."_qs,
            u"标题\n\n短短的一行。这里是另一行短的。\n\n结束。"_qs, u"1-1 1-1 1-1 1-1"_qs);
        row("Chinese on the left", u"我有一只猫。它是黑色的。"_qs, u"I have a cat. It is black."_qs,
            u"1-1 1-1"_qs);
        row("empty left", QString(), u"一。二。"_qs, u"0-1 0-1"_qs);
        row("empty right", u"One. Two."_qs, QString(), u"1-0 1-0"_qs);
        row("both empty", u" \n "_qs, QString(), QString());
    }
    void fixtures() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, expected);
        const ParallelAlignment a = ParallelAligner::align(left, right);
        checkConsistent(a);
        QCOMPARE(shapes(a), expected);
    }

    // Bad input gets some alignment that accounts for every sentence.
    void badInput_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        const QString story = u"It rained all day. We stayed at home. Mother made soup. "_qs.repeated(40);
        const QString chinese = u"下了一整天雨。我们待在家里。妈妈做了汤。"_qs.repeated(40);
        QTest::newRow("very different lengths") << story << u"下雨了。"_qs;
        QTest::newRow("another order") << u"Mother made soup. We stayed at home. It rained all day."_qs
                                       << u"下了一整天雨。我们待在家里。妈妈做了汤。"_qs;
        QTest::newRow("no sentence end on one side") << story << QString(chinese).remove(u'。');
        QTest::newRow("no sentence end on either side")
            << QString(story).remove(u'.') << QString(chinese).remove(u'。');
        QTest::newRow("two languages mixed") << story + chinese << chinese + story;
        QTest::newRow("many paragraphs against one")
            << QString(story).replace(u". "_qs, u".\n\n"_qs) << chinese;
        QTest::newRow("only punctuation") << u"... !!! ???"_qs << u"。。。"_qs;
    }
    void badInput() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        const ParallelAlignment a = ParallelAligner::align(left, right);
        checkConsistent(a);
        QCOMPARE(shapes(ParallelAligner::align(left, right)), shapes(a));
    }

    void beadAtPosition() {
        const QString left = u"One two. Three four.\n\nFive."_qs;
        const ParallelAlignment a = ParallelAligner::align(left, u"一二。三四。\n\n五。"_qs);
        QCOMPARE(a.beadAtLeft(0), 0);
        QCOMPARE(a.beadAtLeft(7), 0); // the full stop
        QCOMPARE(a.beadAtLeft(8), 0); // the space after it
        QCOMPARE(a.beadAtLeft(9), 1);
        QCOMPARE(a.beadAtLeft(21), 1); // the blank line
        QCOMPARE(a.beadAtLeft(left.size()), 2);
        QCOMPARE(a.beadAtRight(3), 1);
        QCOMPARE(ParallelAligner::align(QString(), u"一。"_qs).beadAtLeft(0), -1);
    }

    // The gold pairs of every sample article and of the texts kept here: at least 97 % come out right.
    void accuracy() {
        const QList<GoldText> texts = goldTexts();
        QVERIFY(!texts.isEmpty());
        QVERIFY(rightShare(texts) >= 0.97);
    }

    // Texts whose translators merged and split sentences, in two halves: merges/tune was looked at
    // while the method was worked on, merges/heldout only measured. The held-out half is the figure.
    void translatorMergesAndSplits() {
        const QList<GoldText> tune = goldTextsIn(sourceDir(QStringLiteral("tests/core/align/merges/tune")));
        const QList<GoldText> heldOut =
            goldTextsIn(sourceDir(QStringLiteral("tests/core/align/merges/heldout")));
        QVERIFY(!tune.isEmpty() && !heldOut.isEmpty());
        qInfo("tuning half:");
        rightShare(tune);
        qInfo("held-out half:");
        QVERIFY(rightShare(heldOut) >= 0.97);
    }

private:
    // The share of gold pairs that come out right; prints the misses and the figure.
    static double rightShare(const QList<GoldText>& texts) {
        int total = 0;
        int right = 0;
        for (const GoldText& gold : texts) {
            const ParallelAlignment a = ParallelAligner::align(gold.left, gold.right);
            for (const auto& [en, zh] : gold.pairs) {
                ++total;
                if (pairIsRight(a, en, zh))
                    ++right;
                else
                    qInfo().noquote() << "miss:" << gold.name << "|" << gold.left.mid(en.start, en.length)
                                      << "|" << gold.right.mid(zh.start, zh.length);
            }
        }
        qInfo("%d of %d gold pairs right (%.1f %%) in %lld texts", right, total, 100.0 * right / total,
              qlonglong(texts.size()));
        return double(right) / total;
    }
};

QTEST_GUILESS_MAIN(ParallelAlignerTest)
#include "tst_parallelaligner.moc"
