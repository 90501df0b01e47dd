/*
 * Each call resolves the layout afresh. The two user folders are created when missing, with a
 * failed creation ignored; the installed folders are not created.
 */
#include "ProgramFolder.h"

#include "InstallLayout.h"

#include <QDir>

QString ProgramFolder() {
    const QString folder = CurrentLayout().userData;
    QDir().mkpath(folder);
    return folder;
}

QString CacheFolder() {
    const QString folder = CurrentLayout().userCache;
    QDir().mkpath(folder);
    return folder;
}

QString InstallFolder() {
    return CurrentLayout().installed;
}

QString SystemConfigFolder() {
    return CurrentLayout().systemConfig;
}
