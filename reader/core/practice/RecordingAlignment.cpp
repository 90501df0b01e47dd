#include "RecordingAlignment.h"

#include "Dtw.h"
#include "Frames.h"
#include "Mfcc.h"
#include "SpeechRendering.h"
#include "VoiceActivity.h"
#include "core/audio/AudioFileReader.h"
#include "core/text/SaveFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace practice {

namespace {

// Changing how alignments are made changes this, so old cache entries are not used.
constexpr int kCacheVersion = 1;
// The reading the recording is aligned with.
constexpr int kRenderingVoice = 0;
constexpr int kRenderingWordsPerMinute = 160;
// Silence between rendered sentences, where the alignment can cross a reader's pause of any length
// on silence rather than on speech.
constexpr double kSentenceGapMs = 300;

int FrameOf(double ms) {
    return int(std::lround(ms / kHopMs));
}

// Silence added before and after both clips, so that the alignment can start and end in silence
// whatever either clip begins or ends with.
constexpr int kPadFrames = 50;
// A faint noise under both clips: a rendering's silence is exact zeros, whose spectrum would be
// further from a recording's quiet room than that room is from speech.
constexpr float kDither = 1e-3f;

AudioClip Prepared(const AudioClip& clip) {
    const AudioClip at = Resampled(clip, kAnalysisRate);
    const size_t pad = size_t(kPadFrames) * kHopSamples;
    AudioClip out{std::vector<float>(at.samples.size() + 2 * pad, 0.0f), kAnalysisRate};
    std::copy(at.samples.begin(), at.samples.end(), out.samples.begin() + std::ptrdiff_t(pad));
    std::uint32_t seed = 1;
    for (float& sample : out.samples) {
        seed = seed * 1664525u + 1013904223u;
        sample += kDither * (float(seed >> 8) / float(1u << 23) - 1.0f);
    }
    return out;
}

FeatureMatrix Features(const AudioClip& prepared) {
    FeatureMatrix features = Mfcc(prepared.samples);
    NormaliseColumns(features);
    return features;
}

// Counts of Unicode characters before each UTF-16 position of the text: the JSON counts
// characters, as the other timelines of the suite do, and a character outside the basic plane
// takes two positions in a QString.
std::vector<qsizetype> CharacterCounts(const QString& text) {
    std::vector<qsizetype> counts(size_t(text.size()) + 1, 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool secondHalf = text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate();
        counts[size_t(i) + 1] = counts[size_t(i)] + (secondHalf ? 0 : 1);
    }
    return counts;
}

QJsonArray SpansJson(const QString& text, const std::vector<qsizetype>& counts,
                     const QList<TimedSpan>& spans) {
    QJsonArray array;
    for (const TimedSpan& s : spans) {
        const qsizetype start = counts[size_t(s.span.start)];
        array.append(QJsonObject{{QStringLiteral("text"), text.mid(s.span.start, s.span.length)},
                                 {QStringLiteral("start"), start},
                                 {QStringLiteral("length"), counts[size_t(s.span.end())] - start},
                                 {QStringLiteral("begin_ms"), std::round(s.beginMs)},
                                 {QStringLiteral("end_ms"), std::round(s.endMs)}});
    }
    return array;
}

std::optional<QList<TimedSpan>> SpansFromJson(const std::vector<qsizetype>& counts, const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    // From a count of characters back to the UTF-16 position where that character begins.
    const auto position = [&counts](double characters) -> std::optional<qsizetype> {
        if (!(characters >= 0) || characters > double(counts.back()))
            return std::nullopt;
        const auto at = std::lower_bound(counts.begin(), counts.end(), qsizetype(characters));
        return qsizetype(at - counts.begin());
    };
    QList<TimedSpan> spans;
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonObject o = entry.toObject();
        const double start = o.value(QStringLiteral("start")).toDouble(-1);
        const auto from = position(start);
        const auto to = position(start + o.value(QStringLiteral("length")).toDouble(-1));
        if (!from || !to || *to < *from)
            return std::nullopt;
        spans.append({{*from, *to - *from},
                      o.value(QStringLiteral("begin_ms")).toDouble(),
                      o.value(QStringLiteral("end_ms")).toDouble()});
    }
    return spans;
}

} // namespace

SentenceRendering RenderSentences(const QString& text, int voice, int wordsPerMinute) {
    SentenceRendering rendering;
    rendering.sentences = SplitEnglishSentences(text);
    rendering.audio.sampleRate = kAnalysisRate;
    for (const TextSpan& sentence : rendering.sentences) {
        if (!rendering.audio.samples.empty())
            rendering.audio.samples.resize(rendering.audio.samples.size() +
                                           size_t(kSentenceGapMs * kAnalysisRate / 1000));
        const AudioClip piece = Resampled(
            RenderSpeech(text.mid(sentence.start, sentence.length), voice, wordsPerMinute), kAnalysisRate);
        const FrameRun speech = SpeechSpan(VoiceActivity(FrameEnergyDb(piece.samples)));
        rendering.onsetsMs.push_back(rendering.audio.durationMs() + speech.begin * kHopMs);
        rendering.audio.samples.insert(rendering.audio.samples.end(), piece.samples.begin(),
                                       piece.samples.end());
    }
    return rendering;
}

