/*
 * A modal dialog that edits a working copy of the history file: List1 shows the names, and the
 * hidden List2 holds the addresses at the same rows. Each showing reloads both lists from the
 * file. The delete and clear buttons change only the lists. 确定 rewrites the file from the lists
 * and calls reloadMain_ so the main window rereads it; 关闭 drops the changes.
 */
#include "TfrmHistory.h"

#include "ReadingHistory.h"

#include "core/text/KeyedFile.h"
#include "platform/ErrorGuard.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kSection = QStringLiteral("History");

QPushButton* button(QWidget* parent, const QString& caption, const QString& objectName) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Not auto-default, so a button does not become the dialog's default, pressed by Enter, just
    // because it has focus.
    b->setAutoDefault(false);
    return b;
}
} // namespace

TfrmHistory::TfrmHistory(QWidget* parent, std::function<void()> reloadMain)
    : QDialog(parent), reloadMain_(std::move(reloadMain)) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("阅读历史记录管理"));
    resize(305, 368);
    setMinimumWidth(130);

    auto* box = new QGroupBox(this);
    List1 = new QListWidget(box);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(windowTitle());
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    List1->setFont(font);
    QPalette palette = List1->palette();
    // The list takes the palette's tooltip background as its own base colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    List1->setPalette(palette);
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->hide();

    suiButton1 = button(box, QStringLiteral("删除"), QStringLiteral("suiButton1"));
    suiButton2 = button(box, QStringLiteral("清空记录"), QStringLiteral("suiButton2"));
    suiButton3 = button(this, QStringLiteral("确定"), QStringLiteral("suiButton3"));
    suiButton4 = button(this, QStringLiteral("关闭"), QStringLiteral("suiButton4"));

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(suiButton1);
    listButtons->addWidget(suiButton2);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(List1, 1);
    boxLayout->addLayout(listButtons);
    auto* side = new QVBoxLayout;
    side->addWidget(suiButton3);
    side->addWidget(suiButton4);
    side->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addWidget(box, 1);
    row->addLayout(side);

    connect(suiButton1, &QPushButton::clicked, this, guard::slot([this] { suiButton1Click(); }));
    connect(suiButton2, &QPushButton::clicked, this, guard::slot([this] { suiButton2Click(); }));
    connect(suiButton3, &QPushButton::clicked, this, guard::slot([this] { suiButton3Click(); }));
    connect(suiButton4, &QPushButton::clicked, this, guard::slot([this] { suiButton4Click(); }));
}

void TfrmHistory::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loaded at every showing rather than in the constructor, so the lists start from what the
    // file holds at that moment.
    guard::run([this] { LoadHistoryList(); });
}

void TfrmHistory::LoadHistoryList() {
    List1->clear();
    List2->clear();
    unreadable_ = false;
    if (!QFile::exists(HistoryFilePath()))
        return;
    // Set before reading, so that if constructing the file does not return, the flag stays set and
    // neither 确定 nor SaveHistoryList touches the file.
    unreadable_ = true;
    const KeyedFile file(HistoryFilePath());
    unreadable_ = false;
    for (const QString& name : file.keys(kSection)) {
        List1->addItem(name);
        List2->addItem(file.readString(kSection, name));
    }
}

void TfrmHistory::SaveHistoryList() {
    // The lists never held what the file holds, so "确定" must not replace or delete it.
    if (unreadable_)
        return;
    const QString path = HistoryFilePath();
    // The file is removed and written anew, so entries deleted in the dialog are gone from it; an
    // empty list leaves no file at all.
    if (QFile::exists(path))
        QFile::remove(path);
    if (List1->count() == 0)
        return;
    KeyedFile file;
    for (int i = 0; i < List1->count(); ++i)
        file.writeString(kSection, List1->item(i)->text(),
                         i < List2->count() ? List2->item(i)->text() : QString());
    file.saveAs(path);
}

void TfrmHistory::suiButton1Click() {
    // The selected entry, wherever the current row is: a screen reader selects without moving it.
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty())
        return;
    // Both lists lose this row, keeping names and addresses paired. With three entries and row 2
    // deleted, the selection moves to min(2, 1), the new last row.
    const int row = List1->row(selected.first());
    delete List2->takeItem(row);
    delete List1->takeItem(row);
    // The entry that took its place (or the new last one) is selected, so "删除" goes on working.
    if (List1->count() > 0)
        List1->setCurrentRow(std::min(row, List1->count() - 1));
}

void TfrmHistory::suiButton2Click() {
    // Only the lists are cleared; the file goes when 确定 is pressed, because SaveHistoryList then
    // removes it and writes nothing.
    List1->clear();
    List2->clear();
}

void TfrmHistory::suiButton3Click() {
    // An unreadable file is left alone, and the main window would only fail to read it again.
    if (!unreadable_) {
        // Saving comes before the reload, so the main window reads the file just written.
        SaveHistoryList();
        if (reloadMain_)
            reloadMain_();
    }
    accept();
}

void TfrmHistory::suiButton4Click() {
    // Closing leaves the file and the main window's history as they were; edits made in the lists
    // are dropped.
    reject();
}
