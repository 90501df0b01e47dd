#pragma once

#include <QStringList>
#include <QTextStream>

// "vbd vocab": the arguments after the word "vocab". Prints the word list of a reading document's
// left text with each word's dictionary form, forms, count, IPA and Chinese. Returns the exit code.
int RunVocabCommand(const QStringList& args, QTextStream& out, QTextStream& err);
