#pragma once

#include "core/UserError.h"

#include <QStringList>
#include <QTextStream>

#include <optional>

// The value after the option at i, which moves i onto it; a usage error when none follows.
inline QString TakeOptionValue(const QStringList& args, qsizetype& i) {
    if (i + 1 >= args.size())
        throw UserError(args.at(i) + QStringLiteral(" needs a value"));
    return args.at(++i);
}

// What a document command takes besides its own options: --help, and the one document. An
// unknown option or a second document is a usage error.
inline void TakeHelpOrDocument(const QString& arg, bool& help, QString& document) {
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
        help = true;
    else if (arg.startsWith(QLatin1Char('-')))
        throw UserError(QStringLiteral("unknown option ") + arg);
    else if (!document.isEmpty())
        throw UserError(QStringLiteral("one document at a time"));
    else
        document = arg;
}

// Reads a command's options into options. A usage error is printed with the usage to err, and
// --help prints the usage to out; either way the exit code to end with is returned, else nothing.
template <typename Options>
std::optional<int> ParseCommandOptions(const QStringList& args, Options (*parse)(const QStringList&),
                                       Options& options, const char* command, const QString& usage,
                                       QTextStream& out, QTextStream& err, int usageExit) {
    try {
        options = parse(args);
    } catch (const UserError& error) {
        err << "vbd " << command << ": " << error.text() << '\n' << usage << Qt::endl;
        return usageExit;
    }
    if (options.help) {
        out << usage << Qt::endl;
        return 0;
    }
    return std::nullopt;
}
