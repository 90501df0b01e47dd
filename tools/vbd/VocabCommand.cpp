/*
 * Runs "vbd vocab": parses through ParseCommandOptions, where usage errors exit with 1. It reads
 * the left text of a document and builds its word list with ArticleVocabulary, which looks each
 * word up in the WordGlossary through a callback. Items are printed in the order ArticleVocabulary
 * returns them, as a JSON array or as tab-separated lines. WordNet definitions fill in for items
 * not marked known. A count of overlong letter runs goes to err as a warning, and the command
 * carries on.
 */
#include "VocabCommand.h"

#include "OptionValue.h"
#include "core/UserError.h"
#include "core/documents/ReadingDocument.h"
#include "core/words/ArticleVocabulary.h"
#include "core/words/WordGlossary.h"
#include "core/words/WordLookup.h"
#include "core/words/WordNet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kUsage = QStringLiteral(
    "usage: vbd vocab FILE.vbd [--dict PATH] [--json]\n"
    "Prints the word list of the left text of FILE.vbd: each word's dictionary form, its count,\n"
    "IPA and Chinese, and the forms that stand in the text; words the dictionary does not know\n"
    "come last.\n"
    "--dict   the word database (default: dict.mdb in the current folder, else beside vbd)\n"
    "--json   a list of {\"lemma\", \"forms\", \"count\", \"ipa\", \"chinese\", \"english\", \"name\"}\n"
    "         (english: WordNet's definition where the word list has no Chinese; name: a word\n"
    "         the text shows as a name)");

struct Options {
    QString input;
    QString dictionary;
    bool json = false;
    bool help = false;
};

// Accepts one positional input and --dict, --json and --help. Any other argument starting with a
// dash, "-" included, is an unknown option, so the document cannot come from standard input.
Options parse(const QStringList& args) {
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--dict")) {
            options.dictionary = TakeOptionValue(args, i);
        } else if (arg == QLatin1String("--json"))
            options.json = true;
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            options.help = true;
        else if (arg.startsWith(QLatin1Char('-')))
            throw UserError(QStringLiteral("unknown option ") + arg);
        else if (!options.input.isEmpty())
            throw UserError(QStringLiteral("one input at a time"));
        else
            options.input = arg;
    }
    if (!options.help && options.input.isEmpty())
        throw UserError(QStringLiteral("no input: give FILE.vbd"));
    return options;
}

// Where the word list has no Chinese, WordNet's definition of the first form it knows.
QString englishDefinition(const WordNet& wordNet, const VocabularyItem& item) {
    if (item.known)
        return {};
    for (const QString& surface : item.forms)
        if (const auto found = FindEnglishDefinition(wordNet, surface))
            return found->second.text();
    return {};
}

} // namespace

int RunVocabCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options options;
    if (const auto exit = ParseCommandOptions(args, parse, options, "vocab", kUsage, out, err, 1))
        return *exit;
    try {
        const ReadingDocument document = ReadDocumentFile(options.input);
        WordGlossary glossary(options.dictionary.isEmpty() ? WordGlossary::locate() : options.dictionary);
        const ArticleVocabularyResult result =
            ArticleVocabulary(document.left, [&](const QString& word) { return glossary.lookUp(word); });
        if (result.tooLong > 0)
            err << "vbd vocab: left out " << result.tooLong << " run(s) of letters too long to be a word"
                << Qt::endl;
        if (options.json) {
            QJsonArray list;
            const WordNet wordNet;
            for (const VocabularyItem& item : result.items)
                list.append(QJsonObject{
                    {QStringLiteral("lemma"), item.lemma},
                    {QStringLiteral("forms"), QJsonArray::fromStringList(item.forms)},
                    {QStringLiteral("count"), item.count},
                    {QStringLiteral("ipa"), item.ipa},
                    {QStringLiteral("chinese"), item.chinese},
                    {QStringLiteral("english"), item.name ? QString() : englishDefinition(wordNet, item)},
                    {QStringLiteral("name"), item.name}});
            out << QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
        } else {
            const WordNet wordNet;
            for (const VocabularyItem& item : result.items) {
                QString chinese = item.chinese;
                // The plain form puts a fixed label in the Chinese column for names. A WordNet
                // definition is used only where the Chinese is empty.
                if (item.name)
                    chinese = QStringLiteral("人名或地名");
                else if (chinese.isEmpty())
                    chinese = englishDefinition(wordNet, item);
                // Line breaks in the Chinese become " / ", so each item stays on one line of five
                // tab-separated columns: lemma, count, IPA, Chinese, and the forms joined by
                // spaces.
                out << item.lemma << '\t' << item.count << '\t' << item.ipa << '\t'
                    << chinese.replace(QLatin1Char('\n'), QLatin1String(" / ")) << '\t'
                    << item.forms.join(QLatin1Char(' ')) << '\n';
            }
        }
        out.flush();
        return 0;
    } catch (const UserError& error) {
        err << "vbd vocab: " << error.text() << Qt::endl;
        return 1;
    }
}
