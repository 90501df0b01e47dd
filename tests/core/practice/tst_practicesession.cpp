// The practice session's steps with a scripted sound side, the store of takes, and the slowed model.
#include "Signals.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include "core/audio/AudioFileReader.h"
#include "core/practice/PracticeSession.h"
#include "core/practice/TakeStore.h"
#include "core/practice/TimeStretch.h"
#include "core/practice/YinPitch.h"

#include <QtTest>

#include <algorithm>

using namespace practice;

namespace {

// Records what the session asked for; the test ends each step by hand.
struct ScriptedDriver : PracticeDriver {
    // Each request the session makes, in order, as "model n", "record n", "take n", "finish" or
    // "stop"; the tests compare the list whole.
    QStringList calls;
    // What playTake reports; false stands for a sentence with no take.
    bool haveTake = true;
    // What startRecording reports; false stands for no input device.
    bool canRecord = true;
    bool playModel(int s) override {
        calls << QStringLiteral("model %1").arg(s);
        return true;
    }
    bool startRecording(int s) override {
        calls << QStringLiteral("record %1").arg(s);
        return canRecord;
    }
    bool playTake(int s) override {
        calls << QStringLiteral("take %1").arg(s);
        return haveTake;
    }
    void finishRecording() override { calls << QStringLiteral("finish"); }
    void stopSound() override { calls << QStringLiteral("stop"); }
};

} // namespace

// env_ gives the tests a root folder, and TakeStore::folderFor is expected to place take folders
// under it.
class TestPracticeSession : public QObject {
    Q_OBJECT
private slots:
    void automaticRunsEverySentenceInTurn();
    void manualCommandsStopWhatRuns();
    void failedStepsEndTheRun();
    void takesAreKeptPerSentenceAndExported();
    void badTakesCostOnlyThemselves();
    void slowerModelKeepsItsPitch_data();
    void slowerModelKeepsItsPitch();

private:
    TestEnvironment env_;
};

void TestPracticeSession::automaticRunsEverySentenceInTurn() {
    ScriptedDriver driver;
    PracticeSession session(driver, 2);
    // goTo makes no driver calls, since the recorded calls begin with the model of sentence 0.
    session.goTo(1);
    session.goTo(0);
    // Turning automatic on starts the model at once; this is the first of the eight calls.
    session.setAutomatic(true);
    QCOMPARE(session.step(), PracticeSession::Step::Model);
    // Each step end starts the next step: record, model again, take, then the next sentence. The
    // eighth end closes the last take and, at the last sentence, ends the run.
    for (int i = 0; i < 8; ++i)
        session.stepEnded();
    QCOMPARE(driver.calls.join(u','),
             QStringLiteral("model 0,record 0,model 0,take 0,model 1,record 1,model 1,take 1"));
    QCOMPARE(session.step(), PracticeSession::Step::Idle);
    QVERIFY(!session.automatic());
    QCOMPARE(session.sentence(), 1);
    session.stepEnded(); // a late end changes nothing
    QCOMPARE(driver.calls.size(), 8);
}

void TestPracticeSession::manualCommandsStopWhatRuns() {
    ScriptedDriver driver;
    PracticeSession session(driver, 3);
    int changed = 0;
    session.onChanged([&changed] { ++changed; });
    // With nothing running, record starts recording sentence 0.
    session.record();
    QCOMPARE(session.step(), PracticeSession::Step::Recording);
    session.record(); // the second press ends the recording, which then ends its step
    QCOMPARE(driver.calls.last(), QStringLiteral("finish"));
    session.stepEnded();
    QCOMPARE(session.step(), PracticeSession::Step::Idle);

    session.setAutomatic(true);
    // setAutomatic played model 0, so next stops it, turns automatic off and moves to sentence 1.
    session.next(); // stops the sound and the run, and moves on
    QCOMPARE(driver.calls.mid(2).join(u','), QStringLiteral("model 0,stop"));
    QVERIFY(!session.automatic());
    QCOMPARE(session.sentence(), 1);
    session.next();
    // The third sentence is the last, so this next stays at 2.
    session.next();
    QCOMPARE(session.sentence(), 2);
    session.previous();
    QCOMPARE(session.sentence(), 1);
    // compare plays the model first. Its end moves on to the take, and the take's end returns to
    // Idle.
    session.compare();
    session.stepEnded();
    QCOMPARE(session.step(), PracticeSession::Step::CompareTake);
    session.stepEnded();
    QCOMPARE(session.step(), PracticeSession::Step::Idle);
    QVERIFY(changed > 5);

    ScriptedDriver none;
    // With no sentences, no command reaches the driver.
    PracticeSession empty(none, 0);
    empty.listenModel();
    empty.setAutomatic(true);
    empty.next();
    QVERIFY(none.calls.isEmpty());
}

