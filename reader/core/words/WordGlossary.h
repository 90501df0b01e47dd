#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

struct GlossEntry {
    QString word;        // the dictionary form, as the dictionary writes it
    QString phonetic;    // IPA
    QString explanation; // Chinese, one line per part of speech
};

// Read-only look-ups in the dictionary's word database, the file that Glossa keeps its words in. Only
// the data is shared with Glossa: the table and its columns are the file's format. One connection stays
// open for the object's life; use the object only in the thread that made it.
class WordGlossary {
public:
    // Opens the file read-only. Throws UserError with a message that says what is wrong: the file is
    // missing, locked, damaged or not a word database.
    explicit WordGlossary(const QString& path);
    ~WordGlossary();
    WordGlossary(const WordGlossary&) = delete;
    WordGlossary& operator=(const WordGlossary&) = delete;

    // Where the reader finds the dictionary: dict.mdb in the current folder, else beside the program.
    static QString locate();

    // The entry of a dictionary form (letter case ignored). Throws UserError when the file fails.
    std::optional<GlossEntry> entry(const QString& headword);
    // The entry of a word from a text, through its candidate dictionary forms. Throws UserError for a
    // word too long to be one, and when the file fails.
    std::optional<GlossEntry> lookUp(const QString& surface);
    // Every head word in lower case, for marking a whole text at once.
    QSet<QString> headwords();

    QString path() const { return path_; }

private:
    QString path_;
    QString connection_;
    QSqlDatabase db_;
    QSqlQuery entry_;
};

// The explanation as lines to show: the word list writes line breaks as the two characters \n.
QString ExplanationText(const QString& explanation);
