// Loudness, voice activity, pitch, MFCC and time alignment on signals whose answers are known.
#include "Signals.h"
#include "support/TestEnvironment.h"

#include "core/UserError.h"
#include "core/audio/AudioFileReader.h"
#include "core/audio/WaveFormat.h"
#include "core/practice/Dtw.h"
#include "core/practice/Frames.h"
#include "core/practice/Mfcc.h"
#include "core/practice/VoiceActivity.h"
#include "core/practice/YinPitch.h"

#include <QProcess>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <random>

using namespace practice;

// Qt Test runs each private slot as one test. Each one builds a signal whose right answer follows
// from how it was made, then checks the analysis against that answer.
class TestSpeechAnalysis : public QObject {
    Q_OBJECT
private slots:
    void activityFindsSpeechAndPauses();
    void endOfSpeechWaitsForSilenceAfterSpeech();
    void pitchOfSteadyTones_data();
    void pitchOfSteadyTones();
    void pitchFollowsChirp();
    void pitchIsNoneForSilenceAndNoise();
    void mfccMatchesIndependentReference();
    void mfccOfSilenceIsTheDctOfAConstant();
    void dtwRecoversKnownWarp();
    void dtwBandedMatchesFullSearch();
    void waveFilesRoundTripAndMixDown();

private:
    TestEnvironment env_;
};

// Speech starts after 300 ms of silence, which is frame 30. It ends at 300 + 500 + 400 + 600 + 50
// + 300 = 2150 ms, frame 215.
void TestSpeechAnalysis::activityFindsSpeechAndPauses() {
    AudioClip clip =
        testsignal::Join({testsignal::Silence(300), testsignal::Buzz(150, 500), testsignal::Silence(400),
                          testsignal::Buzz(200, 600), testsignal::Silence(50), testsignal::Buzz(200, 300),
                          testsignal::Silence(300)});
    // Faint noise keeps the silences from being exact zeros, so the activity threshold is tested
    // on a realistic floor.
    testsignal::AddNoise(clip, 0.002);
    const std::vector<bool> active = VoiceActivity(FrameEnergyDb(clip.samples));
    const FrameRun span = SpeechSpan(active);
    // Frames start every 10 ms and are 25 ms long, so edges may lean up to 3 frames early.
    QVERIFY(std::abs(span.begin - 30) <= 3);
    QVERIFY(std::abs(span.end - 215) <= 3);
    // The 50 ms gap is a closure, bridged; the 400 ms gap is a pause.
    const std::vector<FrameRun> pauses = Pauses(active, 15);
    QCOMPARE(pauses.size(), size_t(1));
    QVERIFY(std::abs(pauses[0].length() - 40) <= 3);

    // Silence alone yields an empty speech span.
    QVERIFY(SpeechSpan(VoiceActivity(FrameEnergyDb(testsignal::Silence(500).samples))).length() == 0);
}

void TestSpeechAnalysis::endOfSpeechWaitsForSilenceAfterSpeech() {
    // The detector is fed in blocks of 441 samples, and the time reported is the end of the block
    // that first returned true, so the result is rounded up to a block.
    const auto endsAfterMs = [](const AudioClip& clip) -> int {
        EndOfSpeech detector(clip.sampleRate, 700);
        constexpr int kBlock = 441;
        for (size_t at = 0; at < clip.samples.size(); at += kBlock)
            if (detector.feed(clip.samples.data() + at,
                              int(std::min<size_t>(kBlock, clip.samples.size() - at))))
                return int((at + kBlock) * 1000 / size_t(clip.sampleRate));
        return -1;
    };
    AudioClip speech =
        testsignal::Join({testsignal::Silence(1000), testsignal::Buzz(180, 800), testsignal::Silence(200),
                          testsignal::Buzz(180, 500), testsignal::Silence(2000)});
    testsignal::AddNoise(speech, 0.001);
    const int end = endsAfterMs(speech);
    // Speech ends at 1000 + 800 + 200 + 500 = 2500 ms; the end must be reported between 700 ms
    // (the value given to `EndOfSpeech`) and 750 ms later. The 200 ms gap between bursts must not
    // end the take.
    QVERIFY2(end >= 2500 + 700 && end <= 2500 + 750, qPrintable(QString::number(end)));
    // Silence alone never ends a take (the learner has not begun), nor does a steady tone.
    QCOMPARE(endsAfterMs(testsignal::Silence(3000)), -1);
    QCOMPARE(endsAfterMs(testsignal::Tone(440, 3000, 0.3, 44100)), -1);
}

