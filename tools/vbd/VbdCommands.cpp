/*
 * Implements the decode and encode commands. decode reads one reading document, from a file or
 * from standard input, and prints its five fields as labelled blocks or as one JSON object. encode
 * fills a ReadingDocument from text files and the audio options and writes it with
 * WriteDocumentFile. Both parse first and report usage errors with exit code 2 and the usage. They
 * then catch UserError from reading and writing and exit with 1. readBytes and readTextFile are
 * the shared input path, where "-" stands for standard input.
 */
#include "VbdCommands.h"

#include "OptionValue.h"
#include "TextWithoutNul.h"
#include "core/UserError.h"
#include "core/documents/ReadingDocument.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>

namespace {

const char kDecodeUsage[] = R"(usage: vbd decode FILE.vbd [--json]
Prints the five fields of a reading document ("-": the document on standard input).
  --json   one JSON object with the keys left, right, notes, audio_url, audio_file
)";

const char kEncodeUsage[] = R"(usage: vbd encode [--left FILE] [--right FILE] [--notes FILE]
                  [--audio-url URL] [--audio-file PATH] -o OUT.vbd
Builds a reading document from UTF-8 text files. "-" as FILE, or no text option at all,
reads the text from standard input.
)";

const QString kStandardInput = QStringLiteral("-");

bool isHelp(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// A failure to open and a read error after readAll are both reported, each naming the path or
// "standard input".
QByteArray readBytes(const QString& path) {
    QFile file(path);
    const bool opened =
        path == kStandardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    const QString name = path == kStandardInput ? QStringLiteral("standard input") : path;
    if (!opened)
        throw UserError(QStringLiteral("cannot read %1: %2").arg(name, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw UserError(QStringLiteral("cannot read %1: %2").arg(name, file.errorString()));
    return bytes;
}

// Strict UTF-8: a file in another encoding is refused rather than stored with its
// characters replaced. Stateless, so a sequence cut off at the end counts as an error too;
// the decoder drops a leading byte order mark.
QString readTextFile(const QString& path) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(readBytes(path));
    const QString name = path == kStandardInput ? QStringLiteral("standard input") : path;
    if (utf8.hasError())
        throw UserError(QStringLiteral("%1 is not UTF-8 text").arg(name));
    RefuseNul(text, name);
    return text;
}

struct EncodeOptions {
    QString left, right, notes; // paths of the text files; empty: not given
    ReadingDocument document;   // the audio fields, taken as given
    QString output;
};

// Every argument must be an option followed by its value, so a bare path fails as an unknown
// option. Repeating an option keeps the last value. With no text option at all, left reads
// standard input.
EncodeOptions parseEncode(const QStringList& args) {
    EncodeOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString* target = nullptr;
        if (arg == QLatin1String("--left"))
            target = &options.left;
        else if (arg == QLatin1String("--right"))
            target = &options.right;
        else if (arg == QLatin1String("--notes"))
            target = &options.notes;
        else if (arg == QLatin1String("--audio-url"))
            target = &options.document.audioUrl;
        else if (arg == QLatin1String("--audio-file"))
            target = &options.document.audioFile;
        else if (arg == QLatin1String("-o") || arg == QLatin1String("--output"))
            target = &options.output;
        else
            throw UserError(QStringLiteral("unknown option ") + arg);
        *target = TakeOptionValue(args, i);
    }
    if (options.output.isEmpty())
        throw UserError(QStringLiteral("-o OUT.vbd is required"));
    if (options.left.isEmpty() && options.right.isEmpty() && options.notes.isEmpty())
        options.left = kStandardInput;
    // Standard input ends after its first reader; a second field would silently be empty.
    if ((options.left == kStandardInput) + (options.right == kStandardInput) +
            (options.notes == kStandardInput) >
        1)
        throw UserError(QStringLiteral("standard input can fill only one field"));
    return options;
}

} // namespace

// Arguments are read in order, so --help after an unknown option or a second file comes too late:
// "decode -x --help" exits 2. With no file at all, the usage alone goes to err with exit code 2.
int RunDecodeCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString path;
    bool json = false;
    for (const QString& arg : args) {
        if (isHelp(arg)) {
            out << kDecodeUsage << Qt::flush;
            return 0;
        }
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg != kStandardInput) {
            err << "vbd decode: unknown option " << arg << "\n" << kDecodeUsage << Qt::flush;
            return 2;
        } else if (path.isEmpty()) {
            path = arg;
        } else {
            err << "vbd decode: one file at a time\n" << kDecodeUsage << Qt::flush;
            return 2;
        }
    }
    if (path.isEmpty()) {
        err << kDecodeUsage << Qt::flush;
        return 2;
    }
    try {
        // "-" is decoded from the bytes of standard input; any other path goes through
        // ReadDocumentFile.
        const ReadingDocument d =
            path == kStandardInput ? DecodeDocument(readBytes(path)) : ReadDocumentFile(path);
        if (json) {
            const QJsonObject object{{QStringLiteral("left"), d.left},
                                     {QStringLiteral("right"), d.right},
                                     {QStringLiteral("notes"), d.notes},
                                     {QStringLiteral("audio_url"), d.audioUrl},
                                     {QStringLiteral("audio_file"), d.audioFile}};
            out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
        } else {
            // The plain form prints each field under a "== name ==" line, in the same order as the
            // JSON keys, followed by a line break.
            const std::pair<const char*, const QString*> fields[] = {{"left", &d.left},
                                                                     {"right", &d.right},
                                                                     {"notes", &d.notes},
                                                                     {"audio_url", &d.audioUrl},
                                                                     {"audio_file", &d.audioFile}};
            for (const auto& [name, text] : fields)
                out << "== " << name << " ==\n" << *text << "\n";
        }
        out.flush();
        return 0;
    } catch (const UserError& e) {
        err << "vbd decode: " << e.text() << Qt::endl;
        return 1;
    }
}

int RunEncodeCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    // Unlike decode, encode looks for --help before parsing, so it wins over any other error in
    // the arguments.
    if (std::any_of(args.begin(), args.end(), isHelp)) {
        out << kEncodeUsage << Qt::flush;
        return 0;
    }
    EncodeOptions options;
    try {
        options = parseEncode(args);
    } catch (const UserError& e) {
        err << "vbd encode: " << e.text() << "\n" << kEncodeUsage << Qt::flush;
        return 2;
    }
    try {
        ReadingDocument& d = options.document;
        const std::pair<const QString*, QString*> texts[] = {
            {&options.left, &d.left}, {&options.right, &d.right}, {&options.notes, &d.notes}};
        // A field whose option was not given keeps its default value in the document.
        for (const auto& [path, text] : texts) {
            if (path->isEmpty())
                continue;
            *text = readTextFile(*path);
            // Files from editors end with a line break that is not part of the text.
            text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
            if (text->endsWith(QLatin1Char('\n')))
                text->chop(1);
        }
        // Errors from reading or writing that are raised as UserError end with exit code 1.
        WriteDocumentFile(options.output, d);
        out << "wrote " << options.output << Qt::endl;
        return 0;
    } catch (const UserError& e) {
        err << "vbd encode: " << e.text() << Qt::endl;
        return 1;
    }
}
