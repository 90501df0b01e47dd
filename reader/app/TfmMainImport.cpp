// Wiring of the import of texts the learner brings.
#include "TfmMain.h"

#include "core/import/TextImport.h"
#include "documents/DocumentCommands.h"
#include "documents/FileDrop.h"
#include "platform/ErrorGuard.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

void TfmMain::wireImport() {
    if (!menuFollow->actions().isEmpty())
        menuFollow->addSeparator();
    QAction* importText = menuFollow->addAction(QStringLiteral("导入文本..."));
    importText->setObjectName(QStringLiteral("followImportText"));
    connect(importText, &QAction::triggered, documents, guard::slot([d = documents] { d->ImportClick(); }));

    // Reading documents dropped on the window open as from 打开文件; the formats of 导入文本 are imported.
    auto* drop = new FileDrop(
        [](const QString& path) {
            return IsImportableFile(path) || path.endsWith(QLatin1String(".vbd"), Qt::CaseInsensitive);
        },
        [d = documents](const QString& path) {
            guard::run([&] {
                if (IsImportableFile(path))
                    d->ImportText(path);
                else
                    d->OpenDocument(path);
            });
        },
        this);
    drop->setObjectName(QStringLiteral("fileDrop"));
    drop->watch(*this);
    for (QPlainTextEdit* pane : {MemMain, Memo2, Memo3})
        drop->watch(*pane->viewport());
}