void TestSpeechAnalysis::pitchOfSteadyTones_data() {
    QTest::addColumn<double>("hz");
    QTest::addColumn<bool>("harmonics");
    // Each pitch runs as a pure sine and as a buzz rich in harmonics, which tests that the pitch
    // is not read off a harmonic. The range runs from 65 to 480 Hz.
    for (const double hz : {65.0, 100.0, 150.0, 220.0, 330.0, 480.0}) {
        QTest::addRow("sine %g Hz", hz) << hz << false;
        QTest::addRow("buzz %g Hz", hz) << hz << true;
    }
}

void TestSpeechAnalysis::pitchOfSteadyTones() {
    QFETCH(double, hz);
    QFETCH(bool, harmonics);
    const AudioClip clip = harmonics ? testsignal::Buzz(hz, 500) : testsignal::Tone(hz, 500);
    // `YinPitch` returns one value per frame, in Hz, and 0 for a frame it finds unvoiced.
    const std::vector<float> pitch = YinPitch(clip.samples);
    // Every frame that lies wholly inside the tone is voiced and within 1 %.
    for (size_t i = 0; i + 8 < pitch.size(); ++i)
        QVERIFY2(std::abs(pitch[i] - hz) < hz * 0.01,
                 qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(pitch[i])));
}

void TestSpeechAnalysis::pitchFollowsChirp() {
    // The pitch rises linearly from 120 to 360 Hz over 1000 ms, so the expected pitch at time `t`
    // is `120 + 240 t`.
    const AudioClip clip = testsignal::Chirp(120, 360, 1000);
    const std::vector<float> pitch = YinPitch(clip.samples);
    int checked = 0;
    for (size_t i = 2; i + 8 < pitch.size(); ++i) {
        // The frame's window at half rate covers 25 ms from its start; compare with the middle.
        const double t = (double(i) * kHopMs + 12.5) / 1000.0;
        const double expected = 120 + 240 * t;
        QVERIFY2(std::abs(pitch[i] - expected) < expected * 0.03,
                 qPrintable(QStringLiteral("frame %1: %2 against %3").arg(i).arg(pitch[i]).arg(expected)));
        ++checked;
    }
    // This guards against the loop checking too few frames, for example if the track came back
    // shorter than expected.
    QVERIFY(checked > 80);
}

void TestSpeechAnalysis::pitchIsNoneForSilenceAndNoise() {
    const std::vector<float> silent = YinPitch(testsignal::Silence(500).samples);
    QVERIFY(std::all_of(silent.begin(), silent.end(), [](float f) { return f == 0; }));
    AudioClip noise = testsignal::Silence(1000);
    testsignal::AddNoise(noise, 0.3);
    const std::vector<float> pitch = YinPitch(noise.samples);
    const auto voiced = std::count_if(pitch.begin(), pitch.end(), [](float f) { return f > 0; });
    // Strong noise may fool a few frames, but fewer than one in ten may be called voiced.
    QVERIFY2(voiced < qsizetype(pitch.size() / 10), qPrintable(QString::number(voiced)));
    // Frames left out by the activity mask are not examined.
    const AudioClip tone = testsignal::Tone(200, 300);
    // The mask needs one entry per frame; only frame 5 is marked, so only it is analysed, even
    // though the tone is voiced in every frame.
    std::vector<bool> mask(FrameCount(tone.samples.size()), false);
    mask[5] = true;
    const std::vector<float> masked = YinPitch(tone.samples, mask);
    QVERIFY(masked[5] > 0 && masked[4] == 0 && masked[6] == 0);
}

