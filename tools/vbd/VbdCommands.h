#pragma once

#include <QStringList>
#include <QTextStream>

// The "decode" and "encode" commands of the vbd tool; each returns the process exit code:
// 0 done, 1 a file could not be read or written, 2 a usage error. "-" as a file name is
// standard input.
int RunDecodeCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int RunEncodeCommand(const QStringList& args, QTextStream& out, QTextStream& err);
