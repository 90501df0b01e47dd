// Sentences of a recording we did not time ourselves: another voice at another rate, with pauses of
// uneven length between the sentences, found by alignment with our own rendering.
#include "FliteReading.h"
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
#include "core/timeline/TimedExport.h"
#include "core/words/WordTokens.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>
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

// Two texts for word timing: the first was used to choose the method's settings, the second only
// to report how well they do.
const QString kTuningText = QStringLiteral(
    "Tom works at a small bakery near the station. He gets up at four every morning, long before "
    "the sun rises. The first loaves go into the oven at five. By seven, a line of people waits at "
    "the door.\n\nMost of them want the brown bread with seeds. Some ask for cakes, but those are "
    "only ready after lunch. Tom likes the quiet hours best, when the street is empty and the air "
    "smells of flour. On Sundays the bakery is closed, and he sleeps until noon.");
const QString kHeldOutText = QStringLiteral(
    "Lena found an old map in her grandfather's desk. It showed a path through the forest behind "
    "the village, and a small cross beside a lake. She had never heard of a lake there. The next "
    "Saturday she packed some sandwiches and a bottle of water, and set off early.\n\nThe path was "
    "narrow and covered with leaves. Twice she lost it and had to turn back. Around midday the trees "
    "opened, and there it was: a quiet, dark lake, with a wooden boat tied to a post. Nobody in the "
    "village believed her story, until she showed them the photographs.");

} // namespace

// Qt Test runs each private slot as one test; the slots with the `_data` suffix feed rows to the
// slot of the same name, and `env_` hands out file paths for the waves and cache folders the tests
// write.
class TestRecordingAlignment : public QObject {
    Q_OBJECT
private slots:
    void sentenceStartsOfAnotherReading_data();
    void sentenceStartsOfAnotherReading();
    void wordStartsOfAnotherSynthesiser_data();
    void wordStartsOfAnotherSynthesiser();
    void alignmentIsCachedPerRecording();
    void everyWordHasAnEntry();
    void cacheNamesKeepTheirPartsApart();
    void recordingsWithoutSpeechAreRefused();
    void timelineJsonRoundTrips();
    void practiceModelsComeFromTheRecording();

private:
    // Source of scratch paths through `path()`; the cache tests rely on it giving a folder that
    // holds only what the test itself writes, so counts of entries are exact.
    TestEnvironment env_;
};

// Each row changes the accent, the speaking rate in words per minute and the pauses, so the
// alignment cannot lean on one fixed rate or one fixed pause length.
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
    // The reading carries the audio and `onsetsMs`, the true start of each sentence in it, which
    // is the answer the alignment is scored against.
    const testsignal::Reading reading = testsignal::ReadAloud(kText, language, wordsPerMinute, pausesMs);
    // The result is dereferenced directly, so this assumes the reading is found to contain speech;
    // `AlignRecording` throws `UserError` for a clip without any.
    const SpeechTimeline timeline = *AlignRecording(kText, reading.audio);
    QCOMPARE(timeline.sentences.size(), qsizetype(reading.onsetsMs.size()));
    int within = 0;
    QStringList errors;
    for (qsizetype i = 0; i < timeline.sentences.size(); ++i) {
        // A positive error means the found start is late. The window is lopsided: a start found
        // 120 ms early counts, one found 160 ms late does not.
        const double error = double(timeline.sentences[i].beginMs) - reading.onsetsMs[size_t(i)];
        // A sentence begins with its first phone, and the silent closure of a stop ("People")
        // is part of it, ahead of the burst where the loudness rises.
        within += error >= -250 && error <= 150;
        errors.append(QString::number(std::lround(error)));
        QVERIFY(timeline.sentences[i].endMs >= timeline.sentences[i].beginMs);
    }
    qInfo("errors in ms: %s", qPrintable(errors.join(u' ')));
    // The share is checked in whole numbers. With nine sentences, `within * 100 >= 855` needs
    // `within` of nine, so every sentence must fall in the window.
    QVERIFY2(within * 100 >= 95 * int(timeline.sentences.size()), qPrintable(errors.join(u' ')));
}

// Each text is read by two different flite voices, so the word timings are checked against a
// synthesiser other than the one the alignment renders with.
void TestRecordingAlignment::wordStartsOfAnotherSynthesiser_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("voice");
    QTest::addRow("tuning, slt") << kTuningText << QStringLiteral("slt");
    QTest::addRow("tuning, kal16") << kTuningText << QStringLiteral("kal16");
    QTest::addRow("held out, rms") << kHeldOutText << QStringLiteral("rms");
    QTest::addRow("held out, awb") << kHeldOutText << QStringLiteral("awb");
}