void TestSpeechAnalysis::mfccMatchesIndependentReference() {
    // A tone, a chirp, a 1250 Hz sine and noise together spread energy over many mel bands, so
    // most coefficients are exercised.
    AudioClip clip =
        testsignal::Join({testsignal::Tone(440, 60, 0.3), testsignal::Chirp(300, 2500, 60, 0.2)});
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] += float(0.2 * std::sin(2 * std::numbers::pi * 1250 * double(i) / kAnalysisRate));
    testsignal::AddNoise(clip, 0.05);
    const QString file = env_.path(QStringLiteral("reference.wav"));
    WriteWaveFile(clip, file);
    // Both sides analyse the same quantised samples read back from the file, so quantisation does
    // not add to the difference.
    const AudioClip read = audio::ReadAudioFile(file); // quantised as the reference reads it
    const FeatureMatrix ours = Mfcc(read.samples);

    QProcess python;
    // The reference script is found through `VERBALOOM_SOURCE_DIR`. It prints one line per frame
    // with `kCepstra` values separated by spaces, and it may take up to 120 s.
    python.start(QStringLiteral("python3"), {qEnvironmentVariable("VERBALOOM_SOURCE_DIR") +
                                                 QStringLiteral("/tests/core/practice/mfcc_reference.py"),
                                             file});
    QVERIFY(python.waitForFinished(120000));
    QCOMPARE(python.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), ours.rows());
    for (int r = 0; r < ours.rows(); ++r) {
        const QStringList values = lines[r].split(u' ');
        QCOMPARE(values.size(), kCepstra);
        for (int k = 0; k < kCepstra; ++k)
            QVERIFY2(std::abs(values[k].toDouble() - ours.row(r)[k]) < 2e-3,
                     qPrintable(QStringLiteral("frame %1 coefficient %2: %3 against %4")
                                    .arg(r)
                                    .arg(k)
                                    .arg(ours.row(r)[k])
                                    .arg(values[k])));
    }
}

void TestSpeechAnalysis::mfccOfSilenceIsTheDctOfAConstant() {
    // Every band sits on the log floor, so only the first coefficient is non-zero:
    // sqrt(1/26) * 26 * ln(1e-10).
    const FeatureMatrix silent = Mfcc(testsignal::Silence(100).samples);
    QCOMPARE(silent.rows(), 8);
    for (int r = 0; r < silent.rows(); ++r) {
        QVERIFY(std::abs(silent.row(r)[0] - std::sqrt(26.0) * std::log(1e-10)) < 1e-3);
        for (int k = 1; k < kCepstra; ++k)
            QVERIFY(std::abs(silent.row(r)[k]) < 1e-3);
    }
}

namespace {
// Builds `rows` × `dims` features in which each row is 0.9 times the previous one plus a normal
// step. Neighbouring rows are therefore alike, as in speech features, and the fixed seed makes the
// matrix repeatable.
FeatureMatrix RandomWalk(int rows, int dims, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> step(0, 1);
    // A `FeatureMatrix` is the row width followed by the values in row order, so `rows * dims`
    // floats.
    FeatureMatrix m{dims, std::vector<float>(size_t(rows) * size_t(dims))};
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < dims; ++k)
            m.row(r)[k] = (r > 0 ? m.row(r - 1)[k] * 0.9f : 0.0f) + step(random);
    return m;
}
} // namespace

void TestSpeechAnalysis::dtwRecoversKnownWarp() {
    // b plays a slowly, then quickly, then holds still: a known time map.
    const FeatureMatrix a = RandomWalk(600, 13, 7);
    std::vector<int> source;
    // Steps of 0.7 repeat some rows of `a`, steps of 2 skip rows, and 60 copies of row 400 hold
    // still. In all, `b` has about 645 rows.
    for (double t = 0; t < 200; t += 0.7)
        source.push_back(int(t));
    for (int t = 200; t < 400; t += 2)
        source.push_back(t);
    for (int i = 0; i < 60; ++i)
        source.push_back(400);
    for (int t = 401; t < 600; ++t)
        source.push_back(t);
    FeatureMatrix b{13, {}};
    for (const int s : source)
        b.values.insert(b.values.end(), a.row(s), a.row(s) + 13);

    // In the path, `.a` indexes the first matrix (`b`) and `.b` the second (`a`). `MapRows` gives,
    // for each row of `b`, the row of `a` it was matched to.
    const DtwPath path = AlignFeatures(b, a);
    const std::vector<int> mapped = MapRows(path, b.rows());
    int off = 0;
    for (size_t j = 0; j < source.size(); ++j)
        off += std::abs(mapped[j] - source[j]) > 1;
    // At most 1 % of `b`'s rows may land more than one row away from where they were taken, about
    // 6 of 645.
    QVERIFY2(off <= int(source.size()) / 100, qPrintable(QString::number(off)));
    // The path must join both start rows to both end rows.
    QCOMPARE(path.steps.front().a, 0);
    QCOMPARE(path.steps.back().a, b.rows() - 1);
    QCOMPARE(path.steps.back().b, a.rows() - 1);
}

