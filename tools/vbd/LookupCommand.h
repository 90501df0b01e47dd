#pragma once

#include <QStringList>
#include <QTextStream>

// vbd lookup: one word, with everything the reader knows of it. Exit codes as for the other commands.
int RunLookupCommand(const QStringList& args, QTextStream& out, QTextStream& err);
