#pragma once

#include "AudioClip.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace practice {

// One recorded attempt at a sentence.
struct Take {
    int sentence = 0;
    QString fileName;
    QDateTime recorded;
};

// The learner's takes of one document, as wave files in a folder of their own.
class TakeStore {
public:
    explicit TakeStore(QString folder) : folder_(std::move(folder)) {}

    // The folder in the user's data folder for a document, named after its left text, so that
    // the takes stay with the text wherever the file is.
    static QString folderFor(const QString& leftText);

    const QString& folder() const { return folder_; }
    // Writes the take safely and returns it. Throws UserError, also for a take without a sample.
    Take save(int sentence, const AudioClip& clip, const QDateTime& when = QDateTime::currentDateTime());
    // Every take, by sentence, newest first within a sentence.
    QList<Take> all() const;
    QList<Take> of(int sentence) const;
    bool remove(const Take& take);

private:
    QString folder_;
};

// One wave file in which each model is followed by its take, with a short silence after each.
// Throws UserError.
void ExportAlternating(const QList<std::pair<AudioClip, AudioClip>>& pairs, const QString& fileName);

// A take that ExportTakes left out, and why.
struct SkippedTake {
    Take take;
    QString reason;
};

// ExportAlternating of the takes, each after the model of its sentence (none: its takes are left out).
// A take that cannot be read is left out and listed, so that one damaged file costs only itself;
// nothing is written when no take is left. Throws UserError.
QList<SkippedTake> ExportTakes(const QList<Take>& takes,
                               const std::function<std::optional<AudioClip>(int sentence)>& model,
                               const QString& fileName);

} // namespace practice
