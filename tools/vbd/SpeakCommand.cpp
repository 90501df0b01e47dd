/*
 * Runs "vbd speak": parses the options, then prints the usage, lists the voices of a FileVoice, or
 * speaks. To speak, it reads text from a reading document's left field or from standard input and
 * sets voice, rate and volume. It then hands the text, the absolute output path and the subtitle
 * and timeline file names to ExportTimedSpeech. Every failure, usage error or not, ends with exit
 * code 1. The usage is reprinted for exceptions that are not a UserError and for the missing -o
 * message.
 */
#include "SpeakCommand.h"

#include "OptionValue.h"
#include "TextWithoutNul.h"
#include "core/UserError.h"
#include "core/documents/ReadingDocument.h"
#include "core/speech/FileVoice.h"
#include "core/text/AnsiCodec.h"
#include "core/timeline/TimedSpeechExport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace {

const QString kUsage = QStringLiteral(
    "usage: vbd speak [FILE.vbd | -] -o OUT.wav [--voice NAME] [--rate -10..10] [--volume 0..100]\n"
    "                 [--srt FILE] [--vtt FILE] [--lrc FILE] [--timeline FILE]\n"
    "       vbd speak --list-voices\n"
    "Speaks the left text of FILE.vbd (or text on standard input) into a wave file:\n"
    "PCM, 32000 samples per second, 8 bits, mono.\n"
    "--voice takes a number or a name from --list-voices, or a language code such as en-gb.\n"
    "--srt and --vtt write subtitles with a cue per sentence, --lrc lyrics with a time before\n"
    "each word, --timeline JSON: {\"words\": [...], \"sentences\": [...]}, each entry\n"
    "{\"text\", \"start\", \"length\", \"begin_ms\", \"end_ms\"}, start and length in characters\n"
    "of the input text.");

// input stays empty when no argument is given, which reads standard input just as "-" does. rate
// and volume are 0 and 100 when their options are absent.
struct Options {
    QString input; // empty or "-": standard input
    QString output;
    QString voice;
    TimedFiles timed;
    int rate = 0;
    int volume = 100;
    bool listVoices = false;
    bool help = false;
};

// Both bounds are inclusive. A value that toInt cannot read whole, such as "3.5" or "fast", fails
// the same way as one out of range, and the message quotes it as typed.
int parseNumber(const QString& option, const QString& value, int low, int high) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < low || number > high)
        throw UserError(QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\"")
                            .arg(option)
                            .arg(low)
                            .arg(high)
                            .arg(value));
    return number;
}

// inputSeen, not an empty input, marks the positional argument as taken. So an empty argument,
// which leaves input empty and means standard input, still blocks a second one. A bare "-" counts
// as input, not as an option. An output file is required only when the command will speak.
Options parse(const QStringList& args) {
    Options options;
    bool inputSeen = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const auto value = [&] { return TakeOptionValue(args, i); };
        if (arg == QLatin1String("-o") || arg == QLatin1String("--output"))
            options.output = value();
        else if (arg == QLatin1String("--srt"))
            options.timed.srt = value();
        else if (arg == QLatin1String("--vtt"))
            options.timed.vtt = value();
        else if (arg == QLatin1String("--lrc"))
            options.timed.lrc = value();
        else if (arg == QLatin1String("--timeline"))
            options.timed.json = value();
        else if (arg == QLatin1String("--voice"))
            options.voice = value();
        else if (arg == QLatin1String("--rate"))
            options.rate = parseNumber(arg, value(), SpeechEngine::kMinRate, SpeechEngine::kMaxRate);
        else if (arg == QLatin1String("--volume"))
            options.volume = parseNumber(arg, value(), SpeechEngine::kMinVolume, SpeechEngine::kMaxVolume);
        else if (arg == QLatin1String("--list-voices"))
            options.listVoices = true;
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            options.help = true;
        else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-"))
            throw UserError(QStringLiteral("unknown option ") + arg);
        else if (inputSeen)
            throw UserError(QStringLiteral("one input at a time"));
        else {
            options.input = arg;
            inputSeen = true;
        }
    }
    if (!options.help && !options.listVoices && options.output.isEmpty())
        throw UserError(QStringLiteral("no output file: give -o OUT.wav"));
    return options;
}

// Text on standard input: UTF-8, or the reader's code page when it is not valid UTF-8.
QString readStandardInput() {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw UserError(QStringLiteral("cannot read standard input"));
    const QByteArray bytes = in.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sends the whole input through ansi::decode; the two decodings are never
    // mixed. The NUL check runs on the decoded text, so its line and column count characters.
    const QString decoded = utf8.hasError() ? ansi::decode(bytes) : text;
    RefuseNul(decoded, QStringLiteral("standard input"));
    return decoded;
}

// Tries three matches in order and returns the first hit: a whole number taken as an index, then
// the display name or the name, then the language code, the last two ignoring case. With three
// voices, "1" picks index 1. "7" is out of range, so it goes on to the name and language
// comparisons and then fails.
int findVoice(const QList<VoiceEntry>& voices, const QString& wanted) {
    bool isNumber = false;
    const int index = wanted.toInt(&isNumber);
    if (isNumber && index >= 0 && index < voices.size())
        return index;
    for (qsizetype i = 0; i < voices.size(); ++i)
        if (displayName(voices.at(i)).compare(wanted, Qt::CaseInsensitive) == 0 ||
            voices.at(i).name.compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    for (qsizetype i = 0; i < voices.size(); ++i)
        if (voices.at(i).language.compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    throw UserError(QStringLiteral("no voice \"%1\" (see --list-voices)").arg(wanted));
}

} // namespace

int RunSpeakCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    try {
        // parse runs before --help is looked at, so a bad option or value beside --help still ends
        // as an error.
        const Options options = parse(args);
        if (options.help) {
            out << kUsage << Qt::endl;
            return 0;
        }
        FileVoice voice;
        const QList<VoiceEntry> voices = voice.voiceEntries();
        if (options.listVoices) {
            for (qsizetype i = 0; i < voices.size(); ++i)
                out << i << '\t' << voices.at(i).language << '\t' << displayName(voices.at(i)) << '\n';
            out.flush();
            return 0;
        }
        const QString text = options.input.isEmpty() || options.input == QLatin1String("-")
                                 ? readStandardInput()
                                 : ReadDocumentFile(options.input).left;
        // With no voices, --voice is never checked. Without --voice, the first entry is used.
        if (!voices.isEmpty())
            voice.setVoice(options.voice.isEmpty() ? 0 : findVoice(voices, options.voice));
        voice.setRate(options.rate);
        voice.setVolume(options.volume);
        // The path is made absolute before export, so the "wrote" line names the file in full.
        const QString path = QFileInfo(options.output).absoluteFilePath();
        ExportTimedSpeech(voice, text, path, options.timed);
        out << "wrote " << path << Qt::endl;
        return 0;
    } catch (const std::exception& error) {
        const auto* user = dynamic_cast<const UserError*>(&error);
        err << "vbd speak: " << (user ? user->text() : QString::fromLocal8Bit(error.what())) << Qt::endl;
        if (!user || user->text().contains(QLatin1String("-o OUT.wav")))
            err << kUsage << Qt::endl;
        return 1;
    }
}
