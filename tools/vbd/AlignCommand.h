#pragma once

#include <QStringList>
#include <QTextStream>

// "vbd align": the arguments after the word "align". Prints the sentence pairs of a reading
// document's left and right texts, for a publisher to check before publishing. Returns the exit code.
int RunAlignCommand(const QStringList& args, QTextStream& out, QTextStream& err);
