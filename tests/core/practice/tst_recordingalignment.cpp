// Sentences of a recording we did not time ourselves: another voice at another rate, with pauses of
// uneven length between the sentences, found by alignment with our own rendering.
#include "ReadAloud.h"
#include "Signals.h"
#include "support/TestEnvironment.h"

#include "core/UserError.h"
#include "core/align/SentenceSplitter.h"
#include "core/practice/Frames.h"
#include "core/practice/PracticeMaterial.h"
#include "core/practice/RecordingAlignment.h"
#include "core/practice/SpeechRendering.h"
#include "core/practice/VoiceActivity.h"
#include "core/speech/SynthesisWorker.h"

#include <QDir>
#include <QtTest>

using namespace practice;

namespace {

const QString kText = QStringLiteral(
    "The old bridge over the river was built more than two hundred years ago. Every morning, farmers "
    "crossed it with baskets of fruit and vegetables for the market. Children liked to stand in the "
    "middle and watch the boats pass below.\n\nOne winter the water rose higher than anyone could "
    "remember. People worried that the bridge would not survive the flood. But the stones held, and "
    "when spring came, the town held a small festival to thank the builders. Today tourists take "
    "photographs there. Have you ever seen it? It is worth a visit.");

} // namespace

class TestRecordingAlignment : public QObject {
    Q_OBJECT
private slots:
    void sentenceStartsOfAnotherReading_data();
    void sentenceStartsOfAnotherReading();
    void alignmentIsCachedPerRecording();
    void timelineJsonRoundTrips();
    void practiceModelsComeFromTheRecording();

private:
    TestEnvironment env_;
};

void TestRecordingAlignment::sentenceStartsOfAnotherReading_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("wordsPerMinute");
    QTest::addColumn<std::vector<int>>("pausesMs");
    QTest::addRow("british, slower, long and short pauses")
        << QStringLiteral("en-gb") << 125 << std::vector<int>{400, 1500, 200, 900, 300, 2000, 600};
    QTest::addRow("caribbean, faster, short pauses")
        << QStringLiteral("en-029") << 200 << std::vector<int>{100, 350, 150, 700, 250};
    QTest::addRow("scottish, much slower")
        << QStringLiteral("en-gb-scotland") << 100 << std::vector<int>{1200, 250, 800, 1600};
}

void TestRecordingAlignment::sentenceStartsOfAnotherReading() {
    QFETCH(QString, language);
    QFETCH(int, wordsPerMinute);
    QFETCH(std::vector<int>, pausesMs);
    const testsignal::Reading reading = testsignal::ReadAloud(kText, language, wordsPerMinute, pausesMs);
    const RecordingTimeline timeline = AlignRecording(kText, reading.audio);
    QCOMPARE(timeline.sentences.size(), qsizetype(reading.onsetsMs.size()));
    int within = 0;
    QStringList errors;
    for (qsizetype i = 0; i < timeline.sentences.size(); ++i) {
        const double error = timeline.sentences[i].beginMs - reading.onsetsMs[size_t(i)];
        within += std::abs(error) <= 150;
        errors.append(QString::number(std::lround(error)));
        QVERIFY(timeline.sentences[i].endMs >= timeline.sentences[i].beginMs);
    }
    qInfo("errors in ms: %s", qPrintable(errors.join(u' ')));
    QVERIFY2(within * 100 >= 95 * int(timeline.sentences.size()), qPrintable(errors.join(u' ')));
}

