#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The longest form worth looking up: the longest English words have about 45 letters.
inline constexpr qsizetype kMaxWordLength = 64;

// The candidate dictionary forms of a surface form from a text, best first, in lower case and
// without repeats: the form itself, then what contractions, possessives, irregular forms and the
// regular endings (-s, -es, -ies, -ed, -ied, doubled consonants, -ing, -er, -est, -ly) lead back to.
// A hyphenated form gives its own candidates first, then those of each part. Empty for a form that
// holds no letter or is longer than kMaxWordLength.
QStringList WordForms(const QString& surface);

// The first candidate of surface that known accepts, or an empty string.
QString FindDictionaryForm(const QString& surface, const std::function<bool(const QString&)>& known);

// Whether surface has an entry: one of its candidates is known, or, for a hyphenated form, every
// part has one.
bool HasDictionaryForm(const QString& surface, const std::function<bool(const QString&)>& known);
