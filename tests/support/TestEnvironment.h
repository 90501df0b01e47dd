#pragma once

#include <QString>
#include <QTemporaryDir>

// A private program folder and XDG folders for one test executable; removed afterwards.
class TestEnvironment {
public:
    TestEnvironment();
    QString programFolder() const; // with a trailing separator
    QString path(const QString& name) const { return programFolder() + name; }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
