#pragma once

#include "core/UserError.h"

#include <QString>

// Refuses text that holds U+0000: a reading document cannot hold it, and speech would stop there, so
// everything after it would be lost without a word. The message names where it is, in lines and
// characters counted from 1.
inline void RefuseNul(QStringView text, const QString& source) {
    const qsizetype at = text.indexOf(QChar(u'\0'));
    if (at < 0)
        return;
    const QStringView before = text.first(at);
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    const qsizetype line = before.count(u'\n') + 1;
    const qsizetype column = before.sliced(lineStart).toUcs4().size() + 1;
    throw UserError(QStringLiteral("%1: a NUL character (U+0000) at line %2, column %3; remove it, as the "
                                   "text would be cut off there")
                        .arg(source)
                        .arg(line)
                        .arg(column));
}
