/*
 * Looks up settings keys across INI files and derives the program's server and site addresses from
 * them. value reads the files in order, each through a fresh QSettings, and returns the first
 * non-empty trimmed value. The named helpers only choose a key and a fallback, except makerServer,
 * which also turns a local path into a file address.
 */
#include "Configuration.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace config {

QString userFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/verbaloom/verbaloom.ini");
}

QString value(const QString& key, const QString& fallback) {
    QStringList files;
    // When set, this one file replaces both the user's and the installation's file.
    const QString chosen = qEnvironmentVariable("VERBALOOM_CONFIG");
    if (!chosen.isEmpty())
        files << chosen;
    else
        files << userFile() << SystemConfigFolder() + QLatin1String("verbaloom.ini");
    for (const QString& file : files) {
        const QSettings settings(file, QSettings::IniFormat);
        const QString v = settings.value(key).toString().trimmed();
        // A value that is only whitespace counts as absent, and the search goes on to the next
        // file.
        if (!v.isEmpty())
            return v;
    }
    return fallback;
}

namespace {
QString withoutTrailingSlash(QString s) {
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}
} // namespace

QString makerServer() {
    // The sample library installed beside the program: a fresh install works without a network.
    const QString configured = value(QStringLiteral("hosts/maker_server"), QStringLiteral("library"));
    // A value with a scheme is taken as an address as it stands.
    if (!QUrl(configured).scheme().isEmpty())
        return withoutTrailingSlash(configured);
    const QString folder = QDir::cleanPath(QDir(InstallFolder()).absoluteFilePath(configured));
    return withoutTrailingSlash(QUrl::fromLocalFile(folder).toString());
}

QString makerWebSite() {
    return value(QStringLiteral("hosts/maker_web_site"), QStringLiteral("http://www.verbaloom.com/"));
}

QString downloadPage() {
    return value(QStringLiteral("hosts/download_page"),
                 QStringLiteral("http://www.verbaloom.com/download.html"));
}

QString downloadSite() {
    return withoutTrailingSlash(
        value(QStringLiteral("hosts/download_site"), QStringLiteral("http://down.verbaloom.com")));
}

QString updatePublicKey() {
    return value(QStringLiteral("update/public_key"), QString());
}

} // namespace config
