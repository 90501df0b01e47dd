#pragma once

#include <QString>
#include <QStringList>

// Texts a learner brings, as plain text for the left pane: .txt in any common encoding, web pages,
// a chapter of an EPUB book, and the spoken text of SRT, WebVTT and LRC subtitles.

// Whether the file's name marks it as one of those formats.
bool IsImportableFile(const QString& fileName);
// The name patterns, for a file dialog: "*.txt *.htm ...".
QString ImportFilePatterns();
bool IsEpubFile(const QString& fileName);

// The text of the file with "\n" line breaks; for a book, of the chapter counted from 0. Throws
// UserError with a message that names the file.
QString ImportText(const QString& fileName, qsizetype chapter = 0);