void TestRecordingAlignment::wordStartsOfAnotherSynthesiser() {
    QFETCH(QString, text);
    QFETCH(QString, voice);
    // The pause list is the same for every row; the last argument is a hash of the voice name, so
    // it differs between rows but stays the same on each run.
    const testsignal::TimedReading reading =
        testsignal::FliteReading(text, voice, {250, 1800, 400, 900, 150, 1200, 600, 2500}, qHash(voice));
    QVERIFY(!reading.audio.samples.empty());
    const SpeechTimeline timeline = *AlignRecording(text, reading.audio);
    // There is one timed word per reference word, so the index `i` pairs the alignment's word with
    // flite's word at the same position.
    QCOMPARE(timeline.words.size(), qsizetype(reading.wordStartsMs.size()));
    std::vector<double> errors;
    // Words whose reference start is NaN have no time from flite and are left out of the error
    // list, not counted as misses.
    for (qsizetype i = 0; i < timeline.words.size(); ++i)
        if (!std::isnan(reading.wordStartsMs[size_t(i)]))
            errors.push_back(std::abs(double(timeline.words[i].beginMs) - reading.wordStartsMs[size_t(i)]));
    // At least 80 % of the words must have a reference time. For example, with 80 words,
    // `errors.size()` must be at least 64.
    QVERIFY(errors.size() * 10 >= reading.wordStartsMs.size() * 8); // flite's words were matched
    std::sort(errors.begin(), errors.end());
    const auto within = std::count_if(errors.begin(), errors.end(), [](double e) { return e <= 100; });
    const double share = 100.0 * double(within) / double(errors.size());
    // After the sort, index `size / 2` is the middle value, or the upper of the two middle values
    // for an even count; the 95th percentile below uses index `size * 95 / 100`, for example 76 of
    // 80.
    const double median = errors[errors.size() / 2];
    qInfo("%s: %zu words, %.1f %% within 100 ms, median error %.0f ms, 95th percentile %.0f ms",
          qPrintable(voice), errors.size(), share, median, errors[errors.size() * 95 / 100]);
    QVERIFY(share >= 90);
    QVERIFY(median <= 40);
}

// The cache is keyed by the recording file and the text. A planted entry proves a read, damaged
// entries prove recomputation, and a changed file proves a separate key.
void TestRecordingAlignment::alignmentIsCachedPerRecording() {
    const QString text = QStringLiteral("Good morning. How are you today? I am fine, thank you.");
    const testsignal::Reading reading = testsignal::ReadAloud(text, QStringLiteral("en-gb"), 150, {300, 800});
    const QString wave = env_.path(QStringLiteral("morning.wav"));
    WriteWaveFile(reading.audio, wave);
    const QString folder = env_.path(QStringLiteral("cache"));
    const SpeechTimeline first = *CachedRecordingTimeline(text, wave, folder);
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    // One alignment leaves exactly one file in the cache folder.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(first.sentences.size(), 3);
    QCOMPARE(first.words.size(), 11);

    // A planted entry is what the next call returns: the cache is read, not recomputed.
    QFile entry(QDir(folder).filePath(entries[0]));
    // `WriteOnly` on a `QFile` truncates, so each planted text replaces the whole entry instead of
    // overwriting only its start.
    const auto plant = [&entry](const QByteArray& json) {
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write(json);
        entry.close();
    };
    // Shifting every span by 4242 ms gives a timeline that no fresh alignment would produce, so
    // getting it back can only come from the cache.
    SpeechTimeline planted = first;
    for (QList<TimedSpan>* spans : {&planted.sentences, &planted.words})
        for (TimedSpan& span : *spans)
            span.beginMs += 4242, span.endMs += 4242;
    plant(ToTimelineJson(planted, text));
    QCOMPARE(*CachedRecordingTimeline(text, wave, folder), planted);

    // An entry that is damaged, empty, or does not fit the text is aligned again and replaced.
    // (espeak-ng renders a text a few samples differently each time, so only nearly the same.)
    for (const QByteArray& bad :
         {QByteArray("{\"sentences\": [{\"start\": 9999"), QByteArray("{\"words\":[],\"sentences\":[]}"),
          ToTimelineJson({{}, {first.sentences[0]}}, text),
          ToTimelineJson({first.words, {first.sentences[2], first.sentences[1], first.sentences[0]}},
                         text)}) {
        // The four entries are JSON cut off mid-object, empty lists, no words with only one
        // sentence, and all the words with the sentences in reverse order; each must be rejected
        // and realigned.
        plant(bad);
        const SpeechTimeline again = *CachedRecordingTimeline(text, wave, folder);
        QCOMPARE(again.sentences.size(), 3);
        QVERIFY2(std::abs(again.sentences[1].beginMs - first.sentences[1].beginMs) < 100, bad.constData());
    }
    // One extra sample changes the file's bytes, so it gets its own cache entry next to the first
    // one instead of reusing it.
    AudioClip other = reading.audio;
    other.samples.push_back(0.5f);
    WriteWaveFile(other, env_.path(QStringLiteral("other.wav")));
    CachedRecordingTimeline(text, env_.path(QStringLiteral("other.wav")), folder);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

void TestRecordingAlignment::everyWordHasAnEntry() {
    // The last sentence is not in the recording: its words cannot be aligned, yet each has a time.
    const QString text =
        QStringLiteral("Good morning to you. How are you today? Then the reader stopped here.");
    // Only the text before "Then" is spoken, so the recording holds the first two sentences and
    // nothing of the third.
    const testsignal::Reading reading = testsignal::ReadAloud(text.left(text.indexOf(QStringLiteral("Then"))),
                                                              QStringLiteral("en-gb"), 150, {300, 800});
    const SpeechTimeline timeline = *AlignRecording(text, reading.audio);
    const QList<WordToken> tokens = TokenizeWords(text);
    QCOMPARE(timeline.words.size(), tokens.size());
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // The words follow the tokenizer's order and character positions, including the unspoken
        // words that had to be given a time anyway.
        QCOMPARE(timeline.words[i].start, tokens[i].start);
        QVERIFY(timeline.words[i].endMs >= timeline.words[i].beginMs);
        // The times of consecutive words never overlap and never go backwards.
        QVERIFY(i == 0 || timeline.words[i].beginMs >= timeline.words[i - 1].endMs);
    }
}

