/*
 * Saves each take as a wave file in a folder per document, and reads the takes back from the file
 * names alone. No index is kept: save writes the sentence number and the recording time into the
 * name, and all() parses them back. of() filters all(). ExportTakes reads each take and pairs it
 * with its model clip from the caller. ExportAlternating then brings every clip to one rate and
 * joins them, with silence between.
 */
#include "TakeStore.h"

#include "core/UserError.h"
#include "core/audio/AudioFileReader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace practice {

namespace {
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
constexpr int kExportRate = 22050;
constexpr double kGapMs = 600;
} // namespace

// The name is the first 16 hex digits of the SHA-1 of the UTF-8 text, so the same text always maps
// to the same folder, wherever the document file is.
QString TakeStore::folderFor(const QString& leftText) {
    const QByteArray key =
        QCryptographicHash::hash(leftText.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/verbaloom/practice/") + QString::fromLatin1(key);
}

Take TakeStore::save(int sentence, const AudioClip& clip, const QDateTime& when) {
    if (clip.samples.empty())
        throw UserError(QStringLiteral("录音里没有声音。"));
    // mkpath also succeeds when the folder is already there, so the first save of a document
    // creates it and later saves go on.
    if (!QDir().mkpath(folder_))
        throw UserError(QStringLiteral("无法创建文件夹 %1。").arg(folder_));
    // The sentence is zero-padded to at least four digits and the time is written to the
    // millisecond, giving names like s0007-yyyyMMdd-HHmmss-zzz.wav.
    const QString name =
        QStringLiteral("s%1-%2.wav").arg(sentence, 4, 10, QLatin1Char('0')).arg(when.toString(kTimeFormat));
    const QString path = QDir(folder_).filePath(name);
    WriteWaveFile(clip, path);
    return {sentence, path, when};
}

QList<Take> TakeStore::all() const {
    // Four to nine digits, because the padding only sets a minimum width; nine digits still fit
    // toInt. Any other file in the folder is ignored.
    static const QRegularExpression pattern(QStringLiteral("^s(\\d{4,9})-(\\d{8}-\\d{6}-\\d{3})\\.wav$"));
    QList<Take> takes;
    for (const QString& name : QDir(folder_).entryList({QStringLiteral("s*.wav")}, QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            takes.append({match.captured(1).toInt(), QDir(folder_).filePath(name),
                          QDateTime::fromString(match.captured(2), kTimeFormat)});
    }
    // Sentences ascend; within a sentence the later recording time sorts first.
    std::sort(takes.begin(), takes.end(), [](const Take& a, const Take& b) {
        return a.sentence != b.sentence ? a.sentence < b.sentence : a.recorded > b.recorded;
    });
    return takes;
}

QList<Take> TakeStore::of(int sentence) const {
    QList<Take> takes = all();
    // Filtering the sorted list keeps the newest-first order within the sentence.
    takes.removeIf([sentence](const Take& t) { return t.sentence != sentence; });
    return takes;
}

// Returns false when the file could not be removed, for example when it is already gone.
bool TakeStore::remove(const Take& take) {
    return QFile::remove(take.fileName);
}

void ExportAlternating(const QList<std::pair<AudioClip, AudioClip>>& pairs, const QString& fileName) {
    AudioClip out{{}, kExportRate};
    // At 600 ms and 22050 Hz this is 13230 zero samples.
    const size_t gap = size_t(kGapMs * kExportRate / 1000);
    for (const auto& [model, take] : pairs) {
        // The model comes first, then the take; a gap follows each clip, the last one included.
        for (const AudioClip* clip : {&model, &take}) {
            // Each clip is resampled to the export rate, whatever rate it was recorded at.
            const AudioClip at = Resampled(*clip, kExportRate);
            out.samples.insert(out.samples.end(), at.samples.begin(), at.samples.end());
            out.samples.resize(out.samples.size() + gap, 0.0f);
        }
    }
    WriteWaveFile(out, fileName);
}

QList<SkippedTake> ExportTakes(const QList<Take>& takes,
                               const std::function<std::optional<AudioClip>(int sentence)>& model,
                               const QString& fileName) {
    QList<std::pair<AudioClip, AudioClip>> pairs;
    QList<SkippedTake> skipped;
    for (const Take& take : takes) {
        // A sentence without a model drops its takes silently; they do not appear in the skipped
        // list.
        const std::optional<AudioClip> modelClip = model(take.sentence);
        if (!modelClip)
            continue;
        try {
            // Only a UserError from reading is caught and recorded. Any other exception ends the
            // whole export.
            pairs.append({*modelClip, audio::ReadAudioFile(take.fileName)});
        } catch (const UserError& error) {
            skipped.append({take, error.text()});
        }
    }
    // Nothing is written when no pair is left. The message then gives the first skipped reason, if
    // there was one.
    if (pairs.isEmpty())
        throw UserError(skipped.isEmpty() ? QStringLiteral("没有可以导出的录音。")
                                          : QStringLiteral("没有可以读取的录音：") + skipped.first().reason);
    ExportAlternating(pairs, fileName);
    return skipped;
}

} // namespace practice
