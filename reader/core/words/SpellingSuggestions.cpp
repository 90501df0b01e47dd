#include "SpellingSuggestions.h"

#include "WordForms.h"

#include <QFile>

#include <hunspell/hunspell.hxx>

namespace {

std::unique_ptr<Hunspell> open(const QString& folder, const char* name) {
    const QString base = folder + u'/' + QLatin1String(name);
    if (!QFile::exists(base + QStringLiteral(".aff")) || !QFile::exists(base + QStringLiteral(".dic")))
        return nullptr;
    return std::make_unique<Hunspell>(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                      QFile::encodeName(base + QStringLiteral(".dic")).constData());
}

} // namespace

SpellingSuggestions::SpellingSuggestions(const QString& folder)
    : british_(open(folder, "en_GB")), american_(open(folder, "en_US")) {}

SpellingSuggestions::~SpellingSuggestions() = default;

QString SpellingSuggestions::DefaultFolder() {
    const QString given = qEnvironmentVariable("VERBALOOM_HUNSPELL");
    return given.isEmpty() ? QStringLiteral("/usr/share/hunspell") : given;
}

bool SpellingSuggestions::isKnown(const QString& word) const {
    if (!british_ && !american_)
        return true;
    if (word.isEmpty() || word.size() > kMaxWordLength)
        return false;
    const std::string utf8 = word.toStdString();
    return (british_ && british_->spell(utf8)) || (american_ && american_->spell(utf8));
}

bool SpellingSuggestions::isKnownName(const QString& word) const {
    if (word.isEmpty() || !word.front().isUpper() || (!british_ && !american_))
        return false;
    return isKnown(word) && !isKnown(word.toLower());
}

QStringList SpellingSuggestions::suggest(const QString& word, qsizetype max) const {
    QStringList out;
    if (word.isEmpty() || word.size() > kMaxWordLength || isKnown(word))
        return out;
    const std::string utf8 = word.toStdString();
    for (Hunspell* speller : {british_.get(), american_.get()}) {
        if (!speller)
            continue;
        for (const std::string& suggestion : speller->suggest(utf8)) {
            const QString s = QString::fromStdString(suggestion);
            if (!out.contains(s, Qt::CaseInsensitive) && out.size() < max)
                out.append(s);
        }
    }
    return out;
}
