/*
 * Runs "vbd timeline": parses options through ParseCommandOptions, where usage errors exit with 1.
 * It reads the left text of a document with CR LF turned into single line breaks and checks that
 * the recording opens. It then asks practice::CachedRecordingTimeline for sentence and word
 * timings, passing a progress callback only with --progress. The timings go first to any --srt,
 * --vtt and --lrc files, then to standard output as JSON or as one line per sentence. An empty
 * result or any exception ends with exit code 1.
 */
#include "TimelineCommand.h"

#include "OptionValue.h"
#include "core/UserError.h"
#include "core/documents/ReadingDocument.h"
#include "core/practice/RecordingAlignment.h"
#include "core/text/AnsiCodec.h"
#include "core/timeline/TimedExport.h"

#include <QFile>

#include <unistd.h>

namespace {

const QString kUsage = QStringLiteral(
    "usage: vbd timeline FILE.vbd --audio RECORDING.wav [--json] [--srt FILE] [--vtt FILE] [--lrc FILE]\n"
    "                    [--progress]\n"
    "Finds where each sentence and word of the left text of FILE.vbd begins and ends in a recording\n"
    "of it: the sentences by aligning the recording with a synthetic reading, the words by forced\n"
    "alignment with a speech recogniser. Positions count characters of the left text with line\n"
    "breaks as one character; times are ms from the start of the recording.\n"
    "--json prints {\"words\":[...],\"sentences\":[...]}, each entry\n"
    "{\"text\",\"start\",\"length\",\"begin_ms\",\"end_ms\"}; without it, a line per sentence.\n"
    "--srt and --vtt write subtitles with a cue per sentence, --lrc lyrics with a time before each word.\n"
    "--progress shows how far the alignment has come on standard error.\n"
    "Alignments are kept in the user's cache folder, so a recording is aligned once.");

struct Options {
    QString document;
    QString audio;
    TimedFiles timed;
    bool json = false;
    bool progress = false;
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
        } else if (arg == QLatin1String("--srt")) {
            options.timed.srt = TakeOptionValue(args, i);
        } else if (arg == QLatin1String("--vtt")) {
            options.timed.vtt = TakeOptionValue(args, i);
        } else if (arg == QLatin1String("--lrc")) {
            options.timed.lrc = TakeOptionValue(args, i);
        } else if (arg == QLatin1String("--progress")) {
            options.progress = true;
        } else {
            TakeHelpOrDocument(arg, options.help, options.document);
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
    if (const auto exit = ParseCommandOptions(args, parse, options, "timeline", kUsage, out, err, 1))
        return *exit;
    try {
        // fromCrLf makes timeline positions count each line break as one character. The output
        // later slices this same text with mid.
        const QString text = ansi::fromCrLf(ReadDocumentFile(options.document).left);
        QFile audio(options.audio);
        // The file is opened only to report an unreadable recording early, with its own error
        // text, and is closed again before alignment.
        if (!audio.open(QIODevice::ReadOnly))
            throw UserError(QStringLiteral("cannot read %1: %2").arg(options.audio, audio.errorString()));
        audio.close();
        // On a terminal the line is rewritten in place; into a file, a line per step.
        const bool terminal = isatty(STDERR_FILENO);
        // shown starts at -10 so that, when writing to a file, the first report (even 0 %) passes
        // percent >= shown + 10. Into a file, a line is printed whenever the percent is at least
        // 10 above the last one shown, plus 100 % if not yet shown. On a terminal, every change is
        // printed. For shares 0.05, 0.12, 0.25 and 1.0 into a file, 5, 25 and 100 are printed; 12
        // is skipped because it is only 7 above 5.
        int shown = -10;
        const auto progress = [&](double share) {
            const int percent = int(share * 100);
            if (terminal ? percent != shown : percent >= shown + 10 || (percent == 100 && shown < 100)) {
                shown = percent;
                err << "aligning " << percent << " %" << (terminal ? '\r' : '\n');
                err.flush();
            }
            return true;
        };
        const std::optional<SpeechTimeline> timeline = practice::CachedRecordingTimeline(
            text, options.audio, practice::AlignmentCacheFolder(),
            options.progress ? practice::AlignmentProgress(progress) : practice::AlignmentProgress());
        // On a terminal the last progress line ended with a carriage return, so a line break is
        // needed before anything else is written.
        if (options.progress && terminal)
            err << Qt::endl;
        // An empty result returns 1 without a message of its own.
        if (!timeline)
            return 1;
        WriteTimedFiles(*timeline, text, options.timed);
        if (options.json) {
            out << QString::fromUtf8(ToTimelineJson(*timeline, text)) << '\n';
        } else {
            // simplified() folds a sentence's line breaks and runs of spaces into single spaces,
            // keeping one output line per sentence.
            for (const TimedSpan& s : timeline->sentences)
                out << s.beginMs << '\t' << s.endMs << '\t' << text.mid(s.start, s.length).simplified()
                    << '\n';
        }
        out.flush();
        return 0;
    } catch (const std::exception& error) {
        const auto* user = dynamic_cast<const UserError*>(&error);
        err << "vbd timeline: " << (user ? user->text() : QString::fromLocal8Bit(error.what())) << Qt::endl;
        return 1;
    }
}