// `AlignmentCacheName` is fed the recording through a `QIODevice`. Here a `QBuffer` stands in for
// a file so the bytes can be chosen exactly.
void TestRecordingAlignment::cacheNamesKeepTheirPartsApart() {
    // Where the recording ends and the text begins is part of the name.
    const auto name = [](const QByteArray& recording, const QString& text) {
        QBuffer device;
        device.setData(recording);
        device.open(QIODevice::ReadOnly);
        return AlignmentCacheName(device, text);
    };
    // Both pairs join into the same bytes "RIFF1234Hello.", so the name must depend on where the
    // split falls, not only on the joined content.
    QVERIFY(name("RIFF1234", QStringLiteral("Hello.")) != name("RIFF1234Hel", QStringLiteral("lo.")));
    // Likewise, an empty recording with the text must not collide with the text as a recording
    // with no text.
    QVERIFY(name("", QStringLiteral("Hello.")) != name("Hello.", QString()));
    // The same inputs always give the same name, which is what lets a later call find the entry.
    QCOMPARE(name("RIFF1234", QStringLiteral("Hello.")), name("RIFF1234", QStringLiteral("Hello.")));
}

void TestRecordingAlignment::recordingsWithoutSpeechAreRefused() {
    const QString text = QStringLiteral("Good morning. How are you today?");
    const QString folder = env_.path(QStringLiteral("silent-cache"));
    // An empty data chunk, digital silence, and a hum too faint to be a voice.
    const QList<AudioClip> silent{AudioClip{{}, kAnalysisRate}, testsignal::Silence(30000),
                                  testsignal::Tone(50, 20000, 0.0005)};
    for (const AudioClip& clip : silent) {
        const QString wave = env_.path(QStringLiteral("silent.wav"));
        // The empty clip is written as a short silence and then patched, so the file on disk has a
        // data chunk of length zero.
        WriteWaveFile(clip.samples.empty() ? testsignal::Silence(10) : clip, wave);
        if (clip.samples.empty()) {
            QFile file(wave);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // This assumes the 44-byte header layout: the RIFF size at byte 4, the "data" tag at
            // byte 36 and the data length at byte 40. The data length becomes 0, the RIFF size 36
            // (44 − 8), and the file is cut down to the header alone.
            QByteArray header = file.read(44);
            QCOMPARE(header.mid(36, 4), QByteArray("data"));
            qToLittleEndian<quint32>(0, header.data() + 40);
            qToLittleEndian<quint32>(36, header.data() + 4);
            QVERIFY(file.resize(0) && file.seek(0) && file.write(header) == 44);
        }
        try {
            CachedRecordingTimeline(text, wave, folder);
            QFAIL("a recording without speech was aligned");
        } catch (const UserError& error) {
            QVERIFY2(error.text().contains(QStringLiteral("听不到说话声")) && error.text().contains(wave),
                     qPrintable(error.text()));
        }
        // The in-memory clip is refused as well, not only the file.
        QVERIFY_THROWS_EXCEPTION(UserError, AlignRecording(text, clip));
    }
    // Refused recordings leave no cache entry behind.
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    // The practice window keeps its synthetic models.
    PracticeMaterial material(text, QStringLiteral("早上好。你今天好吗？"));
    QVERIFY_THROWS_EXCEPTION(UserError, ReadTimedRecording(text, env_.path(QStringLiteral("silent.wav"))));
    QVERIFY(!material.hasRecording());
}

