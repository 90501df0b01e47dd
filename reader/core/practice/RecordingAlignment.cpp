#include "RecordingAlignment.h"

#include "Dtw.h"
#include "Frames.h"
#include "Mfcc.h"
#include "SpeechRendering.h"
#include "VoiceActivity.h"
#include "core/UserError.h"
#include "core/audio/AudioFileReader.h"
#include "core/recognition/SpeechRecognizer.h"
#include "core/recognition/WordAlignment.h"
#include "core/text/SaveFile.h"
#include "core/timeline/TimedExport.h"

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
constexpr int kCacheVersion = 2;
// Less speech than this is no reading of a text.
constexpr int kLeastSpeechFrames = 20;
// Shares of the work: rendering the text, then placing its sentences; the words take the rest.
constexpr double kRenderingShare = 0.2;
constexpr double kPlacementShare = 0.3;
// How far beyond its placement a sentence's words are looked for, and the shortest pause that
// may bound the search.
constexpr double kWindowMarginMs = 700;
constexpr int kLeastPauseFrames = 10;

// The middle of the longest pause within the margin of a time, or, with no pause there, the time
// moved by a little of the margin in the given direction.
double QuietPoint(const std::vector<FrameRun>& pauses, double ms, int direction) {
    const double lo = ms - kWindowMarginMs, hi = ms + kWindowMarginMs;
    double best = -1, bestLength = 0;
    for (const FrameRun& pause : pauses) {
        const double a = std::max(lo, pause.begin * double(kHopMs));
        const double b = std::min(hi, pause.end * double(kHopMs));
        if (b - a > bestLength) {
            bestLength = b - a;
            best = (a + b) / 2;
        }
    }
    return best >= 0 ? best : std::max(0.0, ms + direction * kWindowMarginMs / 3);
}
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
    // A half-hour clip at the analysis rate already is not copied once more.
    const AudioClip resampled =
        clip.sampleRate == kAnalysisRate ? AudioClip{} : Resampled(clip, kAnalysisRate);
    const AudioClip& at = clip.sampleRate == kAnalysisRate ? clip : resampled;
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
        spans.append({*from, *to - *from, qRound64(o.value(QStringLiteral("begin_ms")).toDouble(-1)),
                      qRound64(o.value(QStringLiteral("end_ms")).toDouble(-1))});
    }
    return spans;
}

// Whether a timeline read back belongs to the text: its sentences are the text's, in order, each
// with a time that makes sense, and its words lie in them. An entry that is empty or was
// written for another text is not trusted.
bool FitsText(const SpeechTimeline& timeline, const QString& text) {
    const QList<TextSpan> sentences = SplitEnglishSentences(text);
    if (sentences.isEmpty() || timeline.sentences.size() != sentences.size())
        return false;
    const auto sane = [](const QList<TimedSpan>& spans) {
        qint64 last = 0;
        for (const TimedSpan& s : spans) {
            if (s.beginMs < last || s.endMs < s.beginMs)
                return false;
            last = s.beginMs;
        }
        return true;
    };
    for (qsizetype i = 0; i < sentences.size(); ++i)
        if (timeline.sentences[i].start != sentences[i].start ||
            timeline.sentences[i].length != sentences[i].length)
            return false;
    const bool wordsInText =
        std::all_of(timeline.words.begin(), timeline.words.end(), [&text](const TimedSpan& w) {
            return w.start >= 0 && w.length > 0 && w.end() <= text.size();
        });
    return wordsInText && sane(timeline.sentences) && sane(timeline.words);
}

} // namespace

