/*
 * Wraps Hunspell's C interface around two spellers, British and American, each loaded from a
 * .aff/.dic pair in one folder. A word is known if either speller accepts it. Suggestions from
 * both are merged into one list, British first, dropping case-insensitive repeats. A missing
 * dictionary leaves its speller null, and every query checks for that.
 */
#include "SpellingSuggestions.h"

#include "WordForms.h"

#include <QFile>

// Hunspell's C interface: the library is opened on its first call (core/libraries).
#include <hunspell/hunspell.h>

namespace {

Hunhandle* open(const QString& folder, const char* name) {
    const QString base = folder + u'/' + QLatin1String(name);
    // Both files must exist; otherwise the speller stays null instead of being created from half a
    // pair.
    if (!QFile::exists(base + QStringLiteral(".aff")) || !QFile::exists(base + QStringLiteral(".dic")))
        return nullptr;
    return Hunspell_create(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                           QFile::encodeName(base + QStringLiteral(".dic")).constData());
}

} // namespace

// Deleter for the unique_ptr; std::unique_ptr never calls it for a null speller.
void SpellingSuggestions::Close::operator()(Hunhandle* speller) const {
    Hunspell_destroy(speller);
}

SpellingSuggestions::SpellingSuggestions(const QString& folder)
    : british_(open(folder, "en_GB")), american_(open(folder, "en_US")) {}

SpellingSuggestions::~SpellingSuggestions() = default;

QString SpellingSuggestions::DefaultFolder() {
    const QString given = qEnvironmentVariable("VERBALOOM_HUNSPELL");
    // The environment variable wins when it is set and non-empty.
    return given.isEmpty() ? QStringLiteral("/usr/share/hunspell") : given;
}

bool SpellingSuggestions::isKnown(const QString& word) const {
    // With neither dictionary loaded every word counts as known, so nothing is flagged and suggest
    // returns an empty list.
    if (!british_ && !american_)
        return true;
    if (word.isEmpty() || word.size() > kMaxWordLength)
        return false;
    const std::string utf8 = word.toStdString();
    return (british_ && Hunspell_spell(british_.get(), utf8.c_str()) != 0) ||
           (american_ && Hunspell_spell(american_.get(), utf8.c_str()) != 0);
}

bool SpellingSuggestions::isKnownName(const QString& word) const {
    if (word.isEmpty() || !word.front().isUpper() || (!british_ && !american_))
        return false;
    // Paris is known but paris is not, so Paris counts as a name; Apple and apple are both known,
    // so Apple does not.
    return isKnown(word) && !isKnown(word.toLower());
}

QStringList SpellingSuggestions::suggest(const QString& word, qsizetype max) const {
    QStringList out;
    if (word.isEmpty() || word.size() > kMaxWordLength || isKnown(word))
        return out;
    const std::string utf8 = word.toStdString();
    for (Hunhandle* speller : {british_.get(), american_.get()}) {
        if (!speller)
            continue;
        char** list = nullptr;
        const int count = Hunspell_suggest(speller, &list, utf8.c_str());
        for (int i = 0; i < count; ++i) {
            const QString s = QString::fromUtf8(list[i]);
            // Once max is reached nothing more is added, but the loop still runs so the list is
            // freed below.
            if (!out.contains(s, Qt::CaseInsensitive) && out.size() < max)
                out.append(s);
        }
        Hunspell_free_list(speller, &list, count);
    }
    return out;
}
