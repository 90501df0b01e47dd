/*
 * Implements "vbd assess". It takes one sentence, from --text or as the Nth sentence of a
 * document's left text, reads the recorded take, and asks practice::HintTake for hints on each
 * word. A mistake table from --rules can be passed along. Hints print as tab-separated lines, or
 * as one compact JSON object whose positions are converted from UTF-16 offsets to code points. A
 * message from HintTake goes to err without stopping the output; errors after parsing print one
 * line and return 1.
 */
#include "AssessCommand.h"

#include "OptionValue.h"
#include "core/UserError.h"
#include "core/align/SentenceSplitter.h"
#include "core/documents/ReadingDocument.h"
#include "core/practice/RecordingAlignment.h"
#include "core/practice/TakeHints.h"
#include "core/recognition/PronunciationRules.h"
#include "core/text/AnsiCodec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kUsage = QStringLiteral(
    "usage: vbd assess (--text \"SENTENCE\" | FILE.vbd --sentence N) --audio TAKE [--json] [--rules FILE]\n"
    "Hints on which words of a take of one sentence may have been said wrong: each word is decoded\n"
    "against its dictionary pronunciations and the typical mistakes of Chinese learners (th said as\n"
    "s, v as w, r as l, a short vowel as a long one, a dropped final consonant). Hints, not a score.\n"
    "--sentence N picks the Nth sentence (from 1) of the left text of FILE.vbd.\n"
    "--json prints {\"words\":[...]}, each {\"text\",\"start\",\"length\",\"begin_ms\",\"end_ms\",\"ok\",\n"
    "\"heard\",\"tip\"}: positions count Unicode characters of the sentence, times are ms from the start\n"
    "of the take, ok is false for a word that may be wrong, heard gives the phones that fitted best in\n"
    "IPA and tip what to change. Without it, a line per word.\n"
    "--rules FILE reads the mistakes from a table instead (lines "
    "KIND<TAB>FROM<TAB>TO<TAB>[WEIGHT<TAB>]HINT).");

struct Options {
    QString text;
    QString document;
    int sentence = 0;
    QString audio;
    QString rules;
    bool json = false;
    bool help = false;
};

// Flags with a value read it through TakeOptionValue; every other argument is passed to
// TakeHelpOrDocument.
Options parse(const QStringList& args) {
    Options options;
    bool haveText = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--text")) {
            options.text = TakeOptionValue(args, i);
            haveText = true;
        } else if (arg == QLatin1String("--sentence")) {
            bool number = false;
            // A non-number fails toInt, and values below 1 are refused, so 0 still means "not
            // given" for the check below.
            options.sentence = TakeOptionValue(args, i).toInt(&number);
            if (!number || options.sentence < 1)
                throw UserError(QStringLiteral("--sentence needs a number from 1"));
        } else if (arg == QLatin1String("--audio")) {
            options.audio = TakeOptionValue(args, i);
        } else if (arg == QLatin1String("--rules")) {
            options.rules = TakeOptionValue(args, i);
        } else if (arg == QLatin1String("--json")) {
            options.json = true;
        } else {
            TakeHelpOrDocument(arg, options.help, options.document);
        }
    }
    // Returns before the checks, so help needs no sentence or take.
    if (options.help)
        return options;
    // Equal sides mean both sources or neither. --text alone is true vs false and passes, both
    // give true == true, and neither gives false == false. --sentence next to --text is never
    // checked and has no effect.
    if (haveText == !options.document.isEmpty())
        throw UserError(QStringLiteral("give either --text \"SENTENCE\" or FILE.vbd --sentence N"));
    if (!options.document.isEmpty() && options.sentence == 0)
        throw UserError(QStringLiteral("give the sentence of the document: --sentence N"));
    if (options.audio.isEmpty())
        throw UserError(QStringLiteral("no take: give --audio TAKE"));
    return options;
}

// Counts code points, one for a surrogate pair: a pair followed by "a" gives 2.
qsizetype CodePoints(QStringView text) {
    return qsizetype(text.toUcs4().size());
}

} // namespace

int RunAssessCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options options;
    if (const auto exit = ParseCommandOptions(args, parse, options, "assess", kUsage, out, err, 2))
        return *exit;
    try {
        QString sentence = options.text;
        if (!options.document.isEmpty()) {
            // The left text goes through ansi::fromCrLf before splitting, and the sentence is cut
            // from that same string, so the spans index the text they came from.
            const QString text = ansi::fromCrLf(ReadDocumentFile(options.document).left);
            const QList<TextSpan> sentences = SplitEnglishSentences(text);
            // N counts from 1: with 3 sentences, N = 4 throws and N = 3 takes sentences[2].
            if (options.sentence > sentences.size())
                throw UserError(QStringLiteral("%1 has %2 sentences, not %3")
                                    .arg(options.document)
                                    .arg(sentences.size())
                                    .arg(options.sentence));
            const TextSpan span = sentences[options.sentence - 1];
            sentence = text.mid(span.start, span.length);
        }
        // Stays empty when --rules is not given, so HintTake gets no table.
        std::optional<QList<recognition::PronunciationRule>> rules;
        if (!options.rules.isEmpty()) {
            QFile file(options.rules);
            if (!file.open(QIODevice::ReadOnly))
                throw UserError(QStringLiteral("cannot read %1: %2").arg(options.rules, file.errorString()));
            rules = recognition::ParsePronunciationRules(QString::fromUtf8(file.readAll()));
        }
        const practice::TakeHints hints =
            practice::HintTake(sentence, 0, sentence.size(), practice::ReadRecording(options.audio), rules);
        if (!hints.message.isEmpty())
            err << "vbd assess: " << hints.message << Qt::endl;
        if (options.json) {
            QJsonArray words;
            for (const recognition::WordHint& w : hints.words) {
                // start counts the code points before the word and length those inside it, so both
                // are in characters rather than UTF-16 units.
                const qsizetype start = CodePoints(QStringView(sentence).left(w.start));
                words.append(QJsonObject{{QLatin1String("text"), sentence.mid(w.start, w.length)},
                                         {QLatin1String("start"), qint64(start)},
                                         {QLatin1String("length"),
                                          qint64(CodePoints(QStringView(sentence).mid(w.start, w.length)))},
                                         {QLatin1String("begin_ms"), w.beginMs},
                                         {QLatin1String("end_ms"), w.endMs},
                                         {QLatin1String("ok"), w.ok},
                                         {QLatin1String("heard"), w.heard},
                                         {QLatin1String("tip"), w.tip}});
            }
            // Compact output keeps the whole result on one line.
            out << QJsonDocument(QJsonObject{{QLatin1String("words"), words}}).toJson(QJsonDocument::Compact)
                << '\n';
        } else {
            // One line per word: its text, the verdict, the phones heard and the tip, separated by
            // tabs.
            for (const recognition::WordHint& w : hints.words)
                out << sentence.mid(w.start, w.length) << '\t'
                    << (w.ok ? QStringLiteral("好") : QStringLiteral("可能读错")) << '\t' << w.heard << '\t'
                    << w.tip << '\n';
        }
        out.flush();
        return 0;
    } catch (const std::exception& error) {
        // Same reporting as align: a UserError's own text, otherwise what() decoded as local
        // 8-bit.
        const auto* user = dynamic_cast<const UserError*>(&error);
        err << "vbd assess: " << (user ? user->text() : QString::fromLocal8Bit(error.what())) << Qt::endl;
        return 1;
    }
}
