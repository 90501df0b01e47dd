#pragma once

#include <QString>

namespace recognition {

// The form a word of the text takes in the recogniser's dictionary: lower case, straight
// apostrophes, without the punctuation around it. Empty when nothing of it can be said.
QString DictionaryWord(const QString& token);

// The dictionary's phones ("HH AH L OW") for espeak-ng's IPA of a word; empty when none map.
QString CmuPhonesFromIpa(const QString& ipa);

// Phones for a word the dictionary lacks, from espeak-ng's American voice.
QString GuessedPhones(const QString& word);

} // namespace recognition
