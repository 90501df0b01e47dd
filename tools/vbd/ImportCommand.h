#pragma once

#include <QStringList>
#include <QTextStream>

// vbd import: a text file, web page, EPUB chapter or subtitle file as the left text of a new
// reading document. Exit codes as for the other commands.
int RunImportCommand(const QStringList& args, QTextStream& out, QTextStream& err);
