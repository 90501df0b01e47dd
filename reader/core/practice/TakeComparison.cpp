/*
 * Compares a take with its model sentence on four measures: spoken duration, pauses, loudness
 * contour and pitch contour. CompareTake trims both analyses to their span of speech, aligns the
 * trimmed MFCC rows with DTW, and walks the path pairing frames. It collects energy for every
 * pair, and semitone pitch only where both frames are voiced. Correlation turns each paired series
 * into a coefficient, and measures() turns the stored figures into labelled Measures with
 * explanations, each with its own fallback text when its figure is missing.
 */
#include "TakeComparison.h"

#include "Dtw.h"
#include "Frames.h"
#include "VoiceActivity.h"

#include <algorithm>
#include <cmath>

namespace practice {

namespace {

// Fewer voiced frames than this in common say nothing about the melody of a sentence.
constexpr int kMinVoicedPairs = 20;

// Copies the rows of a run, clipped at the matrix's end; an empty or inverted run yields a matrix
// of the same width with no rows.
FeatureMatrix Rows(const FeatureMatrix& m, FrameRun run) {
    FeatureMatrix out{m.dims, {}};
    const int end = std::min(run.end, m.rows());
    if (run.begin < end)
        out.values.assign(m.row(run.begin), m.row(run.begin) + size_t(end - run.begin) * size_t(m.dims));
    return out;
}

// Takes the upper middle for an even count: of 4 values it returns the third smallest. Callers
// only pass a non-empty list.
double Median(std::vector<double> values) {
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Pitch in semitones from the median voiced pitch of the run, one entry per frame of the run: with
// a median of 110 Hz, a 220 Hz frame gives 12 and a 55 Hz frame gives -12; unvoiced frames stay 0.
std::vector<double> Semitones(const std::vector<float>& pitch, FrameRun run) {
    std::vector<double> voiced;
    for (int i = run.begin; i < run.end; ++i)
        if (pitch[size_t(i)] > 0)
            voiced.push_back(pitch[size_t(i)]);
    std::vector<double> out(size_t(std::max(0, run.length())), 0.0);
    if (voiced.empty())
        return out;
    const double reference = Median(voiced);
    for (int i = run.begin; i < run.end; ++i)
        if (pitch[size_t(i)] > 0)
            out[size_t(i - run.begin)] = 12.0 * std::log2(pitch[size_t(i)] / reference);
    return out;
}

QString Number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

} // namespace

// Pearson coefficient over the first n values, n being the shorter length; fewer than three
// values, or either series nearly flat, gives nothing instead of dividing by zero.
std::optional<double> Correlation(const std::vector<double>& x, const std::vector<double>& y) {
    const size_t n = std::min(x.size(), y.size());
    if (n < 3)
        return std::nullopt;
    double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= double(n);
    my /= double(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    if (sxx <= 1e-12 || syy <= 1e-12)
        return std::nullopt;
    return sxy / std::sqrt(sxx * syy);
}

PauseFigures PausesOf(const std::vector<bool>& active) {
    PauseFigures figures;
    for (const FrameRun pause : Pauses(active, kMinPauseMs / kHopMs)) {
        ++figures.count;
        figures.totalMs += pause.length() * kHopMs;
    }
    return figures;
}

TakeComparison CompareTake(const SpeechAnalysis& model, const SpeechAnalysis& take) {
    TakeComparison result;
    const FrameRun modelSpan = SpeechSpan(model.active);
    const FrameRun takeSpan = SpeechSpan(take.active);
    result.modelMs = modelSpan.length() * kHopMs;
    result.takeMs = takeSpan.length() * kHopMs;
    result.modelPauses = PausesOf(model.active);
    result.takePauses = PausesOf(take.active);
    // With no speech in either clip, durations and pauses are still reported, but the ratio and
    // both correlations stay empty.
    if (modelSpan.length() == 0 || takeSpan.length() == 0)
        return result;
    result.durationRatio = result.takeMs / result.modelMs;

    // Trimming to speech before normalising keeps leading and trailing silence out of the column
    // statistics and the alignment.
    FeatureMatrix a = Rows(model.mfcc, modelSpan);
    FeatureMatrix b = Rows(take.mfcc, takeSpan);
    NormaliseColumns(a);
    NormaliseColumns(b);
    const DtwPath path = AlignFeatures(a, b, {.coarseFactor = 2, .band = 0.5});

    const std::vector<double> modelTones = Semitones(model.pitchHz, modelSpan);
    const std::vector<double> takeTones = Semitones(take.pitchHz, takeSpan);
    std::vector<double> loudModel, loudTake, toneModel, toneTake;
    for (const DtwStep step : path.steps) {
        // Path steps index the trimmed matrices, so the span starts are added back to reach the
        // full-length energy and pitch arrays, while the semitone vectors are already
        // span-relative.
        const int i = modelSpan.begin + step.a, j = takeSpan.begin + step.b;
        loudModel.push_back(model.energyDb[size_t(i)]);
        loudTake.push_back(take.energyDb[size_t(j)]);
        if (model.pitchHz[size_t(i)] > 0 && take.pitchHz[size_t(j)] > 0) {
            toneModel.push_back(modelTones[size_t(step.a)]);
            toneTake.push_back(takeTones[size_t(step.b)]);
        }
    }
    result.loudnessCorrelation = Correlation(loudModel, loudTake);
    result.voicedPairs = int(toneModel.size());
    // Below the threshold, the pitch correlation stays empty even when it could be computed.
    if (result.voicedPairs >= kMinVoicedPairs)
        result.pitchCorrelation = Correlation(toneModel, toneTake);
    return result;
}

QList<Measure> TakeComparison::measures() const {
    QList<Measure> out;
    Measure duration{Measure::Duration, QStringLiteral("时长"), durationRatio, {}};
    // The ratio is empty only when CompareTake found no speech in a clip, and that case picks the
    // fallback text.
    duration.explanation =
        durationRatio
            ? QStringLiteral("从开口到说完，你用了 %1 秒，原句用了 %2 秒，是原句的 %3 倍。"
                             "大于 1 说明比原句慢，小于 1 说明比原句快。")
                  .arg(Number(takeMs / 1000, 2), Number(modelMs / 1000, 2), Number(*durationRatio, 2))
            : QStringLiteral("录音里没有听到说话声，无法比较时长。");
    out.append(duration);

    // The measure's value is the take's pause count; the model's count appears only in the
    // explanation.
    Measure pauses{Measure::Pauses, QStringLiteral("停顿"), double(takePauses.count), {}};
    pauses.explanation = QStringLiteral("句子中间不出声达到 %1 秒就算一次停顿。原句有 %2 次停顿，共 %3 秒；"
                                        "你的录音有 %4 次停顿，共 %5 秒。")
                             .arg(Number(kMinPauseMs / 1000.0, 2))
                             .arg(modelPauses.count)
                             .arg(Number(modelPauses.totalMs / 1000, 2))
                             .arg(takePauses.count)
                             .arg(Number(takePauses.totalMs / 1000, 2));
    out.append(pauses);

    Measure loudness{Measure::Loudness, QStringLiteral("轻重起伏"), loudnessCorrelation, {}};
    loudness.explanation =
        loudnessCorrelation
            ? QStringLiteral("把你的录音和原句按发音逐段对齐后，比较两者声音的强弱变化，相关系数为 %1。"
                             "它在 -1 到 1 之间，越接近 1，说明你在同样的地方读得重、在同样的地方读得轻。")
                  .arg(Number(*loudnessCorrelation, 2))
            : QStringLiteral("录音里没有可比较的说话声，无法比较轻重起伏。");
    out.append(loudness);

    Measure pitch{Measure::Pitch, QStringLiteral("语调"), pitchCorrelation, {}};
    pitch.explanation =
        pitchCorrelation
            ? QStringLiteral("对齐后，在两者都发浊音（声带振动）的地方比较音高的升降，相关系数为 %1。"
                             "它在 -1 到 1 之间，越接近 1，说明你的语调升降越像原句。"
                             "音高按各自的平均音高计算，所以嗓音本身的高低不影响结果。")
                  .arg(Number(*pitchCorrelation, 2))
            : QStringLiteral("两者同时发浊音的部分太短，无法比较语调。");
    out.append(pitch);
    return out;
}

} // namespace practice
