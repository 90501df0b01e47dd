#include "TestSupport.h"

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

std::shared_ptr<ScriptedDialogs> ScriptedDialogs::install() {
    auto scripted = std::make_shared<ScriptedDialogs>();
    dialogs::install(scripted);
    return scripted;
}

ScriptedDialogs::~ScriptedDialogs() = default;

void ScriptedDialogs::message(QWidget*, const QString&, const QString& text) {
    messages << text;
    if (onMessage)
        onMessage();
}

std::optional<QString> ScriptedDialogs::openFile(QWidget*, const FileDialogRequest& request) {
    fileRequests << request;
    if (files.empty())
        return std::nullopt;
    // Taken apart rather than copied: GCC's optimiser warns about a copied optional<QString>.
    const bool cancelled = !files.front().has_value();
    const QString path = files.front().value_or(QString());
    files.pop_front();
    if (cancelled)
        return std::nullopt;
    return path;
}

std::optional<QString> ScriptedDialogs::saveFile(QWidget* parent, const FileDialogRequest& request) {
    return openFile(parent, request);
}

std::optional<QString> ScriptedDialogs::inputText(QWidget*, const QString& title, const QString&,
                                                  const QString&) {
    inputTitles << title;
    if (texts.empty())
        return std::nullopt;
    QString answer = texts.front();
    texts.pop_front();
    return answer;
}

std::optional<QFont> ScriptedDialogs::font(QWidget*, const QFont&, const QColor& initialColor,
                                           QColor* chosenColor) {
    if (fonts.empty())
        return std::nullopt;
    QFont answer = fonts.front();
    fonts.pop_front();
    if (chosenColor)
        *chosenColor = initialColor;
    return answer;
}

std::optional<QColor> ScriptedDialogs::color(QWidget*, const QColor&) {
    if (colors.empty())
        return std::nullopt;
    QColor answer = colors.front();
    colors.pop_front();
    return answer;
}
