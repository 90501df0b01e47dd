// vbd: reading documents from the command line.
#include "VbdCommands.h"

#include "AlignCommand.h"
#include "AssessCommand.h"
#include "ImportCommand.h"
#include "LookupCommand.h"
#include "SpeakCommand.h"
#include "TimelineCommand.h"
#include "VocabCommand.h"

#include "VerbaloomBuild.h"

#include <QCoreApplication>
#ifdef VBD_MEDIA_DECODER
#include "platform/audio/MediaDecoder.h"
#endif

#include <cstdio>

namespace {

// Usage text: --help prints it to standard output with exit code 0, while a missing or unknown
// command prints it to standard error with exit code 2.
const char kUsage[] = R"(usage: vbd COMMAND [options]

Commands:
  decode FILE.vbd [--json]     print the five fields of a reading document ("-": standard input)
                               (--json: an object with left, right, notes, audio_url, audio_file)
  encode [--left FILE] [--right FILE] [--notes FILE]
         [--audio-url URL] [--audio-file PATH] -o OUT.vbd
                               build a reading document from UTF-8 text files
                               ("-" or no text option: the left text from standard input)
  import FILE [--chapter N] -o OUT.vbd
                               a reading document from a .txt, .html, .epub, .srt, .vtt or .lrc
                               file (vbd import --help)
  lookup WORD [--dict PATH] [--json]
                               one word: IPA and Chinese, an English definition, spelling suggestions
  speak FILE.vbd -o OUT.wav    speak the left text into a wave file (vbd speak --help)
  align FILE.vbd [--json]      the sentences of the left text beside their translations
  vocab FILE.vbd [--dict PATH] [--json]
                               the word list of the left text with IPA and Chinese
  timeline FILE.vbd --audio RECORDING [--json]
                               where each sentence sounds in a recording (vbd timeline --help)
  assess (--text "SENTENCE" | FILE.vbd --sentence N) --audio TAKE [--json]
                               which words of a take may have been said wrong (vbd assess --help)
  --help                       this text (COMMAND --help: the options of one command)
  --version                    the version
)";

} // namespace

// Handles the global flags only when they come first, then removes the command word and hands the
// remaining arguments to that command's function, whose return value becomes the process exit
// code.
int main(int argc, char** argv) {
    // The application object must exist before app.arguments() is read below.
    QCoreApplication app(argc, argv);
#ifdef VBD_MEDIA_DECODER
    // Only builds that define VBD_MEDIA_DECODER install the media decoder, and they do it before
    // any command runs.
    audio::InstallMediaDecoder();
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program path, so "vbd vocab a.vbd --json" gives ["vocab", "a.vbd",
    // "--json"].
    QStringList args = app.arguments().mid(1);
    // With no arguments at all, the exit code is the same as for an unknown command.
    if (args.isEmpty()) {
        err << kUsage;
        return 2;
    }
    // Only the first position is checked, so in "vbd vocab --help" the --help goes to the vocab
    // command instead.
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        out << kUsage;
        return 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "vbd " << build::kVersion << "\n";
        return 0;
    }
    // takeFirst removes the command word, so each command function sees only its own options, for
    // example ["a.vbd", "--json"].
    const QString command = args.takeFirst();
    if (command == QLatin1String("decode"))
        return RunDecodeCommand(args, out, err);
    if (command == QLatin1String("encode"))
        return RunEncodeCommand(args, out, err);
    if (command == QLatin1String("align"))
        return RunAlignCommand(args, out, err);
    if (command == QLatin1String("import"))
        return RunImportCommand(args, out, err);
    if (command == QLatin1String("lookup"))
        return RunLookupCommand(args, out, err);
    if (command == QLatin1String("speak"))
        return RunSpeakCommand(args, out, err);
    if (command == QLatin1String("vocab"))
        return RunVocabCommand(args, out, err);
    if (command == QLatin1String("assess"))
        return RunAssessCommand(args, out, err);
    if (command == QLatin1String("timeline"))
        return RunTimelineCommand(args, out, err);
    // Matching is exact and case-sensitive, so "Vocab" or "VOCAB" ends here.
    err << "vbd: unknown command " << command << "\n" << kUsage;
    return 2;
}
