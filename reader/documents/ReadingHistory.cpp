/*
 * Keeps the reading history in two controls matched by index, a box of names and a hidden list of
 * addresses, and mirrors them to a keyed file under the History section. LoadHistory fills both
 * controls from the file. AddToHistory appends a new address and saves at once. Choosing an entry
 * opens it; web and file: addresses are first fetched through the download callback. The manager
 * dialog edits the file itself and then calls LoadHistory to refresh the controls.
 */
#include "ReadingHistory.h"

#include "DocumentCommands.h"
#include "TfrmHistory.h"
#include "core/config/ProgramFiles.h"

#include "core/config/ProgramFolder.h"
#include "core/text/KeyedFile.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

namespace {
const QString kSection = QStringLiteral("History");
}

QString HistoryFilePath() {
    return ProgramFolder() + QStringLiteral("history.dat");
}

ReadingHistory::ReadingHistory(HistoryView view, DocumentCommands& documents, HistoryDownload download,
                               QObject* parent)
    : QObject(parent), view_(std::move(view)), documents_(documents), download_(std::move(download)) {}

void ReadingHistory::LoadHistory() {
    view_.cbxhistorywz.clear();
    view_.listhistorywzurl.clear();
    view_.cbxhistorywz.setCurrentIndex(-1);
    unreadable_ = false;
    if (!QFile::exists(HistoryFilePath()))
        return;
    // Raised before reading, so that if constructing the file does not return, the flag stays set
    // and SaveHistory will not overwrite a file it could not read.
    unreadable_ = true;
    const KeyedFile file(HistoryFilePath());
    unreadable_ = false;
    const QStringList names = file.keys(kSection);
    view_.cbxhistorywz.addItems(names);
    for (const QString& name : names)
        view_.listhistorywzurl.addItem(file.readString(kSection, name));
    view_.cbxhistorywz.setCurrentIndex(-1);
}

void ReadingHistory::SaveHistory() {
    // The box does not hold what the file holds: deleting or writing it would lose the user's
    // history. Its load error was reported; new entries stay in memory for this run.
    if (unreadable_)
        return;
    const QString path = HistoryFilePath();
    if (view_.cbxhistorywz.count() == 0) {
        if (QFile::exists(path))
            QFile::remove(path);
        return;
    }
    // The file is opened as it stands, and each name in the box is set to the address at the same
    // row; a row with no address is written as an empty string.
    KeyedFile file(path);
    for (int i = 0; i < view_.cbxhistorywz.count(); ++i) {
        const QListWidgetItem* address = view_.listhistorywzurl.item(i);
        file.writeString(kSection, view_.cbxhistorywz.itemText(i), address ? address->text() : QString());
    }
    file.save();
}

void ReadingHistory::AddToHistory(const QString& name, const QString& address) {
    // Unique by address: an address already listed, even under another name, changes nothing and
    // saves nothing.
    for (int i = 0; i < view_.listhistorywzurl.count(); ++i) {
        if (view_.listhistorywzurl.item(i)->text() == address)
            return;
    }
    const int selected = view_.cbxhistorywz.currentIndex();
    view_.cbxhistorywz.addItem(name);
    view_.cbxhistorywz.setCurrentIndex(selected); // adding never changes what the box shows
    view_.listhistorywzurl.addItem(address);
    SaveHistory();
}

void ReadingHistory::cbxhistorywzChange() {
    const int index = view_.cbxhistorywz.currentIndex();
    // No selection (-1), or a name with no address row beside it, opens nothing.
    if (index < 0 || index >= view_.listhistorywzurl.count())
        return;
    const QString address = view_.listhistorywzurl.item(index)->text();
    const QString current = CurrentArticlePath();
    QString name;
    QString path;
    // Articles of a library on this machine have file addresses; they are fetched like web ones.
    if (address.startsWith(QLatin1String("http")) || address.startsWith(QLatin1String("file:"))) {
        if (!download_ || !download_(address, current)) {
            ShowMessage(QStringLiteral("选定文章载入失败，请重试或检查网络连接！"), &view_.window);
            return;
        }
        // Another entry may have been chosen while the download ran.
        name = view_.cbxhistorywz.currentText();
        path = current;
    } else {
        name = QFileInfo(address).fileName();
        path = address;
    }
    // Nothing opens if a local address is no longer a file, or if the download target does not
    // exist.
    if (!QFileInfo(path).isFile())
        return;
    documents_.OpenFromHistory(name, path);
}

void ReadingHistory::Label5Click() {
    TfrmHistory manager(&view_.window, [this] { LoadHistory(); });
    manager.exec();
}
