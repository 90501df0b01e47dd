/*
 * Checks the four timed exports of one hand-made speech timeline against exact expected output,
 * then the file writer. ToSrt, ToWebVtt and ToEnhancedLrc are compared whole, and ToTimelineJson
 * is parsed and checked field by field. WriteTimedFiles must write only the paths set in
 * TimedFiles, throw UserError on a path it cannot use, and leave an existing file unchanged when
 * the disk fills.
 */
#include "core/UserError.h"
#include "core/timeline/TimedExport.h"
#include "support/FullDisk.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "😀 Hi <you>.\nBye now." with its words and two sentences.
const QString kText = u"\U0001F600 Hi <you>.\nBye now."_s;

SpeechTimeline sample() {
    SpeechTimeline t;
    // Each span gives its start and length in UTF-16 units of kText, then its begin and end in ms.
    // The emoji takes units 0 and 1, so Hi starts at 3. 3'661'005 ms is 1 h 1 min 1.005 s, which
    // exercises the hour field.
    t.words = {
        {3, 2, 120, 400}, {7, 3, 400, 900}, {13, 3, 3'661'005, 3'661'500}, {17, 3, 3'661'500, 3'662'000}};
    t.sentences = {{0, 12, 0, 1000}, {13, 8, 3'661'005, 3'662'000}};
    return t;
}

} // namespace

class TimedExportTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void subRip() {
        // SubRip keeps the angle brackets as they are and numbers one cue per sentence, with a
        // comma before the milliseconds.
        QCOMPARE(ToSrt(sample(), kText), u"1\n00:00:00,000 --> 00:00:01,000\n\U0001F600 Hi <you>.\n\n"
                                         u"2\n01:01:01,005 --> 01:01:02,000\nBye now.\n\n"_s);
    }

    void webVtt() {
        // WebVTT escapes < and > as entities and puts a dot before the milliseconds.
        QCOMPARE(ToWebVtt(sample(), kText),
                 u"WEBVTT\n\n00:00:00.000 --> 00:00:01.000\n\U0001F600 Hi &lt;you&gt;.\n\n"
                 u"01:01:01.005 --> 01:01:02.000\nBye now.\n\n"_s);
    }

    void enhancedLrc() {
        // Each line starts at its sentence's begin, and each word gets a tag before its first
        // character, so the tag for you lands after the literal <. Minutes run past 59 and ms drop
        // to hundredths: 3'661'005 ms becomes 61:01.00.
        QCOMPARE(ToEnhancedLrc(sample(), kText), u"[00:00.00]\U0001F600 <00:00.12>Hi <<00:00.40>you>.\n"
                                                 u"[61:01.00]<61:01.00>Bye <61:01.50>now.\n"_s);
    }

    // Positions count Unicode characters: the emoji is one.
    void timelineJson() {
        const QJsonObject root = QJsonDocument::fromJson(ToTimelineJson(sample(), kText)).object();
        const QJsonArray words = root[u"words"_s].toArray();
        QCOMPARE(words.size(), 4);
        const QJsonObject hi = words[0].toObject();
        QCOMPARE(hi[u"text"_s].toString(), u"Hi"_s);
        QCOMPARE(hi[u"start"_s].toInteger(), 2);
        QCOMPARE(hi[u"length"_s].toInteger(), 2);
        QCOMPARE(hi[u"begin_ms"_s].toInteger(), 120);
        QCOMPARE(hi[u"end_ms"_s].toInteger(), 400);
        const QJsonObject first = root[u"sentences"_s].toArray()[0].toObject();
        QCOMPARE(first[u"start"_s].toInteger(), 0);
        // The UTF-16 length of 12, less one for the surrogate pair, gives 11. Word 3 moves from 17
        // to 16 the same way.
        QCOMPARE(first[u"length"_s].toInteger(), 11);
        QCOMPARE(words[3].toObject()[u"start"_s].toInteger(), 16);
    }

    void emptyTimeline() {
        QCOMPARE(ToSrt({}, u""_s), QString());
        QCOMPARE(ToWebVtt({}, u""_s), u"WEBVTT\n\n"_s);
        QCOMPARE(ToTimelineJson({}, u""_s), R"({"sentences":[],"words":[]})"_ba);
    }

    void writesOnlyNamedFiles() {
        TimedFiles files;
        files.srt = env.path(u"a.srt"_s);
        WriteTimedFiles(sample(), kText, files);
        QVERIFY(QFile::exists(files.srt));
        QVERIFY(!QFile::exists(env.path(u"a.vtt"_s)));
        files.vtt = env.path(u"missing/a.vtt"_s);
        QVERIFY_THROWS_EXCEPTION(UserError, WriteTimedFiles(sample(), kText, files));
    }

    // A disk that fills up while a file is written leaves the old file as it was, and says so.
    void fullDiskKeepsTheOldFile() {
        TimedFiles files;
        files.srt = env.path(u"old.srt"_s);
        WriteTimedFiles(sample(), kText, files);
        const QByteArray before = readAll(files.srt);
        QString message;
        {
            // The FullDisk guard lasts only for this block, so the first write above succeeded and
            // only the second one meets the full disk.
            const FullDisk full;
            message = messageOf([&] { WriteTimedFiles(sample(), kText, files); });
        }
        QVERIFY2(message.contains(u"无法写入文件"_s), qPrintable(message));
        QCOMPARE(readAll(files.srt), before);
    }
};

QTEST_GUILESS_MAIN(TimedExportTest)
#include "tst_timedexport.moc"