std::vector<double> MapOnsets(const AudioClip& rendering, const std::vector<double>& onsetsMs,
                              const AudioClip& recording) {
    const FeatureMatrix a = Features(Prepared(rendering));
    const AudioClip heard = Prepared(recording);
    const FeatureMatrix b = Features(heard);
    const std::vector<bool> active = VoiceActivity(FrameEnergyDb(heard.samples));
    const DtwPath path = AlignFeatures(a, b);
    std::vector<int> first(size_t(a.rows()), -1), last(size_t(a.rows()), -1);
    for (const DtwStep step : path.steps) {
        if (first[size_t(step.a)] < 0)
            first[size_t(step.a)] = step.b;
        last[size_t(step.a)] = step.b;
    }
    const auto isOnset = [&](int f) {
        return f >= 0 && f < int(active.size()) && active[size_t(f)] && (f == 0 || !active[size_t(f) - 1]);
    };

    std::vector<double> mapped;
    for (const double ms : onsetsMs) {
        if (a.rows() == 0 || b.rows() == 0) {
            mapped.push_back(0);
            continue;
        }
        const int row = std::clamp(FrameOf(ms) + kPadFrames, 0, a.rows() - 1);
        // Where the recording pauses longer than the rendering, the path holds the onset's row while
        // it crosses the pause; speech then begins at the end of that run. Otherwise the path may
        // still reach the onset a little early or late, so the nearest onset of the recording counts.
        int j = first[size_t(row)];
        int found = -1;
        for (int f = last[size_t(row)]; f >= first[size_t(row)] && found < 0; --f)
            if (isOnset(f))
                found = f;
        constexpr int kReach = 12;
        for (int d = 0; d <= kReach && found < 0; ++d)
            found = isOnset(j - d) ? j - d : isOnset(j + d) ? j + d : -1;
        if (found >= 0)
            j = found;
        mapped.push_back(std::max(0, j - kPadFrames) * double(kHopMs));
    }
    return mapped;
}

RecordingTimeline AlignRecording(const QString& text, const AudioClip& recording) {
    const SentenceRendering rendering = RenderSentences(text, kRenderingVoice, kRenderingWordsPerMinute);
    std::vector<double> begins = MapOnsets(rendering.audio, rendering.onsetsMs, recording);
    // Sentences follow one another in the recording as in the text.
    for (size_t i = 1; i < begins.size(); ++i)
        begins[i] = std::max(begins[i], begins[i - 1]);
    const FrameRun speech =
        SpeechSpan(VoiceActivity(FrameEnergyDb(Resampled(recording, kAnalysisRate).samples)));
    RecordingTimeline timeline;
    for (qsizetype i = 0; i < rendering.sentences.size(); ++i) {
        const double end = i + 1 < rendering.sentences.size()
                               ? begins[size_t(i) + 1]
                               : std::max(begins[size_t(i)], speech.end * double(kHopMs));
        timeline.sentences.append({rendering.sentences[i], begins[size_t(i)], end});
    }
    return timeline;
}

QByteArray TimelineJson(const QString& text, const RecordingTimeline& timeline) {
    const std::vector<qsizetype> counts = CharacterCounts(text);
    return QJsonDocument(
               QJsonObject{{QStringLiteral("words"), SpansJson(text, counts, timeline.words)},
                           {QStringLiteral("sentences"), SpansJson(text, counts, timeline.sentences)}})
        .toJson(QJsonDocument::Indented);
}

std::optional<RecordingTimeline> TimelineFromJson(const QString& text, const QByteArray& json) {
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    const std::vector<qsizetype> counts = CharacterCounts(text);
    const auto words = SpansFromJson(counts, o.value(QStringLiteral("words")));
    const auto sentences = SpansFromJson(counts, o.value(QStringLiteral("sentences")));
    if (!words || !sentences)
        return std::nullopt;
    return RecordingTimeline{*words, *sentences};
}

RecordingTimeline CachedRecordingTimeline(const QString& text, const QByteArray& recordingBytes,
                                          const QString& cacheFolder) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(recordingBytes);
    hash.addData(text.toUtf8());
    hash.addData(QByteArray::number(kCacheVersion));
    const QString file =
        QDir(cacheFolder).filePath(QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".json"));
    QFile cached(file);
    if (cached.open(QIODevice::ReadOnly))
        if (const auto timeline = TimelineFromJson(text, cached.readAll()))
            return *timeline;
    const RecordingTimeline timeline = AlignRecording(text, audio::ReadAudioBytes(recordingBytes));
    // A cache that cannot be written only costs the next caller the same work.
    QDir().mkpath(cacheFolder);
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(TimelineJson(text, timeline)) >= 0)
        CommitWhole(out);
    return timeline;
}

QString AlignmentCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/verbaloom/alignments");
}

} // namespace practice