SentenceRendering RenderSentences(const QString& text, int voice, int wordsPerMinute,
                                  const std::function<bool(double)>& step) {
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
        if (step && !step(double(rendering.onsetsMs.size()) / double(rendering.sentences.size())))
            break;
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

AudioClip ReadRecording(const QString& fileName) {
    return audio::ReadAudioFile(fileName);
}

bool HoldsSpeech(const AudioClip& recording) {
    const auto speech = [](const AudioClip& clip) {
        return SpeechSpan(VoiceActivity(FrameEnergyDb(clip.samples))).length() >= kLeastSpeechFrames;
    };
    return recording.sampleRate == kAnalysisRate ? speech(recording)
                                                 : speech(Resampled(recording, kAnalysisRate));
}

std::optional<SpeechTimeline> AlignRecording(const QString& text, AudioClip recording,
                                             const AlignmentProgress& progress) {
    const auto report = [&progress](double share) { return !progress || progress(share); };
    // A half-hour recording is large: it is not copied when it comes at the rate used here.
    const AudioClip heard =
        recording.sampleRate == kAnalysisRate ? std::move(recording) : Resampled(recording, kAnalysisRate);
    const std::vector<bool> active = VoiceActivity(FrameEnergyDb(heard.samples));
    const FrameRun speech = SpeechSpan(active);
    // A recording of silence would stretch the whole text over nothing.
    if (speech.length() < kLeastSpeechFrames)
        throw UserError(QStringLiteral("录音里听不到说话声，无法与课文对齐。"));
    if (!report(0))
        return std::nullopt;

    bool cancelled = false;
    const SentenceRendering rendering =
        RenderSentences(text, kRenderingVoice, kRenderingWordsPerMinute, [&](double share) {
            cancelled = !report(share * kRenderingShare);
            return !cancelled;
        });
    if (cancelled)
        return std::nullopt;
    std::vector<double> begins = MapOnsets(rendering.audio, rendering.onsetsMs, heard);
    // Sentences follow one another in the recording as in the text.
    for (size_t i = 1; i < begins.size(); ++i)
        begins[i] = std::max(begins[i], begins[i - 1]);
    const double speechEndMs = speech.end * double(kHopMs);
    if (!report(kPlacementShare))
        return std::nullopt;

    recognition::SpeechRecognizer& recognizer = recognition::SpeechRecognizer::shared();
    const std::vector<FrameRun> pauses = Pauses(active, kLeastPauseFrames);
    SpeechTimeline timeline;
    const qsizetype count = rendering.sentences.size();
    for (qsizetype i = 0; i < count; ++i) {
        const TextSpan sentence = rendering.sentences[i];
        const double begin = begins[size_t(i)];
        const double end = i + 1 < count ? begins[size_t(i) + 1] : std::max(begin, speechEndMs);
        // The words are looked for from the pause nearest to where the sentence seems to begin to
        // the pause nearest to where the next one does, since the placement may be off by a
        // syllable or two; never among the words already placed.
        const double placed = timeline.words.isEmpty() ? 0.0 : double(timeline.words.last().endMs);
        const double quiet = i == 0 ? std::min(QuietPoint(pauses, begin, -1), speech.begin * double(kHopMs))
                                    : QuietPoint(pauses, begin, -1);
        const double from = std::max(placed, quiet);
        const double to =
            std::min(heard.durationMs(), i + 1 < count ? QuietPoint(pauses, end, +1) : end + kWindowMarginMs);
        const AudioClip window = heard.slice(from, std::max(from, to));
        const std::vector<std::int16_t> samples = recognition::RecognizerSamples(window.samples);
        const auto words = recognition::AlignSentenceWords(recognizer, text, sentence.start, sentence.length,
                                                           samples, qRound64(from));
        TimedSpan timed{sentence.start, sentence.length, qRound64(begin), qRound64(end)};
        if (words && !words->isEmpty()) {
            timed.beginMs = words->front().beginMs;
            timed.endMs = words->back().endMs;
            timeline.words.append(*words);
        } else {
            timeline.words.append(
                recognition::SpreadWords(text, sentence.start, sentence.length, timed.beginMs, timed.endMs));
        }
        timeline.sentences.append(timed);
        if (!report(kPlacementShare + (1 - kPlacementShare) * double(i + 1) / double(count)))
            return std::nullopt;
    }
    // Each sentence and word starts no earlier than the one before ends.
    for (QList<TimedSpan>* spans : {&timeline.sentences, &timeline.words})
        for (qsizetype i = 1; i < spans->size(); ++i) {
            TimedSpan& s = (*spans)[i];
            s.beginMs = std::max(s.beginMs, (*spans)[i - 1].endMs);
            s.endMs = std::max(s.endMs, s.beginMs);
        }
    return timeline;
}

std::optional<SpeechTimeline> TimelineFromJson(const QString& text, const QByteArray& json) {
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    const std::vector<qsizetype> counts = CharacterCounts(text);
    const auto words = SpansFromJson(counts, o.value(QStringLiteral("words")));
    const auto sentences = SpansFromJson(counts, o.value(QStringLiteral("sentences")));
    if (!words || !sentences)
        return std::nullopt;
    return SpeechTimeline{*words, *sentences};
}

QString AlignmentCacheName(QIODevice& recording, const QString& text) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each part with its length before it, so that no two pairs of parts read the same.
    const auto addLength = [&hash](qint64 length) {
        hash.addData(QByteArray::number(length));
        hash.addData(QByteArrayView("\0", 1));
    };
    addLength(recording.size());
    hash.addData(&recording);
    const QByteArray utf8 = text.toUtf8();
    addLength(utf8.size());
    hash.addData(utf8);
    hash.addData(QByteArray::number(kCacheVersion));
    return QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".json");
}

std::optional<SpeechTimeline> CachedRecordingTimeline(const QString& text, const QString& recordingFile,
                                                      const QString& cacheFolder,
                                                      const AlignmentProgress& progress) {
    QFile recording(recordingFile);
    if (!recording.open(QIODevice::ReadOnly))
        throw UserError(
            QStringLiteral("无法打开录音文件 %1：%2").arg(recordingFile, recording.errorString()));
    const QString file = QDir(cacheFolder).filePath(AlignmentCacheName(recording, text));
    recording.close();
    QFile cached(file);
    if (cached.open(QIODevice::ReadOnly))
        if (const auto timeline = TimelineFromJson(text, cached.readAll());
            timeline && FitsText(*timeline, text))
            return *timeline;
    // Only the rate the alignment works at is kept while it runs.
    AudioClip heard = Resampled(ReadRecording(recordingFile), kAnalysisRate);
    if (!HoldsSpeech(heard))
        throw UserError(QStringLiteral("录音 %1 里听不到说话声，无法与课文对齐。").arg(recordingFile));
    const auto timeline = AlignRecording(text, std::move(heard), progress);
    if (!timeline)
        return std::nullopt;
    // A cache that cannot be written only costs the next caller the same work.
    QDir().mkpath(cacheFolder);
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(ToTimelineJson(*timeline, text)) >= 0)
        CommitWhole(out);
    return timeline;
}

QString AlignmentCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/verbaloom/alignments");
}

} // namespace practice
