/*
 * Runs "vbd align" through the built program and checks how it pairs the left text with its
 * translation. initTestCase encodes one document from two files that use CR LF line breaks and
 * contain characters outside the basic plane. A usage table checks the exit code, and which stream
 * carries the message, for help and wrong calls. The same document is then aligned as text, and as
 * JSON read from standard input. A document with only a left text checks the pairs when the
 * translation is empty.
 */
#include "VbdRun.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// "vbd align" through the built program.
class VbdAlignTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    VbdRun vbd(const QStringList& args, const QByteArray& input = {}) {
        return RunVbd(env.programFolder(), args, input);
    }

private slots:
    void initTestCase() {
        // Line breaks in the files as editors write them; characters outside the basic plane on both sides.
        writeFile(env.path(u"left.txt"_s),
                  "Title \xf0\x9f\x98\x80\r\n\r\nOne. Two \xf0\xa0\x80\x80 two.\r\nThree.\r\n");
        writeFile(env.path(u"right.txt"_s), "标题😀\r\n\r\n一。二𠀀二。\r\n三。\r\n");
        // Every later test reads doc.vbd, so encoding it once here makes them depend on this step
        // succeeding.
        const VbdRun encode = vbd(
            {u"encode"_s, u"--left"_s, u"left.txt"_s, u"--right"_s, u"right.txt"_s, u"-o"_s, u"doc.vbd"_s});
        QVERIFY2(encode.exitCode == 0, qPrintable(encode.err));
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // on stdout for exit 0, on stderr otherwise
        QTest::newRow("help") << QStringList{u"align"_s, u"--help"_s} << 0 << u"usage: vbd align"_s;
        // Unlike the usage errors of the other vbd commands, which the vbd table expects to exit
        // with 2, align's usage errors are expected to exit with 1.
        QTest::newRow("no file") << QStringList{u"align"_s, u"--json"_s} << 1 << u"usage: vbd align"_s;
        QTest::newRow("unknown option")
            << QStringList{u"align"_s, u"--xml"_s, u"doc.vbd"_s} << 1 << u"--xml"_s;
        QTest::newRow("two files") << QStringList{u"align"_s, u"doc.vbd"_s, u"doc.vbd"_s} << 1
                                   << u"one file at a time"_s;
        QTest::newRow("missing file") << QStringList{u"align"_s, u"missing.vbd"_s} << 1 << u"missing.vbd"_s;
        QTest::newRow("listed in the help") << QStringList{u"--help"_s} << 0 << u"align FILE.vbd"_s;
    }
    void usage() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const VbdRun run = vbd(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(message), qPrintable(run.out + run.err));
        // Whichever stream does not carry the message must stay empty.
        QCOMPARE(exitCode == 0 ? run.err : run.out, QString());
    }

    void pairsAsText() {
        const VbdRun run = vbd({u"align"_s, u"doc.vbd"_s});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Each pair is one line of "left ||| right". The blank line after the title gives no pair,
        // and "One. Two 𠀀 two." on one line splits into two sentences, paired with "一。" and
        // "二𠀀二。".
        QCOMPARE(run.out, u"Title 😀 ||| 标题😀\nOne. ||| 一。\nTwo 𠀀 two. ||| 二𠀀二。\nThree. ||| 三。\n"_s);
    }

    // Ranges count characters, not UTF-16 units, and a stored CR LF as one.
    void pairsAsJson() {
        QFile file(env.path(u"doc.vbd"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Passing "-" makes align read the document from standard input instead of a file.
        const VbdRun run = vbd({u"align"_s, u"-"_s, u"--json"_s}, file.readAll());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QJsonArray pairs = QJsonDocument::fromJson(run.out.toUtf8()).array();
        const auto pair = [](const QString& left, const QString& right, int l0, int l1, int r0, int r1) {
            return QJsonObject{{u"left"_s, left},
                               {u"right"_s, right},
                               {u"left_range"_s, QJsonArray{l0, l1}},
                               {u"right_range"_s, QJsonArray{r0, r1}}};
        };
        // Tracing the left text: "Title 😀" is seven characters, [0, 7], because the emoji counts
        // once. Two CR LF breaks take positions 7 and 8, so "One." is [9, 13]. After a space, "Two
        // 𠀀 two." is [14, 24], and after one more break "Three." starts at 25.
        const QJsonArray expected{pair(u"Title 😀"_s, u"标题😀"_s, 0, 7, 0, 3),
                                  pair(u"One."_s, u"一。"_s, 9, 13, 5, 7),
                                  pair(u"Two 𠀀 two."_s, u"二𠀀二。"_s, 14, 24, 7, 11),
                                  pair(u"Three."_s, u"三。"_s, 25, 31, 12, 14)};
        QCOMPARE(pairs, expected);
    }

    void emptyTranslation() {
        QVERIFY(vbd({u"encode"_s, u"--left"_s, u"left.txt"_s, u"-o"_s, u"left-only.vbd"_s}).exitCode == 0);
        const VbdRun run = vbd({u"align"_s, u"left-only.vbd"_s, u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray pairs = QJsonDocument::fromJson(run.out.toUtf8()).array();
        // Every left sentence still gets a pair, and the last one has an empty right side whose
        // range is [0, 0].
        QCOMPARE(pairs.size(), 4);
        QCOMPARE(pairs.last().toObject().value(u"right"_s).toString(), QString());
        QCOMPARE(pairs.last().toObject().value(u"right_range"_s).toArray(), (QJsonArray{0, 0}));
    }
};

QTEST_GUILESS_MAIN(VbdAlignTest)
#include "tst_vbdalign.moc"
