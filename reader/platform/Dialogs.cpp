/*
 * Answers every DialogProvider call with a modal Qt dialog, and a cancel becomes an empty
 * optional. One shared provider lives behind current(). provider() hands out the one in use, and
 * install() swaps it; an empty pointer puts a fresh QtDialogs back. File dialogs build their
 * filter with toQtFilter, which turns the bar-separated list into Qt's ";;" form. Both file
 * dialogs share run() to set the default suffix and first filter and to read the result.
 */
#include "Dialogs.h"

#include "FontColorDialog.h"
#include "audio/FormatChooser.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Qt asks before overwriting unless told otherwise, so only a false request adds
// DontConfirmOverwrite; true gives empty options.
QFileDialog::Options noOverwritePrompt(bool prompt) {
    return prompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
}

class QtDialogs final : public DialogProvider {
public:
    void message(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box.exec();
    }

    std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& r) override {
        // The start path joins folder and file name, so a given file name is already selected when
        // the dialog opens.
        QFileDialog dialog(parent, r.title, startPath(r), dialogs::toQtFilter(r.filter));
        // With mustExist false, any typed name is accepted, even one that is not on disk.
        dialog.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        return run(dialog, r);
    }

    std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& r) override {
        // Unlike openFile, only the folder starts the dialog; the file name is preselected below
        // through selectFile.
        QFileDialog dialog(parent, r.title, r.initialDir, dialogs::toQtFilter(r.filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOptions(noOverwritePrompt(r.overwritePrompt));
        if (!r.fileName.isEmpty())
            dialog.selectFile(r.fileName);
        return run(dialog, r);
    }

    std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& label,
                                     const QString& value) override {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
        // The ok flag, not the text, tells OK from Cancel, so an empty string that was accepted is
        // still returned.
        return ok ? std::optional<QString>(text) : std::nullopt;
    }

    std::optional<QFont> font(QWidget* parent, const QFont& initial, const QColor& initialColor,
                              QColor* chosenColor) override {
        // The combined font-and-colour dialog; the colour reaches the caller only through
        // chosenColor, which may be null when only the font is wanted.
        const auto chosen = ChooseFontAndColor(parent, initial, initialColor);
        if (!chosen)
            return std::nullopt;
        if (chosenColor)
            *chosenColor = chosen->color;
        return chosen->font;
    }

    std::optional<QColor> color(QWidget* parent, const QColor& initial) override {
        // QColorDialog gives an invalid colour on Cancel, which becomes an empty optional here.
        const QColor c = QColorDialog::getColor(initial, parent);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    }

    std::optional<qsizetype> chooseItem(QWidget* parent, const QString& title, const QString& label,
                                        const QStringList& items) override {
        bool ok = false;
        // The list is not editable and starts at item 0; the chosen text is mapped back with
        // indexOf, so with duplicate items the first one's index is returned.
        const QString item = QInputDialog::getItem(parent, title, label, items, 0, false, &ok);
        return ok ? std::optional<qsizetype>(items.indexOf(item)) : std::nullopt;
    }

    std::optional<audio::WaveFormat> waveFormat(QWidget* parent, const audio::WaveFormat& initial,
                                                const QString& title) override {
        audio::FormatChooser chooser(initial, title, parent);
        if (chooser.exec() != QDialog::Accepted)
            return std::nullopt;
        return chooser.format();
    }

private:
    // Shared end of both file dialogs. The suffix is applied only when non-empty. filterIndex
    // selects a filter only when it lies in 1..count-1, since 0 is already Qt's first. Only an
    // accepted dialog with at least one file gives a path, the first one selected.
    static std::optional<QString> run(QFileDialog& dialog, const FileDialogRequest& r) {
        if (!r.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(r.defaultSuffix);
        const QStringList filters = dialog.nameFilters();
        if (r.filterIndex > 0 && r.filterIndex < filters.size())
            dialog.selectNameFilter(filters.at(r.filterIndex));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    static QString startPath(const FileDialogRequest& r) {
        if (r.fileName.isEmpty())
            return r.initialDir;
        // Folder "/home/a" and name "b.vbd" give "/home/a/b.vbd"; with no folder the bare name is
        // used.
        return r.initialDir.isEmpty() ? r.fileName : r.initialDir + QLatin1Char('/') + r.fileName;
    }
};

// A function-local static made on first use holds the one provider; the reference is returned so
// install can replace it in place.
std::shared_ptr<DialogProvider>& current() {
    static std::shared_ptr<DialogProvider> instance = std::make_shared<QtDialogs>();
    return instance;
}

} // namespace

namespace dialogs {

DialogProvider& provider() {
    return *current();
}

void install(std::shared_ptr<DialogProvider> replacement) {
    // An empty replacement creates a new QtDialogs rather than leaving a null pointer that
    // provider() would dereference.
    current() = replacement ? std::move(replacement) : std::make_shared<QtDialogs>();
}

// Parts are read two at a time, and semicolons become spaces because Qt separates patterns with
// spaces: "Text|*.txt;*.md|All|*.*" gives "Text (*.txt *.md);;All (*.*)". A trailing description
// with no pattern is dropped, and an empty string gives an empty filter.
QString toQtFilter(const QString& barFilter) {
    const QStringList parts = barFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QLatin1String(";;"));
}

} // namespace dialogs
