/*
 * Shows the notebook as a table and runs its commands. refresh() fetches the entries that match
 * the search text, in the chosen order, into entries_ and fills one row per entry. Delete and both
 * exports read the same entries_, so a row index maps straight to an entry. Every handler runs
 * through guard::slot. The window refreshes itself when the notebook changes, but only while it is
 * visible.
 */
#include "NotebookWindow.h"

#include "VocabularyServices.h"

#include "core/words/NotebookExport.h"
#include "core/words/WordGlossary.h"
#include "platform/Accessibility.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One choice of the sort box: its caption, plus the order and direction passed to the notebook's
// query.
struct OrderChoice {
    const char16_t* caption;
    NotebookOrder order;
    bool descending;
};

// The items are added to the combo box in this order, so an item's index in the box is its index
// here.
constexpr OrderChoice kOrders[] = {{u"最近加入的在前", NotebookOrder::Added, true},
                                   {u"最早加入的在前", NotebookOrder::Added, false},
                                   {u"按单词", NotebookOrder::Word, false},
                                   {u"按文章", NotebookOrder::Title, false}};

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

NotebookWindow::NotebookWindow(VocabularyServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services) {
    setObjectName(QStringLiteral("NotebookWindow"));
    setWindowTitle(QStringLiteral("生词本"));
    setAccessibleName(QStringLiteral("生词本"));
    accessibility::presentAsWindow(*this); // a plain widget window is a "client" otherwise
    resize(760, 480);

    auto* searchLabel = new QLabel(QStringLiteral("搜索："), this);
    search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("NotebookSearch"));
    search->setAccessibleName(QStringLiteral("搜索"));
    search->setClearButtonEnabled(true);
    searchLabel->setBuddy(search);
    auto* orderLabel = new QLabel(QStringLiteral("排序："), this);
    order = new QComboBox(this);
    order->setObjectName(QStringLiteral("NotebookOrder"));
    order->setAccessibleName(QStringLiteral("排序"));
    for (const OrderChoice& choice : kOrders)
        order->addItem(QString::fromUtf16(choice.caption));
    orderLabel->setBuddy(order);

    // Six columns, matching the six cells that refresh builds for each row.
    table = new QTableWidget(0, 6, this);
    table->setObjectName(QStringLiteral("NotebookTable"));
    table->setAccessibleName(QStringLiteral("生词列表"));
    table->setHorizontalHeaderLabels({QStringLiteral("单词"), QStringLiteral("音标"),
                                      QStringLiteral("中文解释"), QStringLiteral("例句"),
                                      QStringLiteral("文章"), QStringLiteral("加入时间")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Read only: every refresh rebuilds the cells from entries_, so any edits would be lost.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Column 3, the sentence, takes the spare width; resizeColumnsToContents sizes the others
    // after each refresh.
    table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    remove = button(QStringLiteral("删除"), QStringLiteral("NotebookDelete"), this);
    ankiExport = button(QStringLiteral("导出到Anki"), QStringLiteral("NotebookAnki"), this);
    csvExport = button(QStringLiteral("导出为CSV"), QStringLiteral("NotebookCsv"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(search, 1);
    top->addWidget(orderLabel);
    top->addWidget(order);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(remove);
    bottom->addStretch();
    bottom->addWidget(ankiExport);
    bottom->addWidget(csvExport);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table, 1);
    layout->addLayout(bottom);

    // Every change to the search text queries the notebook again.
    connect(search, &QLineEdit::textChanged, this, guard::slot([this] { refresh(); }));
    connect(order, &QComboBox::currentIndexChanged, this, guard::slot([this] { refresh(); }));
    connect(remove, &QPushButton::clicked, this, guard::slot([this] { deleteSelected(); }));
    connect(ankiExport, &QPushButton::clicked, this, guard::slot([this] { exportAnki(); }));
    connect(csvExport, &QPushButton::clicked, this, guard::slot([this] { exportCsv(); }));
    // A hidden window skips the refresh; ShowWindow refreshes when the window is opened again.
    connect(&services_, &VocabularyServices::notebookChanged, this, guard::slot([this] {
        if (isVisible())
            refresh();
    }));
}

void NotebookWindow::ShowWindow() {
    show();
    raise();
    activateWindow();
    refresh();
}

void NotebookWindow::refresh() {
    // currentIndex() is -1 when the box has no current item; std::max turns that into the first
    // choice.
    const OrderChoice& choice = kOrders[std::max(0, order->currentIndex())];
    entries_ = services_.notebook(this).entries(search->text(), choice.order, choice.descending);
    // Setting the row count drops any extra rows; the remaining rows get new items below.
    table->setRowCount(static_cast<int>(entries_.size()));
    for (int row = 0; row < entries_.size(); ++row) {
        const NotebookEntry& e = entries_.at(row);
        // An explanation can span several lines. They are joined with full-width semicolons so
        // each row stays on one line, because word wrap is off.
        QString chinese = ExplanationText(e.chinese);
        const QString cells[] = {
            e.word,     e.phonetic, chinese.replace(QLatin1Char('\n'), QStringLiteral("；")),
            e.sentence, e.title,    e.added.toString(QStringLiteral("yyyy-MM-dd HH:mm"))};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The tooltip carries the full text when a column is too narrow to show it.
            item->setToolTip(cells[column]);
            table->setItem(row, column, item);
        }
    }
    table->resizeColumnsToContents();
    // Only delete is disabled on an empty list; the exports stay enabled and report that there is
    // nothing to export.
    remove->setEnabled(!entries_.isEmpty());
}

void NotebookWindow::deleteSelected() {
    QList<qint64> ids;
    // selectedRows() gives one index per selected row; the bound check skips any row that has no
    // matching entry in entries_.
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        if (index.row() < entries_.size())
            ids.append(entries_.at(index.row()).id);
    if (ids.isEmpty()) {
        ShowMessage(QStringLiteral("请先选择要删除的单词。"), this);
        return;
    }
    services_.removeFromNotebook(ids, this);
    // Rebuilds entries_ after the removal, so row indices match entries again.
    refresh();
}

// Shared by both exports: format turns the entries currently shown, filtered and sorted, into the
// file's bytes.
void NotebookWindow::exportTo(const QString& title, const QString& filter, const QString& suffix,
                              QByteArray (*format)(const QList<NotebookEntry>&)) {
    // Exports exactly what the table shows, so a search with no hits has nothing to export.
    if (entries_.isEmpty()) {
        ShowMessage(QStringLiteral("没有可以导出的单词。"), this);
        return;
    }
    FileDialogRequest request;
    request.title = title;
    // The filter is written as caption|pattern pairs.
    request.filter = filter;
    request.fileName = QStringLiteral("生词本.") + suffix;
    request.defaultSuffix = suffix;
    request.overwritePrompt = true;
    request.mustExist = false;
    const std::optional<QString> path = dialogs::provider().saveFile(this, request);
    // No path means the dialog was cancelled; nothing is written.
    if (!path)
        return;
    WriteExportFile(*path, format(entries_));
    ShowMessage(
        QStringLiteral("已导出 %1 个单词：%2").arg(entries_.size()).arg(QDir::toNativeSeparators(*path)),
        this);
}

void NotebookWindow::exportAnki() {
    exportTo(QStringLiteral("导出到Anki"), QStringLiteral("文本文件|*.txt|所有文件|*.*"),
             QStringLiteral("txt"), &AnkiText);
}

void NotebookWindow::exportCsv() {
    exportTo(QStringLiteral("导出为CSV"), QStringLiteral("CSV文件|*.csv|所有文件|*.*"), QStringLiteral("csv"),
             &CsvText);
}
