/*
 * Runs "vbd lookup": reads one word and the --dict and --json options, builds a WordLookup over
 * the word database, WordNet and a speller, and prints its result as an indented JSON object or as
 * two plain lines. Parse errors exit with 2 and reprint the usage. Errors raised while opening the
 * database or looking the word up exit with 1. --help anywhere prints the usage and exits 0 before
 * any parsing.
 */
#include "LookupCommand.h"

#include "OptionValue.h"
#include "core/UserError.h"
#include "core/words/SpellingSuggestions.h"
#include "core/words/WordLookup.h"
#include "core/words/WordNet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char kLookupUsage[] = R"(usage: vbd lookup WORD [--dict PATH] [--json]
Looks a word up as the reader's gloss popup does: its dictionary form, IPA and Chinese from the
word list, an English definition from WordNet where the list has no Chinese, whether it is a name,
and the nearest real words when no source knows it.
  --dict   the word database (default: dict.mdb in the current folder, else beside vbd)
  --json   {"word", "lemma", "ipa", "chinese", "english", "name", "suggestions"}
)";

struct Options {
    QString word;
    QString dictionary;
    bool json = false;
};

// Takes exactly one argument that is not an option. The word is stored as typed and trimmed only
// when it is checked and looked up, so an argument of spaces alone fails as missing, and a second
// word fails even when the first was only spaces.
Options parse(const QStringList& args) {
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--dict"))
            options.dictionary = TakeOptionValue(args, i);
        else if (arg == QLatin1String("--json"))
            options.json = true;
        else if (arg.startsWith(u'-'))
            throw UserError(QStringLiteral("unknown option ") + arg);
        else if (!options.word.isEmpty())
            throw UserError(QStringLiteral("one word at a time"));
        else
            options.word = arg;
    }
    if (options.word.trimmed().isEmpty())
        throw UserError(QStringLiteral("WORD is required"));
    return options;
}

} // namespace

int RunLookupCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    // This check runs before parse, so "lookup --bogus --help" still prints the usage and exits 0.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << kLookupUsage << Qt::flush;
        return 0;
    }
    Options options;
    try {
        options = parse(args);
    } catch (const UserError& e) {
        err << "vbd lookup: " << e.text() << "\n" << kLookupUsage << Qt::flush;
        return 2;
    }
    try {
        // Without --dict the database comes from WordGlossary::locate(). Only UserError is caught
        // below, and it ends with exit code 1.
        WordGlossary glossary(options.dictionary.isEmpty() ? WordGlossary::locate() : options.dictionary);
        const WordNet wordNet;
        const SpellingSuggestions speller;
        const WordLookupResult r = WordLookup(&glossary, &wordNet, &speller).lookUp(options.word.trimmed());
        if (options.json) {
            const QJsonObject object{
                {QStringLiteral("word"), r.word},
                {QStringLiteral("lemma"), r.lemma},
                {QStringLiteral("ipa"), r.ipa},
                {QStringLiteral("chinese"), ExplanationText(r.chinese)},
                {QStringLiteral("english"), r.english},
                {QStringLiteral("name"), r.name},
                {QStringLiteral("suggestions"), QJsonArray::fromStringList(r.suggestions)}};
            out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
        } else {
            // The plain form is the lemma, then two spaces and the IPA when there is one. A second
            // line holds the Chinese, or NoChineseText(r) when the Chinese is empty.
            out << r.lemma;
            if (!r.ipa.isEmpty())
                out << "  " << r.ipa;
            out << '\n';
            if (!r.chinese.isEmpty())
                out << ExplanationText(r.chinese) << '\n';
            else
                out << NoChineseText(r) << '\n';
        }
        out.flush();
        return 0;
    } catch (const UserError& e) {
        err << "vbd lookup: " << e.text() << Qt::endl;
        return 1;
    }
}
