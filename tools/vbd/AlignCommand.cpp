/*
 * Implements "vbd align". It reads a reading document from a file or standard input and aligns its
 * left and right texts into beads with ParallelAligner. Each bead is printed as a text line, or as
 * a JSON object. In JSON mode, one CharacterCounter per text turns UTF-16 spans into character
 * positions, and each counter only moves forward. After option parsing, any failure prints one
 * line on err and returns 1.
 */
#include "AlignCommand.h"

#include "OptionValue.h"

#include "core/UserError.h"
#include "core/align/ParallelAligner.h"
#include "core/documents/ReadingDocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kUsage = QStringLiteral(
    "usage: vbd align FILE.vbd [--json]\n"
    "Prints the sentences of the left text of FILE.vbd (\"-\": the document on standard input) beside\n"
    "their translations in the right text, one pair a line: English ||| 中文.\n"
    "  --json   a list of {\"left\", \"right\", \"left_range\", \"right_range\"}: the sentences as they\n"
    "           stand in the fields, and their [start, end) in characters of the field, a line break\n"
    "           counting as one.");

struct Options {
    QString input;
    bool json = false;
    bool help = false;
};

// Arguments may come in any order, and "-" counts as the file, meaning standard input. A second
// file or any other dash argument throws. --help anywhere lifts the need for a file.
Options parse(const QStringList& args) {
    Options options;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            options.help = true;
        else if (arg == QLatin1String("--json"))
            options.json = true;
        else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-"))
            throw UserError(QStringLiteral("unknown option ") + arg);
        else if (!options.input.isEmpty())
            throw UserError(QStringLiteral("one file at a time"));
        else
            options.input = arg;
    }
    if (!options.help && options.input.isEmpty())
        throw UserError(QStringLiteral("no document: give FILE.vbd"));
    return options;
}

// For "-", stdin is wrapped in a QFile and all its bytes are decoded at once; any other path is
// read as a document file.
ReadingDocument readDocument(const QString& path) {
    if (path != QLatin1String("-"))
        return ReadDocumentFile(path);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw UserError(QStringLiteral("cannot read standard input"));
    return DecodeDocument(in.readAll());
}

// Counts characters the way a reader does: a character outside the basic plane is one, not two UTF-16
// units. Positions must be asked for in rising order.
class CharacterCounter {
public:
    explicit CharacterCounter(const QString& text) : text_(text) {}
    // unit_ and count_ carry over between calls, so each call scans only past the last position.
    // For "a", a surrogate pair and "b" (units 0 to 3), at(4) counts a, the high surrogate and b,
    // skips the low surrogate, and returns 3.
    qsizetype at(qsizetype position) {
        for (; unit_ < position; ++unit_)
            if (!text_[unit_].isLowSurrogate() || unit_ == 0 || !text_[unit_ - 1].isHighSurrogate())
                ++count_;
        return count_;
    }

private:
    // A reference, so the counted string must outlive the counter.
    const QString& text_;
    qsizetype unit_ = 0;
    qsizetype count_ = 0;
};

QJsonArray range(CharacterCounter& counter, const TextSpan& span) {
    // start is taken before end so the counter moves forward within a bead; across beads, the loop
    // relies on beads coming in rising order.
    const qsizetype start = counter.at(span.start);
    return {start, counter.at(span.end())};
}

} // namespace

int RunAlignCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options options;
    if (const auto exit = ParseCommandOptions(args, parse, options, "align", kUsage, out, err, 1))
        return *exit;
    try {
        const ReadingDocument document = readDocument(options.input);
        const ParallelAlignment alignment = ParallelAligner::align(document.left, document.right);
        CharacterCounter left(document.left);
        CharacterCounter right(document.right);
        QJsonArray pairs;
        for (const AlignedBead& bead : alignment.beads) {
            // Cuts the sentences with the beads' UTF-16 start and length; only the JSON ranges are
            // converted to characters.
            const QString l = document.left.mid(bead.left.start, bead.left.length);
            const QString r = document.right.mid(bead.right.start, bead.right.length);
            if (options.json) {
                pairs.append(QJsonObject{{QStringLiteral("left"), l},
                                         {QStringLiteral("right"), r},
                                         {QStringLiteral("left_range"), range(left, bead.left)},
                                         {QStringLiteral("right_range"), range(right, bead.right)}});
            } else {
                // One pair a line: line breaks inside a sentence print as spaces.
                out << QString(l).replace(u'\n', u' ') << " ||| " << QString(r).replace(u'\n', u' ') << '\n';
            }
        }
        // The JSON is written once, after all beads, as one indented array.
        if (options.json)
            out << QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Indented));
        out.flush();
        return 0;
    } catch (const std::exception& error) {
        // A UserError's text is printed as it is; any other std::exception shows its what()
        // decoded as local 8-bit.
        const auto* user = dynamic_cast<const UserError*>(&error);
        err << "vbd align: " << (user ? user->text() : QString::fromLocal8Bit(error.what())) << Qt::endl;
        return 1;
    }
}
