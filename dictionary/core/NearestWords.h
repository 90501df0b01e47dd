#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// Real words near a misspelt one, for a look-up that found nothing: Hunspell with the British
// dictionary, then the American one (hunspell-en-gb, hunspell-en-us). Without them, none.
class NearestWords {
public:
    explicit NearestWords(const QString& folder = QStringLiteral("/usr/share/hunspell"));
    ~NearestWords();
    NearestWords(const NearestWords&) = delete;
    NearestWords& operator=(const NearestWords&) = delete;

    // At most five, best first; none for a word spelt right.
    QStringList near(const QString& word) const;

private:
    std::unique_ptr<Hunspell> dictionaries_[2];
};