void TestRecordingAlignment::alignmentIsCachedPerRecording() {
    const QString text = QStringLiteral("Good morning. How are you today? I am fine, thank you.");
    const testsignal::Reading reading = testsignal::ReadAloud(text, QStringLiteral("en-gb"), 150, {300, 800});
    const QByteArray bytes = WaveFileBytes(reading.audio);
    const QString folder = env_.path(QStringLiteral("cache"));
    const RecordingTimeline first = CachedRecordingTimeline(text, bytes, folder);
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(first.sentences.size(), 3);

    // A planted entry is what the next call returns: the cache is read, not recomputed.
    QFile entry(QDir(folder).filePath(entries[0]));
    RecordingTimeline planted = first;
    planted.sentences[1].beginMs = 4242;
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write(TimelineJson(text, planted));
    entry.close();
    QCOMPARE(CachedRecordingTimeline(text, bytes, folder).sentences[1].beginMs, 4242.0);

    // A damaged entry is aligned again and replaced; another recording gets its own entry.
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("{\"sentences\": [{\"start\": 9999");
    entry.close();
    // (espeak-ng renders a text a few samples differently each time, so only nearly the same.)
    QVERIFY(std::abs(CachedRecordingTimeline(text, bytes, folder).sentences[1].beginMs -
                     first.sentences[1].beginMs) < 100);
    AudioClip other = reading.audio;
    other.samples.push_back(0.5f);
    CachedRecordingTimeline(text, WaveFileBytes(other), folder);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

void TestRecordingAlignment::timelineJsonRoundTrips() {
    const QString text = QStringLiteral("Hi there. Bye.");
    const RecordingTimeline timeline{{{{0, 2}, 10, 200}}, {{{0, 9}, 10, 700}, {{10, 4}, 900, 1300}}};
    const QByteArray json = TimelineJson(text, timeline);
    QVERIFY(json.contains("\"text\": \"Bye.\""));
    QVERIFY(json.contains("\"begin_ms\": 900"));
    const auto back = TimelineFromJson(text, json);
    QVERIFY(back);
    QCOMPARE(back->sentences.size(), 2);
    QCOMPARE(back->sentences[1].span, (TextSpan{10, 4}));
    QCOMPARE(back->words[0].endMs, 200.0);
    // Spans past the end of the text are refused.
    QVERIFY(!TimelineFromJson(QStringLiteral("Hi"), json));

    // Positions count characters: one outside the basic plane is one, though a QString holds it in two.
    const QString wide = QStringLiteral("\U0001F600 Smile. Bye.");
    const RecordingTimeline smiles{{}, {{{0, 9}, 0, 500}, {{10, 4}, 600, 900}}};
    const QByteArray wideJson = TimelineJson(wide, smiles);
    QVERIFY(wideJson.contains("\"start\": 9"));
    QVERIFY(wideJson.contains("\"length\": 8"));
    QCOMPARE(TimelineFromJson(wide, wideJson)->sentences[1].span, (TextSpan{10, 4}));
    QCOMPARE(TimelineFromJson(wide, wideJson)->sentences[0].span, (TextSpan{0, 9}));
}

void TestRecordingAlignment::practiceModelsComeFromTheRecording() {
    const QString left = QStringLiteral("Good morning. How are you today? I am fine, thank you.");
    const QString right = QStringLiteral("早上好。你今天好吗？我很好，谢谢。");
    PracticeMaterial material(left, right);
    QCOMPARE(material.count(), 3);
    QCOMPARE(material.sentence(1).translation, QStringLiteral("你今天好吗？"));
    // Without a recording the voice speaks the sentence, more slowly at a lower speed.
    const double voiced = material.model(1, 1.0).durationMs();
    QVERIFY(material.model(1, 0.5).durationMs() > voiced * 1.5);
    QVERIFY_THROWS_EXCEPTION(UserError, ReadTimedRecording(left, env_.path(QStringLiteral("none.wav"))));
    QVERIFY(!material.hasRecording());

    const testsignal::Reading reading =
        testsignal::ReadAloud(left, QStringLiteral("en-gb"), 130, {600, 1100});
    const QString file = env_.path(QStringLiteral("reading.wav"));
    WriteWaveFile(reading.audio, file);
    material.setRecording(ReadTimedRecording(left, file));
    QVERIFY(material.hasRecording());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(material.sentence(i).recorded);
        QVERIFY(std::abs(material.sentence(i).recorded->beginMs - reading.onsetsMs[size_t(i)]) <= 150);
    }
    // The model is the recording's stretch of that sentence, slowed without changing its pitch.
    const TimedSpan second = *material.sentence(1).recorded;
    QVERIFY(std::abs(material.model(1, 1.0).durationMs() - (second.endMs - second.beginMs)) < 2);
    QVERIFY(std::abs(material.model(1, 0.5).durationMs() - 2 * (second.endMs - second.beginMs)) < 4);
}

QTEST_GUILESS_MAIN(TestRecordingAlignment)
#include "tst_recordingalignment.moc"
