#pragma once

// The two texts of every sample article, made from its gold pairs: sentences joined as the articles
// join them, a blank line between paragraphs.
#include <QDir>
#include <QFile>
#include <QString>

#include <utility>

inline std::pair<QString, QString> sampleTexts() {
    QString left;
    QString right;
    const QDir articles(QStringLiteral(VERBALOOM_SOURCE_DIR "/content/articles"));
    for (const QString& id : articles.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile file(articles.filePath(id + QStringLiteral("/pairs.txt")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        bool paragraphStart = true;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const qsizetype bar = line.indexOf(QStringLiteral("|||"));
            if (bar < 0) {
                paragraphStart = true;
                continue;
            }
            if (paragraphStart && !left.isEmpty()) {
                left += QStringLiteral("\n\n");
                right += QStringLiteral("\n\n");
            } else if (!paragraphStart) {
                left += u' ';
            }
            paragraphStart = false;
            left += line.left(bar).trimmed();
            right += line.mid(bar + 3).trimmed();
        }
    }
    return {left, right};
}
