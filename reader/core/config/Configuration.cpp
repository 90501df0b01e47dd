#include "Configuration.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QSettings>
#include <QUrl>

namespace config {

QString filePath() {
    const QString file = qEnvironmentVariable("VERBALOOM_CONFIG");
    return file.isEmpty() ? InstallFolder() + QLatin1String("verbaloom.ini") : file;
}

QString value(const QString& key, const QString& fallback) {
    const QSettings settings(filePath(), QSettings::IniFormat);
    const QString v = settings.value(key).toString().trimmed();
    return v.isEmpty() ? fallback : v;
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
