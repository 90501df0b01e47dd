#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

struct WordToken {
    enum Kind : std::uint8_t {
        Word, // Latin letters, joined by an apostrophe or hyphen between two letters: don't, well-known
        Abbreviation, // single letters each with a full stop: U.S., a.m., e.g.
        Number,       // a run of digits and letters that holds a digit, with inner . or , between digits:
                      // 3.50, 1,000, 3rd, mp3
        Other,        // a run of letters of another script, Chinese included
    };
    qsizetype start = 0;
    qsizetype length = 0;
    Kind kind = Word;
    QStringView in(QStringView text) const { return text.mid(start, length); }
};

// Every token a voice speaks, in text order: words, abbreviations, numbers and runs of other scripts.
// Punctuation, symbols and emoji are no tokens.
QList<WordToken> TokenizeText(QStringView text);

// The tokens of the text that are words of the dictionary: those of kind Word.
QList<WordToken> TokenizeWords(QStringView text);

// The word that holds position, or that ends right at it (a caret after the last letter).
std::optional<WordToken> WordAt(QStringView text, qsizetype position);

// The sentence of the text (as the sentence splitter has it) that holds or ends at position, or the
// next one when position stands between two, the last one past the end.
QString SentenceAround(QStringView text, qsizetype position);
