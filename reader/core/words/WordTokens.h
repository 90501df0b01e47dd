#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

struct WordToken {
    qsizetype start = 0;
    qsizetype length = 0;
    QStringView in(QStringView text) const { return text.mid(start, length); }
};

// The words of an English text: runs of Latin letters, joined by an apostrophe or a hyphen that
// stands between two letters (don't, well-known). A run that touches a digit (3rd, mp3) is no word.
QList<WordToken> TokenizeWords(QStringView text);

// The word that holds position, or that ends right at it (a caret after the last letter).
std::optional<WordToken> WordAt(QStringView text, qsizetype position);

// The sentence of the text that holds position: from after the previous sentence end or line break
// to the next one, trimmed.
QString SentenceAround(QStringView text, qsizetype position);
