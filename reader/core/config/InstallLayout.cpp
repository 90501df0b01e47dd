/*
 * Decides where the installed files are read from and where user files are written. ResolveLayout
 * takes the executable's folder, an optional moved folder and the package folders, and chooses
 * between the packaged layout and the one-folder layout. CurrentLayout supplies these from the
 * build constants, the running program and the environment, and recomputes them on every call.
 */
#include "InstallLayout.h"

#include "VerbaloomBuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSlash(const QString& path) {
    // cleanPath drops a trailing slash and then one is added back: "/opt/v/./bin/" becomes
    // "/opt/v/bin/".
    QString clean = QDir::cleanPath(path);
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    return clean;
}

QString xdgFolder(QStandardPaths::StandardLocation location) {
    return withSlash(QStandardPaths::writableLocation(location) + QLatin1String("/verbaloom"));
}

} // namespace

InstallLayout ResolveLayout(const QString& exeFolder, const QString& movedFolder,
                            const PackageFolders& package) {
    InstallLayout layout;
    const QString exe = QDir::cleanPath(exeFolder);
    // Paths are compared after cleaning, so a trailing slash or "." segment does not defeat the
    // match. An empty programs folder means no package, so this is never true then.
    const bool installedByPackage =
        !package.programs.isEmpty() &&
        (exe == QDir::cleanPath(package.programs) ||
         (!package.privateFolder.isEmpty() && exe == QDir::cleanPath(package.privateFolder)));
    // A moved folder always selects the one-folder layout, even when running from the package's
    // folder.
    if (movedFolder.isEmpty() && installedByPackage) {
        layout.packaged = true;
        layout.installed = withSlash(package.data);
        layout.systemConfig = withSlash(package.config);
        layout.userData = xdgFolder(QStandardPaths::GenericDataLocation);
        layout.userCache = xdgFolder(QStandardPaths::GenericCacheLocation);
        return layout;
    }
    const QString folder = withSlash(movedFolder.isEmpty() ? exeFolder : movedFolder);
    layout.installed = folder;
    layout.systemConfig = folder;
    // Data and cache share one folder here, and it falls back to the XDG data location, never to
    // the cache location.
    const QString writable =
        QFileInfo(folder).isWritable() ? folder : xdgFolder(QStandardPaths::GenericDataLocation);
    layout.userData = writable;
    layout.userCache = writable;
    return layout;
}

InstallLayout CurrentLayout() {
    PackageFolders package;
    // Outside packaged builds the package folders stay empty, which rules out the packaged layout.
    if (build::kPackaged)
        package = {QString::fromUtf8(build::kBinDir), QString::fromUtf8(build::kDataDir),
                   QString::fromUtf8(build::kConfigDir), QString::fromUtf8(build::kPrivateDir)};
    return ResolveLayout(QCoreApplication::applicationDirPath(),
                         qEnvironmentVariable("VERBALOOM_PROGRAM_FOLDER"), package);
}
