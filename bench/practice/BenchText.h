#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "core/align/SentenceSplitter.h"

#include <ctime>

// English text from the starter library's articles, whole sentences up to at least the given number
// of words.
inline QString LibraryText(int words) {
    const QDir articles(QStringLiteral(VERBALOOM_SOURCE_DIR "/content/articles"));
    QString text;
    for (const QString& name : articles.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile file(articles.filePath(name + QStringLiteral("/left.txt")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        text += QString::fromUtf8(file.readAll()).trimmed() + QStringLiteral("\n\n");
    }
    qsizetype counted = 0;
    for (const TextSpan& sentence : SplitEnglishSentences(text)) {
        counted +=
            text.mid(sentence.start, sentence.length).split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
        if (counted >= words)
            return text.left(sentence.end());
    }
    return text.trimmed();
}

// CPU time of this process in ms (all its threads): on a shared, busy machine the wall clock also
// counts the time other programs ran.
inline double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
