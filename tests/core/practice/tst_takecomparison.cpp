// The comparison of a take with its model, on espeak-ng renderings and on silence.
#include "ReadAloud.h"
#include "support/TestEnvironment.h"

#include "core/practice/SpeechAnalysis.h"
#include "core/practice/SpeechRendering.h"
#include "core/practice/TakeComparison.h"
#include "core/speech/SynthesisWorker.h"

#include <QtTest>

using namespace practice;

namespace {
// The model's sentence; the slower-take test renders its two halves separately, so its words match
// this while its timing differs.
const QString kSentence = QStringLiteral("Would you like to come with us to the station tomorrow morning?");

} // namespace

// Qt Test runs initTestCase before the first test slot, so each slot can compare against the
// model_ it fills.
class TestTakeComparison : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameRenderingMatchesItself();
    void slowerTakeWithPauseIsMeasuredAsSuch();
    void silentTakeExplainsWhatCannotBeMeasured();

private:
    TestEnvironment env_;
    // Analysis of the model rendering, built once in initTestCase and used as the reference side
    // of every CompareTake call below.
    SpeechAnalysis model_;
};

void TestTakeComparison::initTestCase() {
    // The en-us voice at 175; the slower take uses another voice at 130.
    model_ = Analyse(RenderSpeech(kSentence, testsignal::VoiceIndex(QStringLiteral("en-us")), 175));
}

void TestTakeComparison::sameRenderingMatchesItself() {
    // A take compared with its own model: equal durations and identical loudness and pitch curves.
    const TakeComparison same = CompareTake(model_, model_);
    // Bounds the rendering's length loosely, between 2 and 5 s, without pinning the synthesiser's
    // exact duration.
    QVERIFY(same.modelMs > 2000 && same.modelMs < 5000);
    // Equal durations give x / x, so the ratio is exactly 1.0 and can be compared without
    // tolerance.
    QCOMPARE(*same.durationRatio, 1.0);
    QVERIFY(*same.loudnessCorrelation > 0.999);
    QVERIFY(*same.pitchCorrelation > 0.999);
    QCOMPARE(same.takePauses.count, same.modelPauses.count);
}

void TestTakeComparison::slowerTakeWithPauseIsMeasuredAsSuch() {
    // Another voice, slower, with a pause of 600 ms in the middle that the model does not have.
    const int other = testsignal::VoiceIndex(QStringLiteral("en-gb"));
    const AudioClip first = RenderSpeech(QStringLiteral("Would you like to come with us"), other, 130);
    const AudioClip second = RenderSpeech(QStringLiteral("to the station tomorrow morning?"), other, 130);
    AudioClip take = first;
    // Multiplying before dividing keeps the gap exact: 600 ms of zeros, for example 9600 samples
    // at 16 kHz.
    take.samples.insert(take.samples.end(), size_t(first.sampleRate * 6 / 10), 0.0f);
    take.samples.insert(take.samples.end(), second.samples.begin(), second.samples.end());
    const TakeComparison result = CompareTake(model_, Analyse(take));
    // The rate of 130 against 175 is about 1.35 on its own, and the pause adds more on top of
    // that.
    QVERIFY2(*result.durationRatio > 1.3, qPrintable(QString::number(*result.durationRatio)));
    // The inserted gap is the one extra pause; the remaining pauses should line up with the
    // model's.
    QCOMPARE(result.takePauses.count, result.modelPauses.count + 1);
    // 550 instead of 600 leaves 50 ms of slack for where the pause edges are detected.
    QVERIFY(result.takePauses.totalMs >= result.modelPauses.totalMs + 550);
    // Same words, same tune: both follow the model clearly, if not exactly.
    QVERIFY2(*result.loudnessCorrelation > 0.5, qPrintable(QString::number(*result.loudnessCorrelation)));
    // The optional is checked first; value_or(-9) only supplies a printable value for the failure
    // message when it is empty.
    QVERIFY2(result.pitchCorrelation && *result.pitchCorrelation > 0.3,
             qPrintable(QString::number(result.pitchCorrelation.value_or(-9))));

    const QList<Measure> measures = result.measures();
    QCOMPARE(measures.size(), 4);
    // The duration explanation quotes the ratio to two decimals, for example "1.42".
    QVERIFY(measures[0].explanation.contains(QString::number(*result.durationRatio, 'f', 2)));
    QVERIFY(measures[1].explanation.contains(QStringLiteral("%1 次停顿").arg(result.takePauses.count)));
    for (const Measure& measure : measures)
        QVERIFY(measure.value.has_value());
}

void TestTakeComparison::silentTakeExplainsWhatCannotBeMeasured() {
    // Three seconds of faint noise: a signal that is not exactly zero but holds no speech.
    AudioClip silence = testsignal::Silence(3000);
    testsignal::AddNoise(silence, 0.001);
    const TakeComparison result = CompareTake(model_, Analyse(silence));
    // With no speech in the take, none of the three optional measures can be given.
    QVERIFY(!result.durationRatio && !result.loudnessCorrelation && !result.pitchCorrelation);
    const QList<Measure> measures = result.measures();
    QCOMPARE(measures[0].explanation, QStringLiteral("录音里没有听到说话声，无法比较时长。"));
    // The pitch measure has no value, and its explanation states why instead.
    QVERIFY(!measures[3].value);
    QCOMPARE(measures[3].explanation, QStringLiteral("两者同时发浊音的部分太短，无法比较语调。"));
}

QTEST_GUILESS_MAIN(TestTakeComparison)
#include "tst_takecomparison.moc"
