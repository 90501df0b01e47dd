/*
 * Implements "vbd import". It turns a text, HTML, EPUB or subtitle file into a new reading
 * document whose left text is the imported text. With --list it prints an EPUB's chapter titles
 * instead. Help is checked before parsing; parse errors return 2 with the usage, and errors while
 * importing return 1.
 */
#include "ImportCommand.h"

#include "OptionValue.h"
#include "core/UserError.h"
#include "core/documents/ReadingDocument.h"
#include "core/import/EpubBook.h"
#include "core/import/TextImport.h"

#include <QFileInfo>

namespace {

const char kImportUsage[] = R"(usage: vbd import FILE [--chapter N] -o OUT.vbd
       vbd import BOOK.epub --list
Makes a reading document whose left text is the text of FILE: .txt (UTF-8, UTF-16 with a byte
order mark, GB18030 and other detected encodings), .html/.htm (the visible text), .epub (one
chapter of the book's contents, the first unless --chapter says), or .srt/.vtt/.lrc (the spoken
text of the subtitles).
  --chapter N   the chapter of a book, counted from 1
  --list        print the chapters of a book, numbered
)";

struct ImportOptions {
    QString input;
    QString output;
    qsizetype chapter = 1;
    bool list = false;
};

// Any unknown argument starting with '-' throws, so "-" cannot name a file here. -o is needed
// unless --list is given, and --list accepts only .epub input.
ImportOptions parse(const QStringList& args) {
    ImportOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            options.output = TakeOptionValue(args, i);
        } else if (arg == QLatin1String("--chapter")) {
            bool ok = false;
            // A non-number or a value below 1 is refused, so chapter stays 1-based and positive.
            options.chapter = TakeOptionValue(args, i).toLongLong(&ok);
            if (!ok || options.chapter < 1)
                throw UserError(QStringLiteral("--chapter needs a number from 1"));
        } else if (arg == QLatin1String("--list")) {
            options.list = true;
        } else if (arg.startsWith(u'-')) {
            throw UserError(QStringLiteral("unknown option ") + arg);
        } else if (options.input.isEmpty()) {
            options.input = arg;
        } else {
            throw UserError(QStringLiteral("one file at a time"));
        }
    }
    if (options.input.isEmpty())
        throw UserError(QStringLiteral("FILE is required"));
    if (options.output.isEmpty() && !options.list)
        throw UserError(QStringLiteral("-o OUT.vbd is required"));
    if (options.list && !IsEpubFile(options.input))
        throw UserError(QStringLiteral("--list is for .epub books"));
    return options;
}

} // namespace

int RunImportCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    // Help anywhere wins, even next to arguments that would fail to parse, and exits 0.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << kImportUsage << Qt::flush;
        return 0;
    }
    ImportOptions options;
    try {
        options = parse(args);
    } catch (const UserError& e) {
        err << "vbd import: " << e.text() << "\n" << kImportUsage << Qt::flush;
        return 2;
    }
    // Only UserError is caught here; any other exception leaves the function.
    try {
        if (options.list) {
            const QStringList titles = EpubBook(options.input).chapterTitles();
            // Titles are numbered from 1, matching what --chapter expects.
            for (qsizetype i = 0; i < titles.size(); ++i)
                out << i + 1 << '\t' << titles[i] << '\n';
            out.flush();
            return 0;
        }
        // The source stays as it is: the document is a new file beside it.
        if (QFileInfo(options.output).absoluteFilePath() == QFileInfo(options.input).absoluteFilePath())
            throw UserError(QStringLiteral("the output would replace %1").arg(options.input));
        ReadingDocument document;
        // The 1-based chapter becomes 0-based for ImportText; every other document field keeps its
        // default.
        document.left = ImportText(options.input, options.chapter - 1);
        WriteDocumentFile(options.output, document);
        out << "wrote " << options.output << Qt::endl;
        return 0;
    } catch (const UserError& e) {
        err << "vbd import: " << e.text() << Qt::endl;
        return 1;
    }
}
