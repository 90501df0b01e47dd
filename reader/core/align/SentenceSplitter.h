#pragma once

#include <QList>
#include <QStringView>

// A stretch of a text, in UTF-16 positions of the text it was found in.
struct TextSpan {
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Sentences of an English text, without the white space around them. Abbreviations, decimals and
// ellipses do not end a sentence; closing quotes and brackets stay with the sentence they close; a blank
// line always ends one.
QList<TextSpan> SplitEnglishSentences(QStringView text);

// The same sentences, of the paragraphs that hold [from, to] only: what a long text needs around one
// place.
QList<TextSpan> SplitEnglishSentencesNear(QStringView text, qsizetype from, qsizetype to);

// Sentences of a Chinese text: 。！？；… and their ASCII forms end one, with any closing quotes or
// brackets after them; a blank line always ends one.
QList<TextSpan> SplitChineseSentences(QStringView text);

// Paragraphs: the stretches between blank lines, without the white space around them.
QList<TextSpan> SplitParagraphs(QStringView text);
