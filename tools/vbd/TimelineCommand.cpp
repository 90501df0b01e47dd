#include "TimelineCommand.h"

#include "OptionValue.h"
#include "core/UserError.h"
#include "core/documents/ReadingDocument.h"
#include "core/practice/RecordingAlignment.h"
#include "core/text/AnsiCodec.h"

#include <QFile>

namespace {

const QString kUsage = QStringLiteral(
    "usage: vbd timeline FILE.vbd --audio RECORDING.wav [--json]\n"
    "Finds where each sentence of the left text of FILE.vbd begins and ends in a recording of it,\n"
    "by aligning the recording with a synthetic reading. Positions count characters of the left\n"
    "text with line breaks as one character; times are ms from the start of the recording.\n"
    "--json prints {\"words\":[...],\"sentences\":[...]}, each entry\n"
    "{\"text\",\"start\",\"length\",\"begin_ms\",\"end_ms\"}; words are not timed yet.\n"
    "Alignments are kept in the user's cache folder, so a recording is aligned once.");

struct Options {
    QString document;
    QString audio;
    bool json = false;
    bool help = false;
};

Options parse(const QStringList& args) {
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--audio")) {
            options.audio = TakeOptionValue(args, i);
        } else if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            throw UserError(QStringLiteral("unknown option ") + arg);
        } else if (!options.document.isEmpty()) {
            throw UserError(QStringLiteral("one document at a time"));
        } else {
            options.document = arg;
        }
    }
    if (!options.help && options.document.isEmpty())
        throw UserError(QStringLiteral("no document: give FILE.vbd"));
    if (!options.help && options.audio.isEmpty())
        throw UserError(QStringLiteral("no recording: give --audio RECORDING.wav"));
    return options;
}

} // namespace

int RunTimelineCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options options;
    try {
        options = parse(args);
    } catch (const UserError& error) {
        err << "vbd timeline: " << error.text() << '\n' << kUsage << Qt::endl;
        return 1;
    }
    if (options.help) {
        out << kUsage << Qt::endl;
        return 0;
    }
    try {
        const QString text = ansi::fromCrLf(ReadDocumentFile(options.document).left);
        QFile audio(options.audio);
        if (!audio.open(QIODevice::ReadOnly))
            throw UserError(QStringLiteral("cannot read %1: %2").arg(options.audio, audio.errorString()));
        const practice::RecordingTimeline timeline =
            practice::CachedRecordingTimeline(text, audio.readAll(), practice::AlignmentCacheFolder());
        if (options.json) {
            out << QString::fromUtf8(practice::TimelineJson(text, timeline));
        } else {
            for (const practice::TimedSpan& s : timeline.sentences)
                out << qRound64(s.beginMs) << '\t' << qRound64(s.endMs) << '\t'
                    << text.mid(s.span.start, s.span.length).simplified() << '\n';
        }
        out.flush();
        return 0;
    } catch (const std::exception& error) {
        const auto* user = dynamic_cast<const UserError*>(&error);
        err << "vbd timeline: " << (user ? user->text() : QString::fromLocal8Bit(error.what())) << Qt::endl;
        return 1;
    }
}
