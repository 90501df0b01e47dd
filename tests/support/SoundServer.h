#pragma once

#include <QDir>
#include <QFile>

// The test environment moves XDG_RUNTIME_DIR and XDG_CONFIG_HOME away; keep the sound server
// (the null sink and the sine source that scripts/test starts) and its cookie reachable.
struct KeepSoundServer {
    KeepSoundServer() {
        const QString runtime = qEnvironmentVariable("PULSE_RUNTIME_PATH",
                                                     qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/pulse"_qs);
        if (!qEnvironmentVariableIsSet("PULSE_SERVER") && QFile::exists(runtime + u"/native"_qs))
            qputenv("PULSE_SERVER", (u"unix:"_qs + runtime + u"/native"_qs).toUtf8());
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + u"/.config"_qs);
        if (!qEnvironmentVariableIsSet("PULSE_COOKIE") && QFile::exists(config + u"/pulse/cookie"_qs))
            qputenv("PULSE_COOKIE", (config + u"/pulse/cookie"_qs).toUtf8());
    }
};
