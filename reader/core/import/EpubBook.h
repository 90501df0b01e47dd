#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct zip;

// An EPUB book (version 2 or 3): its chapters as its table of contents lists them, and each
// chapter's text. A chapter runs from its entry's document to the document of the next entry.
class EpubBook {
public:
    // Reads the container, the package and the table of contents. Throws UserError naming the file.
    explicit EpubBook(const QString& fileName);

    // The titles of the chapters, in reading order.
    QStringList chapterTitles() const;
    // The text of a chapter, counted from 0. Throws UserError.
    QString chapterText(qsizetype chapter) const;

private:
    struct Chapter {
        QString title;
        qsizetype firstDocument = 0; // into spine_
    };
    QByteArray entry(const QString& path) const;

    QString fileName_;
    std::unique_ptr<zip, void (*)(zip*)> archive_; // open for the book's life: entries are read as asked
    QStringList spine_;                            // paths inside the archive, in reading order
    QList<Chapter> chapters_;
};
