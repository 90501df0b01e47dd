#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

struct NotebookEntry {
    qint64 id = 0;
    QString word;     // the dictionary form
    QString form;     // the word as it stood in the sentence
    QString phonetic; // IPA
    QString chinese;
    QString sentence;
    QString title; // of the document the sentence came from
    QDateTime added;
};

enum class NotebookOrder { Added, Word, Title };

// The learner's word notebook ("生词本"): an SQLite file in the user's data folder. Every change is one
// transaction. A damaged file is moved aside, never replaced; a read-only file, or one made by a
// newer version, is opened for reading only; notice() then says so. Another program's SQLite file is
// refused and never written.
class Notebook {
public:
    // $XDG_DATA_HOME/verbaloom/notebook.sqlite: the user's own work, kept apart from the program.
    static QString defaultPath();

    // Opens the notebook, creating it when it is not there. Throws UserError when it can be neither
    // opened nor created, or when the file is not a notebook.
    explicit Notebook(const QString& path = defaultPath());
    ~Notebook();
    Notebook(const Notebook&) = delete;
    Notebook& operator=(const Notebook&) = delete;

    // What the user should be told about the file once it is open, or empty.
    QString notice() const { return notice_; }
    bool isReadOnly() const { return readOnly_; }
    QString path() const { return path_; }

    // Adds a word with its sentence; false when the word (letter case ignored) is already in the
    // notebook, which then stays as it was. Throws UserError when the change cannot be written.
    bool add(const NotebookEntry& entry);
    // Throws UserError when the change cannot be written.
    void remove(const QList<qint64>& ids);
    // The entries whose word, Chinese, sentence or title contain search (letter case ignored).
    QList<NotebookEntry> entries(const QString& search = {}, NotebookOrder order = NotebookOrder::Added,
                                 bool descending = false) const;
    // The words in lower case.
    QSet<QString> words() const;

private:
    enum class Kind { Ours, Newer, Foreign, Damaged };

    void open(bool readOnly);
    void close();
    Kind examine();
    void prepare();
    void moveAside();
    void requireWritable() const;
    template <typename Change> void write(Change change);

    QString path_;
    QString connection_;
    QSqlDatabase db_;
    QString notice_;
    bool readOnly_ = false;
    bool newer_ = false; // made by a newer version: read, never written
};
