// Wiring of the document commands.
#include "TfmMain.h"

#include "core/import/TextImport.h"
#include "documents/DocumentCommands.h"
#include "platform/ErrorGuard.h"

#include <QAction>
#include <QToolButton>

// Builds the document commands from the three panes, the two address fields, BtnRead and a title
// setter. The hooks let a document command stop the reading and record a history entry through the
// main window. wireOnline hands *documents to ReadingHistory, so this wiring has to run before it.
void TfmMain::wireDocuments() {
    DocumentView view{*this,  *MemMain, *Memo2,   *Memo3,
                      *Edit1, *Edit2,   *BtnRead, [this](const QString& title) { setTitle(title); }};
    DocumentHooks hooks{[this] { StopReading(); },
                        [this](const QString& name, const QString& address) { addToHistory(name, address); }};
    documents = new DocumentCommands(std::move(view), std::move(hooks), this);

    // Each document command can be reached from its menu item and its tool button, and 打开文件 also
    // from the context menu. The receiver is documents, so the connections end when it is
    // destroyed.
    connect(N13, &QAction::triggered, documents, guard::slot([d = documents] { d->N13Click(); }));
    connect(ToolButton1, &QToolButton::clicked, documents, guard::slot([d = documents] { d->N13Click(); }));
    connect(N14, &QAction::triggered, documents, guard::slot([d = documents] { d->N14Click(); }));
    connect(ToolButton2, &QToolButton::clicked, documents, guard::slot([d = documents] { d->N14Click(); }));
    connect(PopOpen, &QAction::triggered, documents, guard::slot([d = documents] { d->N14Click(); }));
    connect(N15, &QAction::triggered, documents, guard::slot([d = documents] { d->N15Click(); }));
    connect(ToolButton3, &QToolButton::clicked, documents, guard::slot([d = documents] { d->N15Click(); }));
    connect(N17, &QAction::triggered, documents, guard::slot([d = documents] { d->N17Click(); }));
    connect(XT2, &QAction::triggered, documents, guard::slot([d = documents] { d->XT2Click(); }));
}

// Only the first argument is used. It needs documents, so it can only run once wireDocuments has
// run.
void TfmMain::commandLineDocumentStep() {
    if (arguments_.isEmpty())
        return;
    // A text file, page, book or subtitles is imported; deciphering it as a document gave garbage.
    if (IsImportableFile(arguments_.constFirst()))
        documents->ImportText(arguments_.constFirst());
    else
        documents->OpenDocument(arguments_.constFirst());
}

void TfmMain::StopReading() {
    // Clicking the stop button sends the stop through the same path as the tool bar. The recorded
    // voice is then stopped on its own.
    ToolButton6->click();
    stopPlayback();
}
