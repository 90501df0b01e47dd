// Wiring of the external programs and links, and of the online look-up window.
#include "TfmMain.h"

#include "ReaderWindows.h"

#include "online/links/ExternalLinks.h"
#include "online/lookup/SearchWindowProxy.h"

#include "platform/ErrorGuard.h"
#include "platform/LeftClick.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

void TfmMain::wireLinks() {
    // The links get the main window, the search field and the external dictionary path. Showing
    // the recorder does nothing until the windows are attached.
    links = new ExternalLinks(
        {*this, *Edit3, ExternalDictionaryPath},
        [this] {
            if (windows_)
                windows_->showRecorderModal();
        },
        this);
    // Every link handler is connected through guard::connect with links as the receiver.
    const auto on = [target = links](auto* sender, auto signal, void (ExternalLinks::*handler)()) {
        guard::connect(sender, signal, target, handler);
    };

    // The menu item and the tool bar drop-down run the same dictionary handler. BtnDict does too.
    for (QAction* action : {N61, PopDictRun})
        on(action, &QAction::triggered, &ExternalLinks::N61Click);
    on(BtnDict, &QPushButton::clicked, &ExternalLinks::N61Click);
    for (QAction* action : {N63, PopDictSet})
        on(action, &QAction::triggered, &ExternalLinks::N63Click);
    on(N39, &QAction::triggered, &ExternalLinks::N39Click);
    on(N29, &QAction::triggered, &ExternalLinks::N29Click);
    on(ToolButtonHelp, &QToolButton::clicked, &ExternalLinks::N29Click);
    on(N30, &QAction::triggered, &ExternalLinks::N30Click);
    on(ToolButtonSite, &QToolButton::clicked, &ExternalLinks::N30Click);
    on(N31, &QAction::triggered, &ExternalLinks::N31Click);
    on(QQ1, &QAction::triggered, &ExternalLinks::QQ1Click);
    on(QQ2, &QAction::triggered, &ExternalLinks::QQ2Click);
    on(N1, &QAction::triggered, &ExternalLinks::N1Click);
    on(BtnSearch, &QPushButton::clicked, &ExternalLinks::BtnSearchClick);
    // Return in the search field clicks BtnSearch, so the search runs through the same handler.
    connect(Edit3, &QLineEdit::returnPressed, BtnSearch, &QPushButton::click);

    OnLeftClick(*Label3, [l = links] { l->Label3Click(); });
    OnLeftClick(*Label7, [l = links] { l->Label7Click(); });
    // The feedback link uses the same handler as the 帮助 menu's N31.
    OnLeftClick(*LabelFeedback, [l = links] { l->N31Click(); });

    // The look-up window is handed in after the main window exists, so it is found at click time.
    const auto searchWindow = [this]() -> SearchWindowProxy* {
        // Before attachWindows this returns null and the look-up commands do nothing.
        return windows_ ? &windows_->search() : nullptr;
    };
    // The menu item and BtnLookup share this handler.
    const auto N62Click = guard::slot([searchWindow] {
        if (SearchWindowProxy* search = searchWindow())
            search->ShowWindow();
    });
    connect(N62, &QAction::triggered, this, N62Click);
    connect(BtnLookup, &QPushButton::clicked, this, N62Click);
    connect(N10, &QAction::triggered, this, guard::slot([this, searchWindow] {
                if (SearchWindowProxy* search = searchWindow())
                    search->LookUpText(MemMain->textCursor().selectedText());
            }));
}
