#pragma once

#include "core/UserError.h"

#include <QStringList>

// The value after the option at i, which moves i onto it; a usage error when none follows.
inline QString TakeOptionValue(const QStringList& args, qsizetype& i) {
    if (i + 1 >= args.size())
        throw UserError(args.at(i) + QStringLiteral(" needs a value"));
    return args.at(++i);
}
