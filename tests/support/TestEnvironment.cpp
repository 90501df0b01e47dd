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
    // Every host on this machine, at a port where nothing answers: a window that polls its
    // server fails at once instead of reaching the internet. Tests that serve something
    // configure their own file.
    const QString hosts = base + QLatin1String("/verbaloom.ini");
    QFile config(hosts);
    if (config.open(QIODevice::WriteOnly)) {
        config.write("[hosts]\n");
        for (const char* key : {"maker_server", "maker_web_site", "download_page", "download_site",
                                "dict_haici", "dict_iciba", "dict_baidu", "dict_youdao", "dict_bing"})
            config.write(QByteArray(key) + "=" + kUnansweredHost + "\n");
    }
    qputenv("VERBALOOM_CONFIG", hosts.toUtf8());
}

QString TestEnvironment::programFolder() const {
    return dir_.path() + QLatin1String("/program/");
}
