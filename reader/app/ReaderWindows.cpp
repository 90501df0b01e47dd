/*
 * Owns the reader's windows. The main window and the look-up proxy are built at once, and the main
 * window gets a pointer back to this object. The recorder and online resources windows are built
 * together, either after the main window's first expose or on the first call to recorder() or
 * resources(), whichever comes first. If a hidden window is still empty after its guarded
 * construction, a plain QWidget takes its place, so both accessors always return a widget.
 */
#include "ReaderWindows.h"

#include "FirstExpose.h"

#include "TfmMain.h"

#include "online/lookup/SearchWindowProxy.h"

#include "documents/DocumentCommands.h"
#include "online/TfrmEngOnlineData.h"

#include "platform/ErrorGuard.h"
#include "recorder/TForm1.h"

#include <QDialog>

ReaderWindows::ReaderWindows(const QStringList& arguments) {
    main_ = std::make_unique<TfmMain>(arguments);
    search_ = std::make_unique<SearchWindowProxy>();
    main_->attachWindows(*this);
    // The two hidden windows wait until the main window shows, unless something asks for them first.
    AfterFirstExpose(*main_, [this] { createHiddenWindows(); });
}

void ReaderWindows::createHiddenWindows() {
    // After the first pass recorder_ is never null, because of the fallbacks below, so every later
    // call returns here.
    if (recorder_)
        return;
    guard::run([&] { recorder_ = std::make_unique<TForm1>(); });
    guard::run([&] {
        auto resources = std::make_unique<TfrmEngOnlineData>();
        resources->setArticleOpener([main = main_.get()](const QString& title, const QString& address) {
            if (main->documents)
                main->documents->OpenCurrentArticle(title, address);
        });
        resources_ = std::move(resources);
    });
    if (!recorder_)
        recorder_ = std::make_unique<QWidget>();
    if (!resources_)
        resources_ = std::make_unique<QWidget>();
}

QWidget& ReaderWindows::recorder() {
    createHiddenWindows();
    return *recorder_;
}

QWidget& ReaderWindows::resources() {
    createHiddenWindows();
    return *resources_;
}

ReaderWindows::~ReaderWindows() = default;

void ReaderWindows::showRecorderModal() {
    // Only a real recorder dialog runs modally; the plain fallback widget makes this do nothing.
    if (auto* dialog = qobject_cast<QDialog*>(&recorder()))
        dialog->exec();
}
