// Wiring of the online services: history, feed, resources and look-up windows.
#include "TfmMain.h"

#include "ReaderWindows.h"

#include "core/online/Download.h"
#include "documents/DocumentCommands.h"
#include "documents/ReadingHistory.h"
#include "online/NoticeFeed.h"

#include "platform/ErrorGuard.h"
#include "platform/LeftClick.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

void TfmMain::wireOnline() {
    // The combo box and the hidden list stay parallel: the list holds the addresses for the
    // combo's entries.
    HistoryView view{*this, *cbxhistorywz, *listhistorywzurl,
                     [this](const QString& title) { setTitle(title); }};
    history = new ReadingHistory(
        std::move(view), *documents,
        [](const QString& url, const QString& path) {
            // Every history download is capped at download::kDocumentLimit.
            return DownloadFile(url, path, {download::kDocumentLimit});
        },
        this);
    // activated is only emitted for a user's choice, not when code changes the index.
    connect(cbxhistorywz, &QComboBox::activated, history,
            guard::slot([h = history] { h->cbxhistorywzChange(); }));
    OnLeftClick(*LabelHistory, [h = history] { h->Label5Click(); });

    // This needs Panelad to have a layout already.
    auto* stripText = new QLabel(Panelad);
    stripText->setObjectName(QStringLiteral("PaneladText"));
    stripText->setAlignment(Qt::AlignCenter);
    stripText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QPalette palette = stripText->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    stripText->setPalette(palette);
    QFont song(QStringLiteral("宋体"));
    song.setPixelSize(12);
    stripText->setFont(song);
    Panelad->layout()->addWidget(stripText);
    // The feed drives the strip and its label, and Timer1's timeout calls it on each tick.
    feed = new NoticeFeed({*Panelad, *stripText, *Timer1}, this);
    connect(Timer1, &QTimer::timeout, feed, guard::slot([f = feed] { f->Timer1Timer(); }));

    // The resources window is shown, raised and activated. Nothing happens until the windows are
    // attached.
    const auto N37Click = [this] {
        if (!windows_)
            return;
        QWidget& resources = windows_->resources();
        resources.show();
        resources.raise();
        resources.activateWindow();
    };
    connect(N37, &QAction::triggered, this, guard::slot(N37Click));
    connect(BtnOnline, &QPushButton::clicked, this, guard::slot(N37Click));
}

void TfmMain::loadHistoryStep() {
    // This needs history, so it can only run after wireOnline.
    history->LoadHistory();
}

void TfmMain::addToHistory(const QString& name, const QString& address) {
    // Document commands are wired before history exists, so the hook can run while history is
    // still null.
    if (history)
        history->AddToHistory(name, address);
}

// A history that cannot be written is reported once by the close guard; the reader still closes.
void TfmMain::saveHistoryOnClose() {
    // There is no null check here, so this must not run before wireOnline has created history.
    history->SaveHistory();
}
