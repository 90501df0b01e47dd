/*
 * Maps the text and the pronunciations of words onto the recogniser dictionary's form.
 * DictionaryWord cleans a token into the dictionary's spelling. CmuPhonesFromIpa converts
 * espeak-ng IPA to dictionary phones through a table, taking the longest entry that matches at
 * each position. GuessedPhones chains espeak-ng's en-us voice with that conversion, for words the
 * dictionary lacks.
 */
#include "Pronunciation.h"

#include "core/speech/SynthesisWorker.h"

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace recognition {

namespace {

// IPA as espeak-ng writes it for English, and the dictionary's phones for each; matched longest first.
const std::vector<std::pair<QString, QString>>& IpaTable() {
    // The table is built once, on the first call. The stable sort by length, counted in UTF-16
    // units, puts "aɪə" before "aɪ" before "a", and otherwise keeps the order written.
    static const std::vector<std::pair<QString, QString>> table = [] {
        std::vector<std::pair<QString, QString>> t;
        const auto add = [&t](const char16_t* ipa, const char* cmu) {
            t.emplace_back(QString::fromUtf16(ipa), QString::fromLatin1(cmu));
        };
        add(u"aɪə", "AY ER"), add(u"aʊə", "AW ER"), add(u"ɪə", "IH R"), add(u"eə", "EH R");
        add(u"ʊə", "UH R"), add(u"aɪ", "AY"), add(u"aʊ", "AW"), add(u"eɪ", "EY"), add(u"oʊ", "OW");
        add(u"əʊ", "OW"), add(u"ɔɪ", "OY"), add(u"tʃ", "CH"), add(u"dʒ", "JH"), add(u"ɑː", "AA");
        add(u"ɔː", "AO"), add(u"oː", "AO"), add(u"ɜː", "ER"), add(u"iː", "IY"), add(u"uː", "UW"),
            add(u"ɑ", "AA");
        add(u"æ", "AE"), add(u"ʌ", "AH"), add(u"ə", "AH"), add(u"ɐ", "AH"), add(u"ɔ", "AO");
        add(u"ɒ", "AA"), add(u"ɛ", "EH"), add(u"e", "EH"), add(u"ɜ", "ER"), add(u"ɚ", "ER");
        add(u"ɝ", "ER"), add(u"ɪ", "IH"), add(u"ᵻ", "IH"), add(u"i", "IY"), add(u"ʊ", "UH");
        add(u"u", "UW"), add(u"o", "OW"), add(u"a", "AA"), add(u"b", "B"), add(u"d", "D");
        add(u"ð", "DH"), add(u"f", "F"), add(u"ɡ", "G"), add(u"g", "G"), add(u"h", "HH");
        add(u"k", "K"), add(u"l", "L"), add(u"m", "M"), add(u"n", "N"), add(u"ŋ", "NG");
        add(u"p", "P"), add(u"ɹ", "R"), add(u"r", "R"), add(u"s", "S"), add(u"ʃ", "SH");
        add(u"t", "T"), add(u"θ", "TH"), add(u"v", "V"), add(u"w", "W"), add(u"j", "Y");
        add(u"z", "Z"), add(u"ʒ", "ZH"), add(u"ɾ", "T"), add(u"ʔ", "T"), add(u"x", "K");
        std::stable_sort(t.begin(), t.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return t;
    }();
    return table;
}

} // namespace

// Letters and digits are lowercased, both apostrophe forms become a straight one, dots and hyphens
// are kept, and everything else is dropped.
QString DictionaryWord(const QString& token) {
    QString word;
    for (const QChar c : token) {
        if (c.isLetterOrNumber())
            word += c.toLower();
        else if (c == u'\'' || c == u'\u2019')
            word += u'\'';
        else if (c == u'.' || c == u'-')
            word += c;
    }
    // Punctuation around the word is no part of it; inside ("u.s.", "3.50", "well-known") it is,
    // and so is the last full stop of initials.
    const bool initials = word.size() > 2 && word.back() == u'.' && word[word.size() - 2].isLetter() &&
                          word[word.size() - 3] == u'.';
    while (!word.isEmpty() && !word.front().isLetterOrNumber())
        word.remove(0, 1);
    while (!word.isEmpty() && !word.back().isLetterOrNumber())
        word.chop(1);
    // For "U.S." the cleaned word is "u.s.", which is detected as initials before trimming, so the
    // full stop removed by trimming is put back. For "end." no initials are found, and the result
    // is "end".
    if (initials && !word.isEmpty())
        word += u'.';
    return word;
}

QString CmuPhonesFromIpa(const QString& written) {
    // Ties join the letters of one phoneme; the table has them joined already.
    QString ipa = written;
    // Removing the two tie characters lets a tied "t͡ʃ" match the table's "tʃ".
    ipa.remove(QChar(0x200D)).remove(QChar(0x0361));
    QStringList phones;
    for (qsizetype i = 0; i < ipa.size();) {
        const auto& table = IpaTable();
        // Because the table is sorted, find_if returns the longest entry that starts at position
        // i.
        const auto match = std::find_if(table.begin(), table.end(), [&](const auto& entry) {
            return QStringView(ipa).mid(i).startsWith(entry.first);
        });
        // Stress, length, syllable marks and separators carry no phone.
        if (match == table.end()) {
            ++i;
            continue;
        }
        // An entry may add two phones, as "aɪə" gives "AY ER". For example, "həˈloʊ" becomes HH,
        // AH, L, OW, and the stress mark is skipped.
        phones += match->second;
        i += match->first.size();
    }
    return phones.join(u' ');
}

// The phones come from espeak-ng's American English voice, "en-us".
QString GuessedPhones(const QString& word) {
    return CmuPhonesFromIpa(espeak_library::phonemes(word, QStringLiteral("en-us")));
}

} // namespace recognition
