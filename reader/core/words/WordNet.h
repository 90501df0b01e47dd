#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// An English definition for a word the Chinese list lacks.
struct EnglishDefinition {
    QString partOfSpeech; // n. v. adj. adv.
    QString definition;
    QString example; // empty when the sense has none

    // "n. a word's meaning (e.g. “an example”)"
    QString text() const;
};

// Princeton WordNet's database files (index.*, data.* and the exception lists *.exc), read
// directly: the index is sorted, and each entry gives byte offsets into the data files. A folder
// without the files gives an empty database that answers nothing.
class WordNet {
public:
    explicit WordNet(QString folder = DefaultFolder());

    // Where Debian's wordnet-base puts the files; VERBALOOM_WORDNET names another folder.
    static QString DefaultFolder();

    // The first sense of the word's most used part of speech. Lemmas are in lower case; spaces
    // in set phrases may be given as spaces or underscores.
    std::optional<EnglishDefinition> definition(QStringView lemma) const;

private:
    struct Part {
        QByteArray index; // index.* as read, loaded on first use
        bool loaded = false;
    };
    QByteArray indexLine(int part, const QByteArray& key) const;

    QString folder_;
    mutable std::array<Part, 4> parts_;
};

// The base forms of an irregular form from WordNet's exception lists (underwent -> undergo,
// criteria -> criterion, better -> good, well), read once from the default folder.
QStringList WordNetBaseForms(QStringView form);
