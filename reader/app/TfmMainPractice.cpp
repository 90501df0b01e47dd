// Wiring of the shadowing practice window into the menu "跟读".
#include "TfmMain.h"

#include "platform/ErrorGuard.h"
#include "practice/PracticeWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

void TfmMain::wirePractice() {
    QAction* open = menuFollow->addAction(QStringLiteral("跟读练习"));
    open->setObjectName(QStringLiteral("actPractice"));
    auto window = std::make_shared<QPointer<PracticeWindow>>();
    connect(open, &QAction::triggered, this, [this, window] {
        guard::run([&] {
            // A new window each time, so that it practises the text as it stands now.
            if (*window)
                (*window)->close();
            StopReading();
            const PracticeDocument document{MemMain->toPlainText(), Memo2->toPlainText(),
                                            Edit2->text().trimmed(), std::max(0, cmbEngines->currentIndex())};
            *window = new PracticeWindow(document, this);
            (*window)->setAttribute(Qt::WA_DeleteOnClose);
            (*window)->show();
        });
    });
}
