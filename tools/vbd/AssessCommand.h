#pragma once

#include <QStringList>
#include <QTextStream>

// vbd assess: which words of a take of one sentence may have been said wrong. Returns the exit code.
int RunAssessCommand(const QStringList& args, QTextStream& out, QTextStream& err);
