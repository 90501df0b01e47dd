/*
 * Suggests real spellings for a word. The constructor loads the British and then the American
 * Hunspell dictionary from a folder, skipping any whose .dic file is missing. near trims the word
 * and refuses it when it is empty or longer than 100 UTF-8 bytes. It returns nothing when any
 * loaded dictionary accepts the word. Otherwise it gathers suggestions from each dictionary in
 * turn, drops duplicates and keeps at most five.
 */
#include "NearestWords.h"

#include <QFile>

#include <hunspell/hunspell.hxx>

NearestWords::NearestWords(const QString& folder) {
    const char* names[] = {"en_GB", "en_US"};
    for (int i = 0; i < 2; ++i) {
        // Hunspell takes char* paths, so the path is built in the file system's encoding.
        const QByteArray base = QFile::encodeName(folder + u'/' + QLatin1String(names[i]));
        if (QFile::exists(QFile::decodeName(base + ".dic")))
            dictionaries_[i] =
                std::make_unique<Hunspell>((base + ".aff").constData(), (base + ".dic").constData());
    }
}

NearestWords::~NearestWords() = default;

QStringList NearestWords::near(const QString& word) const {
    const std::string spelt = word.trimmed().toStdString();
    QStringList found;
    if (spelt.empty() || spelt.size() > 100)
        return found;
    for (const auto& dictionary : dictionaries_)
        if (dictionary && dictionary->spell(spelt))
            return found;
    for (const auto& dictionary : dictionaries_) {
        if (!dictionary)
            continue;
        for (const std::string& candidate : dictionary->suggest(spelt))
            if (const QString s = QString::fromStdString(candidate); !found.contains(s) && found.size() < 5)
                found << s;
    }
    return found;
}
