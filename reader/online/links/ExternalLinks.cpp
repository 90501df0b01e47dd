/*
 * Handles the main window's link menu items and labels: each one opens a page or mail link through
 * the shell, copies a text to the clipboard, shows the recorder, or runs or chooses the external
 * dictionary program. The dictionary path lives in the view's ExternalDictionaryPath and is saved
 * to settings whenever it is chosen; N61Click reuses it and asks only when it is empty, while
 * N63Click always asks again.
 */
#include "ExternalLinks.h"

#include "core/online/LinkTargets.h"
#include "core/online/LookupAddresses.h"

#include "core/config/ProgramFolder.h"
#include "core/config/SettingsStore.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

ExternalLinks::ExternalLinks(View view, std::function<void()> showRecorderModal, QObject* parent)
    : QObject(parent), view_(view), showRecorderModal_(std::move(showRecorderModal)) {}

// Preselects the first candidate that is executable; returns nothing when the dialog is cancelled
// or the pick is not a runnable file.
std::optional<QString> ExternalLinks::chooseDictionary() {
    FileDialogRequest request;
    request.title = QStringLiteral("请选择词典路径");
    // Programs carry no extension here; the dictionary of the suite is the likely pick.
    request.filter = QStringLiteral("词典程序|*");
    // Beside the reader in the one folder, lower case in the packaged programs folder.
    for (const QString& glossa : {InstallFolder() + QLatin1String("Glossa"),
                                  QCoreApplication::applicationDirPath() + QLatin1String("/glossa")}) {
        if (QFileInfo(glossa).isExecutable()) {
            request.fileName = glossa;
            break;
        }
    }
    const std::optional<QString> chosen = dialogs::provider().openFile(&view_.window, request);
    if (!chosen)
        return std::nullopt;
    const QFileInfo info(*chosen);
    // A directory fails isFile, so it is refused just like a non-executable file.
    if (!info.isFile() || !info.isExecutable()) {
        ShowMessage(QStringLiteral("所选文件不是可以运行的程序，请重新选择词典程序。"), &view_.window);
        return std::nullopt;
    }
    return chosen;
}

void ExternalLinks::N61Click() {
    if (!view_.ExternalDictionaryPath.isEmpty()) {
        shell::open(view_.ExternalDictionaryPath);
        return;
    }
    const std::optional<QString> chosen = chooseDictionary();
    if (!chosen)
        return;
    // The new path is opened at once and only then saved.
    view_.ExternalDictionaryPath = *chosen;
    shell::open(view_.ExternalDictionaryPath);
    settings::SaveExternalDictionaryPath(view_.ExternalDictionaryPath);
}

void ExternalLinks::N63Click() {
    const std::optional<QString> chosen = chooseDictionary();
    if (!chosen)
        return;
    view_.ExternalDictionaryPath = *chosen;
    settings::SaveExternalDictionaryPath(view_.ExternalDictionaryPath);
}

void ExternalLinks::N39Click() {
    // Without a recorder callback the item does nothing.
    if (showRecorderModal_)
        showRecorderModal_();
}

void ExternalLinks::N29Click() {
    shell::open(links::helpPage());
}

void ExternalLinks::N30Click() {
    shell::open(links::makerWebSite());
}

void ExternalLinks::Label3Click() {
    shell::open(links::makerWebSite());
}

void ExternalLinks::Label7Click() {
    shell::open(links::materialListPage());
}

void ExternalLinks::N31Click() {
    shell::open(links::supportMailLink());
}

void ExternalLinks::QQ1Click() {
    const QString number = links::contactNumber();
    // The same number is copied and named in the confirmation.
    QGuiApplication::clipboard()->setText(number);
    ShowMessage(QStringLiteral("QQ号码 ") + number + QStringLiteral(" 已复制！"), &view_.window);
}

void ExternalLinks::QQ2Click() {
    QGuiApplication::clipboard()->setText(links::recommendationText());
    ShowMessage(QStringLiteral("内容已复制，介绍给你的朋友请按Ctrl+V发到QQ或MSN好友里！贴在论坛里面也可以。"),
                &view_.window);
}

void ExternalLinks::N1Click() {
    shell::open(links::recommendMailLink());
}

void ExternalLinks::BtnSearchClick() {
    // A word that is empty after trimming opens nothing.
    const QString word = lookup::trimmedWord(view_.Edit3.text());
    if (!word.isEmpty())
        shell::open(links::materialSearchPage(word));
}