void TestSpeechAnalysis::dtwBandedMatchesFullSearch() {
    const FeatureMatrix a = RandomWalk(300, 5, 1);
    // The same seed makes the first 300 rows of `b` equal to `a`.
    FeatureMatrix b = RandomWalk(360, 5, 1); // same start, longer, then diverging
    // A `coarseFactor` of 1 and a band of 1.0 search the whole cost matrix, which gives the true
    // minimum to compare the default search against.
    const DtwPath full = AlignFeatures(a, b, {.coarseFactor = 1, .band = 1.0});
    const DtwPath fast = AlignFeatures(a, b);
    // The default search may cost at most 0.1 % more than the full one.
    QVERIFY2(fast.cost <= full.cost * 1.001,
             qPrintable(QStringLiteral("%1 %2").arg(fast.cost).arg(full.cost)));
    for (size_t s = 1; s < fast.steps.size(); ++s) {
        const int da = fast.steps[s].a - fast.steps[s - 1].a, db = fast.steps[s].b - fast.steps[s - 1].b;
        // Each step advances by 0 or 1 along each axis but never stays put, so the path is
        // continuous and monotone.
        QVERIFY(da >= 0 && da <= 1 && db >= 0 && db <= 1 && da + db > 0);
    }
    // An empty matrix gives an empty path instead of failing.
    QVERIFY(AlignFeatures(a, FeatureMatrix{5, {}}).steps.empty());
}

void TestSpeechAnalysis::waveFilesRoundTripAndMixDown() {
    const AudioClip tone = testsignal::Tone(300, 100, 0.5);
    const QString file = env_.path(QStringLiteral("tone.wav"));
    WriteWaveFile(tone, file);
    const AudioClip back = audio::ReadAudioFile(file);
    QCOMPARE(back.sampleRate, kAnalysisRate);
    QCOMPARE(back.samples.size(), tone.samples.size());
    for (size_t i = 0; i < tone.samples.size(); ++i)
        QVERIFY(std::abs(back.samples[i] - tone.samples[i]) < 1e-4);

    // 8-bit stereo with opposite channels mixes down to silence.
    QByteArray bytes = WaveFileBytes(tone);
    // The header of a mono file is kept, and its 16-byte format body at byte 20 is replaced with
    // 8-bit, two-channel, 8000 Hz PCM. Each frame is 128 + 50 and 128 − 50 around the 8-bit
    // midpoint, so the mix is 0.
    QByteArray stereo = bytes.left(44);
    QByteArray frames;
    for (int i = 0; i < 100; ++i)
        frames.append(char(128 + 50)).append(char(128 - 50));
    stereo.append(frames);
    const QByteArray fmt = audio::WaveFormat::pcm(8000, 8, 2).toBytes();
    stereo.replace(20, 16, fmt);
    const auto put32 = [&stereo](int at, quint32 v) { qToLittleEndian(v, stereo.data() + at); };
    // The RIFF size (file length − 8) and the data length must be patched to match the new frames.
    put32(4, quint32(stereo.size() - 8));
    put32(40, quint32(frames.size()));
    const AudioClip mixed = audio::ReadAudioBytes(stereo);
    QCOMPARE(mixed.sampleRate, 8000);
    QCOMPARE(mixed.samples.size(), size_t(100));
    QVERIFY(std::all_of(mixed.samples.begin(), mixed.samples.end(), [](float s) { return s == 0; }));

    QVERIFY_THROWS_EXCEPTION(UserError, audio::ReadAudioFile(env_.path(QStringLiteral("missing.wav"))));
    // A damaged header with no sample rate is refused, not divided by.
    stereo.replace(20, 16, audio::WaveFormat::pcm(0, 8, 2).toBytes());
    QVERIFY_THROWS_EXCEPTION(UserError, audio::ReadAudioBytes(stereo));
    QVERIFY_THROWS_EXCEPTION(UserError, Resampled(AudioClip{{0.0f}, 0}, kAnalysisRate));
}

QTEST_GUILESS_MAIN(TestSpeechAnalysis)
#include "tst_speechanalysis.moc"
