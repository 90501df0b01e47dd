#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

TestEnvironment::TestEnvironment() {
    const QString base = dir_.path();
    for (const char* name : {"program", "config", "data", "cache", "runtime"})
        QDir(base).mkpath(QString::fromLatin1(name));
    qputenv("VERBALOOM_PROGRAM_FOLDER", (base + QLatin1String("/program")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + QLatin1String("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (base + QLatin1String("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (base + QLatin1String("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + QLatin1String("/runtime")).toUtf8());
    QFile::setPermissions(base + QLatin1String("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString TestEnvironment::programFolder() const {
    return dir_.path() + QLatin1String("/program/");
}