void TestPracticeSession::failedStepsEndTheRun() {
    ScriptedDriver driver;
    driver.canRecord = false; // no input device
    PracticeSession session(driver, 2);
    session.setAutomatic(true);
    // The model's end asks to record. startRecording fails, so the session goes Idle with
    // automatic off.
    session.stepEnded();
    QCOMPARE(session.step(), PracticeSession::Step::Idle);
    QVERIFY(!session.automatic());
    // Listening still works.
    session.listenModel();
    QCOMPARE(session.step(), PracticeSession::Step::Model);
    driver.haveTake = false;
    // With no take, listenTake leaves the session Idle.
    session.listenTake();
    QCOMPARE(session.step(), PracticeSession::Step::Idle);
}

void TestPracticeSession::takesAreKeptPerSentenceAndExported() {
    QVERIFY(TakeStore::folderFor(QStringLiteral("a")).startsWith(env_.root()));
    QVERIFY(TakeStore::folderFor(QStringLiteral("a")) != TakeStore::folderFor(QStringLiteral("b")));
    TakeStore store(TakeStore::folderFor(QStringLiteral("Some text.")));
    const QDateTime t0 = QDateTime::fromString(QStringLiteral("2026-12-12T10:00:00.000"), Qt::ISODateWithMs);
    // Two takes of sentence 2 saved five seconds apart, then one of sentence 0.
    const Take first = store.save(2, testsignal::Tone(200, 300), t0);
    const Take second = store.save(2, testsignal::Tone(300, 300), t0.addSecs(5));
    store.save(0, testsignal::Tone(400, 300), t0.addSecs(9));
    QCOMPARE(store.all().size(), 3);
    // all() lists sentence 0 first, though it was saved last.
    QCOMPARE(store.all().first().sentence, 0);
    const QList<Take> two = store.of(2);
    QCOMPARE(two.size(), 2);
    QCOMPARE(two[0].fileName, second.fileName); // newest first
    QCOMPARE(two[1].recorded, t0);
    // The 300 ms tone reads back as 4800 samples, that is, at 16000 Hz.
    QCOMPARE(audio::ReadAudioFile(first.fileName).samples.size(), size_t(4800));
    QVERIFY(store.remove(first));
    QCOMPARE(store.of(2).size(), 1);
    // No temporary files are left beside the takes.
    QCOMPARE(QDir(store.folder()).entryList(QDir::Files).size(), 2);

    const QString exported = env_.path(QStringLiteral("export.wav"));
    // Each pair is a model and a take; the file alternates them with 600 ms gaps.
    ExportAlternating({{testsignal::Tone(200, 500), testsignal::Tone(300, 250)},
                       {testsignal::Tone(200, 500), testsignal::Silence(100)}},
                      exported);
    const AudioClip all = audio::ReadAudioFile(exported);
    // model 0.5 s, gap, take 0.25 s, gap, model, gap, take, gap; each gap 0.6 s.
    QVERIFY(std::abs(all.durationMs() - (500 + 250 + 500 + 100 + 4 * 600)) < 5);
    const std::vector<float> pitch = YinPitch(Resampled(all, kAnalysisRate).samples);
    QVERIFY(std::abs(pitch[20] - 200) < 3);  // the first model
    QVERIFY(std::abs(pitch[115] - 300) < 3); // its take, after the gap
}

