#pragma once

#include "core/UserError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

// A file's bytes; empty when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message of the user error the action throws; empty when it throws none.
inline QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const UserError& error) {
        return error.text();
    }
    return {};
}
