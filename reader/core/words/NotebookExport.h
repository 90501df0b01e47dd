#pragma once

#include "Notebook.h"

#include <QByteArray>
#include <QList>

// The sentence as HTML with the word in bold: the form as it stood there, else the dictionary form,
// matched as a whole word and ignoring letter case.
QString MarkedSentence(const NotebookEntry& entry);

// A UTF-8 text file that Anki imports as notes: word, IPA, Chinese and the marked sentence, separated
// by tabs, one note per line, with the header lines that tell Anki the separator and that fields are HTML.
QByteArray AnkiText(const QList<NotebookEntry>& entries);

// UTF-8 CSV with a header line; fields quoted as RFC 4180 says, lines ended with CR LF.
QByteArray CsvText(const QList<NotebookEntry>& entries);

// Writes an export in one piece: a failed write leaves any old file as it was. Throws UserError.
void WriteExportFile(const QString& path, const QByteArray& bytes);
