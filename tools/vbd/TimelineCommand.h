#pragma once

#include <QStringList>
#include <QTextStream>

// "vbd timeline": the arguments after the word "timeline". Finds where each sentence of the left
// text sounds in a recording of it. Returns the exit code.
int RunTimelineCommand(const QStringList& args, QTextStream& out, QTextStream& err);