void TestPracticeSession::badTakesCostOnlyThemselves() {
    TakeStore store(TakeStore::folderFor(QStringLiteral("A long text.")));
    const QDateTime t0 = QDateTime::fromString(QStringLiteral("2026-12-12T10:00:00.000"), Qt::ISODateWithMs);
    // Sentence numbers past four digits are listed too.
    store.save(12345, testsignal::Tone(200, 300), t0);
    store.save(7, testsignal::Tone(300, 300), t0);
    QCOMPARE(store.all().size(), 2);
    QCOMPARE(store.all().last().sentence, 12345);
    QCOMPARE(store.of(12345).size(), 1);

    // An empty take is refused, and leaves no file behind.
    QVERIFY(!messageOf([&] { store.save(3, AudioClip{}, t0); }).isEmpty());
    QCOMPARE(QDir(store.folder()).entryList(QDir::Files).size(), 2);

    // A damaged take is left out of the export, which holds the others.
    QFile damaged(QDir(store.folder()).filePath(QStringLiteral("s0008-20261212-100000-000.wav")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("RIFF, but nothing after it");
    damaged.close();
    const QList<Take> takes = store.all();
    QCOMPARE(takes.size(), 3);
    const QString exported = env_.path(QStringLiteral("export-bad.wav"));
    // Every take gets the same 500 ms model.
    const auto model = [](int) { return std::optional(testsignal::Tone(200, 500)); };
    const QList<SkippedTake> skipped = ExportTakes(takes, model, exported);
    QCOMPARE(skipped.size(), 1);
    QCOMPARE(skipped[0].take.fileName, damaged.fileName());
    QVERIFY(!skipped[0].reason.isEmpty());
    // Two good takes of 300 ms, each with its 500 ms model, plus four 600 ms gaps:
    // 2*(500+300)+2400 = 4000 ms.
    QVERIFY(std::abs(audio::ReadAudioFile(exported).durationMs() - (2 * (500 + 300) + 4 * 600)) < 5);
    // Nothing at all to export says so and writes nothing.
    QFile::remove(exported);
    // Only the damaged take is given, so nothing is left to export.
    QVERIFY(!messageOf([&] { ExportTakes({takes[1]}, model, exported); }).isEmpty());
    QVERIFY(!QFile::exists(exported));
}

void TestPracticeSession::slowerModelKeepsItsPitch_data() {
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("hz");
    QTest::addRow("half speed, 220 Hz") << 0.5 << 220.0;
    QTest::addRow("0.75, 130 Hz") << 0.75 << 130.0;
    QTest::addRow("0.9, 310 Hz") << 0.9 << 310.0;
}

void TestPracticeSession::slowerModelKeepsItsPitch() {
    QFETCH(double, speed);
    QFETCH(double, hz);
    const AudioClip tone = testsignal::Buzz(hz, 1000);
    const AudioClip slow = TimeStretch(tone, speed);
    // For example, at speed 0.5 the 1000 ms buzz must last 2000 ms, within 2 ms.
    QVERIFY2(std::abs(slow.durationMs() - 1000 / speed) < 2, qPrintable(QString::number(slow.durationMs())));
    const std::vector<float> pitch = YinPitch(slow.samples);
    // Leaves out 5 pitch frames at the start and 8 at the end before judging the pitch.
    std::vector<float> inner(pitch.begin() + 5, pitch.end() - 8);
    std::sort(inner.begin(), inner.end());
    // The median pitch must stay within 1% of the buzz's fundamental.
    QVERIFY2(std::abs(inner[inner.size() / 2] - hz) < hz * 0.01,
             qPrintable(QString::number(inner[inner.size() / 2])));
    // Nearly every frame keeps the pitch: the joins do not break the waveform.
    const auto off =
        std::count_if(inner.begin(), inner.end(), [hz](float f) { return std::abs(f - hz) > hz * 0.03; });
    // At most one frame in twenty may be more than 3% off.
    QVERIFY2(off <= qsizetype(inner.size() / 20), qPrintable(QString::number(off)));
    QCOMPARE(TimeStretch(tone, 1.0).samples.size(), tone.samples.size());
    // Speeds below 0.5 are held at 0.5, so 0.2 gives only twice the length.
    QCOMPARE(TimeStretch(tone, 0.2).samples.size(), 2 * tone.samples.size()); // never below half speed
}

QTEST_GUILESS_MAIN(TestPracticeSession)
#include "tst_practicesession.moc"
