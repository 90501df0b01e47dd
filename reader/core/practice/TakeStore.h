#pragma once

#include "AudioClip.h"

#include <QDateTime>
#include <QList>
#include <QString>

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
    // Writes the take safely and returns it. Throws UserError.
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

} // namespace practice