void TestRecordingAlignment::timelineJsonRoundTrips() {
    const QString text = QStringLiteral("Hi there. Bye.");
    // The spans are `{start, length, beginMs, endMs}`. The first list holds the words ("Hi" at 0,
    // length 2), the second holds the sentences ("Hi there." at 0, length 9 and "Bye." at 10,
    // length 4).
    const SpeechTimeline timeline{{{0, 2, 10, 200}}, {{0, 9, 10, 700}, {10, 4, 900, 1300}}};
    const QByteArray json = ToTimelineJson(timeline, text);
    const auto back = TimelineFromJson(text, json);
    QVERIFY(back);
    QCOMPARE(*back, timeline);
    // Spans past the end of the text are refused.
    QVERIFY(!TimelineFromJson(QStringLiteral("Hi"), json));

    // Positions count characters: one outside the basic plane is one, though a QString holds it in two.
    const QString wide = QStringLiteral("\U0001F600 Smile. Bye.");
    // In memory the spans use `QString` indices: "😀 Smile." is 9 units and "Bye." starts at 10. In
    // characters these become 0 with length 8 and 9 with length 4, and the round trip must restore
    // the `QString` indices.
    const SpeechTimeline smiles{{}, {{0, 9, 0, 500}, {10, 4, 600, 900}}};
    QCOMPARE(*TimelineFromJson(wide, ToTimelineJson(smiles, wide)), smiles);
}

void TestRecordingAlignment::practiceModelsComeFromTheRecording() {
    const QString left = QStringLiteral("Good morning. How are you today? I am fine, thank you.");
    const QString right = QStringLiteral("早上好。你今天好吗？我很好，谢谢。");
    PracticeMaterial material(left, right);
    // The English and Chinese sentences are paired by order, so sentence 1 gets the second
    // translation.
    QCOMPARE(material.count(), 3);
    QCOMPARE(material.sentence(1).translation, QStringLiteral("你今天好吗？"));
    // Without a recording the voice speaks the sentence, more slowly at a lower speed.
    const double voiced = material.model(1, 1.0).durationMs();
    QVERIFY(material.model(1, 0.5).durationMs() > voiced * 1.5);
    // A missing file is a `UserError`, and the material keeps its synthetic models.
    QVERIFY_THROWS_EXCEPTION(UserError, ReadTimedRecording(left, env_.path(QStringLiteral("none.wav"))));
    QVERIFY(!material.hasRecording());

    const testsignal::Reading reading =
        testsignal::ReadAloud(left, QStringLiteral("en-gb"), 130, {600, 1100});
    const QString file = env_.path(QStringLiteral("reading.wav"));
    WriteWaveFile(reading.audio, file);
    // After `setRecording`, each sentence carries its `recorded` span, and the models are cut from
    // the recording instead of being synthesised.
    material.setRecording(ReadTimedRecording(left, file));
    QVERIFY(material.hasRecording());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(material.sentence(i).recorded);
        QVERIFY(std::abs(double(material.sentence(i).recorded->beginMs) - reading.onsetsMs[size_t(i)]) <=
                150);
    }
    // The model is the recording's stretch of that sentence, slowed without changing its pitch.
    const TimedSpan second = *material.sentence(1).recorded;
    const double length = double(second.endMs - second.beginMs);
    // At speed 1.0 the model lasts as long as the recorded span (within 2 ms); at 0.5 it lasts
    // twice as long (within 4 ms).
    QVERIFY(std::abs(material.model(1, 1.0).durationMs() - length) < 2);
    QVERIFY(std::abs(material.model(1, 0.5).durationMs() - 2 * length) < 4);
}

QTEST_GUILESS_MAIN(TestRecordingAlignment)
#include "tst_recordingalignment.moc"
