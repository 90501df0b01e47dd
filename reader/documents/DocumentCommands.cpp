/*
 * Carries out the reading window's document commands on borrowed controls: new, open, save, save
 * as, import and export as plain text. A document moves between file and panes as a whole through
 * current() and show(). CurrentFileName, dialogFolder and importSource_ are the shared state: an
 * empty CurrentFileName makes Save ask for a name, dialogFolder seeds the open and save dialogs,
 * and importSource_ names the file imported text came from, so no save may overwrite it and the
 * save dialog proposes its name. Opening a document refreshes the read button from its audio
 * fields; new and import reset it to speech.
 */
#include "DocumentCommands.h"

#include "core/UserError.h"
#include "core/config/Configuration.h"
#include "core/config/ProgramFiles.h"
#include "core/config/ProgramFolder.h"
#include "core/import/EpubBook.h"
#include "core/import/TextImport.h"
#include "core/text/AnsiCodec.h"
#include "core/text/SaveFile.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

namespace {

const QString kDocumentFilter = QStringLiteral("VBD文件|*.vbd|所有文件|*.*");
const QString kTextFilter = QStringLiteral("文本文件(*.TXT)|*.TXT|所有文件(*.*)|*.*");
const QString& kBase = kReaderTitle;

// An empty path gives an empty folder without going through QFileInfo.
QString folderOf(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

} // namespace

QString StripExtension(const QString& fileName) {
    // dot > 0 keeps a leading dot: ".vbd" stays whole, "notes.vbd" becomes "notes", "a.b.c"
    // becomes "a.b", and a name with no dot is returned unchanged.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

QString BuildTextExport(const ReadingDocument& d, const QString& downloadPage) {
    // The left text comes first, then a footer between two lines of 65 equals signs, then the
    // right text and the notes.
    const QString separator(65, QLatin1Char('='));
    const QString footer = QStringLiteral("本文件由[蓝岸英语阅读器]生成，下载地址：") + downloadPage;
    const QString joined = d.left + QLatin1Char('\n') + separator + QLatin1Char('\n') + footer +
                           QLatin1Char('\n') + separator + QLatin1Char('\n') + d.right + QLatin1Char('\n') +
                           d.notes;
    // Lines are split on LF after ansi::fromCrLf and rejoined with CR LF. With notes ending "x\n"
    // the split ends in "x" and an empty piece; dropping that piece and adding one CR LF leaves a
    // single closing break, not two.
    QStringList lines = ansi::fromCrLf(joined).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // a closing line break makes no extra empty line
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

DocumentCommands::DocumentCommands(DocumentView view, DocumentHooks hooks, QObject* parent)
    : QObject(parent), view_(std::move(view)), hooks_(std::move(hooks)) {}

ReadingDocument DocumentCommands::current() const {
    // The fields are listed in ReadingDocument's member order; show() writes the same five back.
    return {view_.left.toPlainText(), view_.right.toPlainText(), view_.notes.toPlainText(),
            view_.audioUrl.text(), view_.audioFile.text()};
}

void DocumentCommands::show(const ReadingDocument& d) {
    view_.left.setPlainText(d.left);
    view_.right.setPlainText(d.right);
    view_.notes.setPlainText(d.notes);
    view_.audioUrl.setText(d.audioUrl);
    view_.audioFile.setText(d.audioFile);
}

void DocumentCommands::StopReading() {
    if (hooks_.stopReading)
        hooks_.stopReading();
}

void DocumentCommands::setReadMode(bool human) {
    view_.readButton.setText(human ? kReadHuman : kReadTts);
    QPalette palette = view_.readButton.palette();
    // The colour is set both in the palette and by style sheet: red with the recorded-voice label,
    // black with the TTS label.
    palette.setColor(QPalette::ButtonText, human ? QColor(255, 0, 0) : QColor(0, 0, 0));
    view_.readButton.setPalette(palette);
    view_.readButton.setStyleSheet(human ? QStringLiteral("color: rgb(255, 0, 0);")
                                         : QStringLiteral("color: rgb(0, 0, 0);"));
}

void DocumentCommands::UpdateReadButton() {
    const QString file = view_.audioFile.text();
    // A file name counts only if it names an existing file, while any non-blank address counts
    // unchecked; either one selects the recorded voice.
    const bool localFile = !file.trimmed().isEmpty() && QFileInfo(file).isFile();
    const bool address = !view_.audioUrl.text().trimmed().isEmpty();
    setReadMode(localFile || address);
}

void DocumentCommands::OpenDocument(const QString& given) {
    // An empty or missing path returns before anything changes, so the current text and reading
    // stay as they are.
    if (given.isEmpty() || !QFileInfo(given).isFile())
        return;
    // A relative path from the command line must still name the file after the folder changes.
    const QString path = QFileInfo(given).absoluteFilePath();
    StopReading();
    show(ReadDocumentFile(path));
    CurrentFileName = path;
    const QString name = QFileInfo(path).fileName();
    view_.setTitle(kBase + QStringLiteral("   ") + name);
    // Later open and save dialogs start in this document's folder.
    dialogFolder = folderOf(path);
    if (hooks_.addToHistory)
        hooks_.addToHistory(name, path);
    UpdateReadButton();
}

void DocumentCommands::OpenFromHistory(const QString& name, const QString& path) {
    show(ReadDocumentFile(path));
    view_.setTitle(kBase + QStringLiteral("   ") + name);
    // A history entry whose path is the current article's is treated like the article itself.
    if (path == CurrentArticlePath()) {
        // As for an article opened from the resources window: Save must ask for a name instead
        // of writing the article over the document opened before.
        CurrentFileName.clear();
    } else {
        CurrentFileName = path;
        dialogFolder = folderOf(path);
    }
    UpdateReadButton();
}

void DocumentCommands::OpenCurrentArticle(const QString& title, const QString& address) {
    const QString path = CurrentArticlePath();
    // With no article file on disk nothing happens.
    if (!QFileInfo(path).isFile())
        return;
    StopReading();
    show(ReadDocumentFile(path));
    // An article is no file of the user's: Save must ask for a name instead of writing the
    // article over the document opened before.
    CurrentFileName.clear();
    view_.setTitle(kBase + QStringLiteral("   ") + title);
    // The history records the article under its title and address, not its local path.
    if (hooks_.addToHistory)
        hooks_.addToHistory(title, address);
    UpdateReadButton();
}

// SaveDialog1, shared by save and save as.
FileDialogRequest DocumentCommands::saveRequest() const {
    FileDialogRequest request;
    request.filter = kDocumentFilter;
    request.initialDir = dialogFolder;
    // Only an unnamed document with an import source gets a proposed name: importing "book.epub"
    // suggests "book.vbd".
    if (CurrentFileName.isEmpty() && !importSource_.isEmpty())
        request.fileName = StripExtension(QFileInfo(importSource_).fileName()) + QStringLiteral(".vbd");
    request.defaultSuffix = QStringLiteral("vbd");
    request.overwritePrompt = true;
    return request;
}

void DocumentCommands::N13Click() {
    // Clearing the import source means the new document no longer guards or proposes the imported
    // file's name.
    importSource_.clear();
    show(ReadingDocument{});
    StopReading();
    setReadMode(false);
    CurrentFileName.clear();
    view_.setTitle(kBase + QStringLiteral("  "));
}

void DocumentCommands::N14Click() {
    FileDialogRequest request;
    request.filter = kDocumentFilter;
    request.initialDir = dialogFolder;
    if (const auto path = dialogs::provider().openFile(&view_.window, request))
        OpenDocument(*path);
}

void DocumentCommands::N15Click() {
    // A named document is written in place with no dialog; title, folder and import source stay as
    // they are.
    if (!CurrentFileName.isEmpty()) {
        WriteDocumentFile(CurrentFileName, current());
        return;
    }
    const auto path = dialogs::provider().saveFile(&view_.window, saveRequest());
    if (!path)
        return;
    // The check throws UserError before writing, leaving the imported file untouched and
    // CurrentFileName empty.
    checkNotImportSource(*path);
    WriteDocumentFile(*path, current());
    CurrentFileName = *path;
    // Once saved under its own name, the text no longer counts as imported.
    importSource_.clear();
    view_.setTitle(kBase + QStringLiteral("   ") + QFileInfo(*path).fileName());
    dialogFolder = folderOf(*path);
}

void DocumentCommands::N17Click() {
    // Save as writes a copy only: CurrentFileName, title, folder and import source are unchanged,
    // so a later Save still uses the earlier name or asks again.
    if (const auto path = dialogs::provider().saveFile(&view_.window, saveRequest())) {
        checkNotImportSource(*path);
        WriteDocumentFile(*path, current());
    }
}

void DocumentCommands::checkNotImportSource(const QString& path) const {
    // Both paths are made absolute before the exact string comparison, so a relative path still
    // matches the import source.
    if (!importSource_.isEmpty() &&
        QFileInfo(path).absoluteFilePath() == QFileInfo(importSource_).absoluteFilePath())
        throw UserError(QStringLiteral("“%1”是导入的原文件，不能用阅读文档覆盖它。请换一个文件名。")
                            .arg(QFileInfo(path).fileName()));
}

void DocumentCommands::ImportClick() {
    FileDialogRequest request;
    request.title = QStringLiteral("导入文本");
    request.filter =
        QStringLiteral("文本、网页、电子书和字幕|") + ImportFilePatterns() + QStringLiteral("|所有文件|*.*");
    request.initialDir = dialogFolder;
    if (const auto path = dialogs::provider().openFile(&view_.window, request))
        ImportText(*path);
}

void DocumentCommands::ImportText(const QString& given) {
    const QString path = QFileInfo(given).absoluteFilePath();
    qsizetype chapter = 0;
    // Only an EPUB with more than one chapter asks which; otherwise chapter 0 is imported, and
    // cancelling the choice leaves everything as it was.
    if (IsEpubFile(path)) {
        const QStringList titles = EpubBook(path).chapterTitles();
        if (titles.size() > 1) {
            const auto chosen = dialogs::provider().chooseItem(&view_.window, QStringLiteral("选择章节"),
                                                               QStringLiteral("要导入哪一章？"), titles);
            if (!chosen)
                return;
            chapter = *chosen;
        }
    }
    // Read first: a file that cannot be read leaves the panes as they were.
    const QString text = ::ImportText(path, chapter);
    StopReading();
    ReadingDocument document;
    document.left = text;
    show(document);
    // Marking the left pane modified flags the imported text as unsaved.
    view_.left.document()->setModified(true);
    setReadMode(false);
    CurrentFileName.clear();
    importSource_ = path;
    dialogFolder = folderOf(path);
    view_.setTitle(kBase + QStringLiteral("   ") + QFileInfo(path).fileName() + QStringLiteral("（未保存）"));
}

void DocumentCommands::XT2Click() {
    FileDialogRequest request;
    request.filter = kTextFilter;
    // The export dialog starts in the document's own folder rather than dialogFolder and proposes
    // its base name; an unnamed document gets neither.
    request.initialDir = folderOf(CurrentFileName);
    request.fileName =
        CurrentFileName.isEmpty() ? QString() : StripExtension(QFileInfo(CurrentFileName).fileName());
    request.defaultSuffix = QStringLiteral("txt");
    request.overwritePrompt = true;
    const auto path = dialogs::provider().saveFile(&view_.window, request);
    if (!path)
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly))
        throw UserError(QStringLiteral("无法创建文件“%1”：%2").arg(*path, file.errorString()));
    file.write(ansi::encode(BuildTextExport(current(), config::downloadPage())));
    if (!CommitWhole(file))
        throw UserError(QStringLiteral("写入文件“%1”出错：%2").arg(*path, file.errorString()));
}
