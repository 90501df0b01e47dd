#pragma once

#include <QString>
#include <QTemporaryDir>

// Where the test environment points every configured host.
inline constexpr char kUnansweredHost[] = "http://127.0.0.1:9";

// A private program folder, XDG folders and configuration file for one test executable;
// removed afterwards.
class TestEnvironment {
public:
    TestEnvironment();
    QString programFolder() const; // with a trailing separator
    QString path(const QString& name) const { return programFolder() + name; }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
