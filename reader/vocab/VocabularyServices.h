#pragma once

#include "core/words/Notebook.h"
#include "core/words/SpellingSuggestions.h"
#include "core/words/WordGlossary.h"
#include "core/words/WordNet.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The word database and the notebook as the windows share them: each is opened on first use and
// kept open. A file that cannot be opened is tried again at the next use.
class VocabularyServices : public QObject {
    Q_OBJECT
public:
    using Locator = std::function<QString()>;

    // locate gives the word database's path; the notebook's path is the default one unless given.
    explicit VocabularyServices(Locator locate = {}, QString notebookPath = {}, QObject* parent = nullptr);
    ~VocabularyServices() override;

    QString dictionaryPath() const { return locate_(); }
    // The open word database, or nullptr with the reason in dictionaryError().
    WordGlossary* glossary();
    QString dictionaryError() const { return dictionaryError_; }
    // English definitions where the word list has no Chinese.
    const WordNet& wordNet() const { return wordNet_; }
    // Spelling suggestions; the dictionaries load in the background from the first glossary() on.
    const SpellingSuggestions& speller();

    // The open notebook; its notice, if any, is shown once. Throws UserError when it cannot be opened.
    Notebook& notebook(QWidget* parent = nullptr);
    // Adds a word and tells every view; false when it was in the notebook already.
    bool addToNotebook(const NotebookEntry& entry, QWidget* parent = nullptr);
    void removeFromNotebook(const QList<qint64>& ids, QWidget* parent = nullptr);

signals:
    void notebookChanged();

private:
    Locator locate_;
    QString notebookPath_;
    std::unique_ptr<WordGlossary> glossary_;
    WordNet wordNet_;
    QFuture<std::shared_ptr<SpellingSuggestions>> speller_;
    QString dictionaryError_;
    std::unique_ptr<Notebook> notebook_;
};
