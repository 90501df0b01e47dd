/*
 * Keeps the word database, notebook and spelling suggestions that the windows share, each opened
 * lazily. glossary() also starts loading the speller in the background. The notebook changes emit
 * notebookChanged so that open views can refresh.
 */
#include "VocabularyServices.h"

#include "core/UserError.h"
#include "platform/Messages.h"

#include <QtConcurrent>

VocabularyServices::VocabularyServices(Locator locate, QString notebookPath, QObject* parent)
    : QObject(parent), locate_(std::move(locate)), notebookPath_(std::move(notebookPath)) {
    // An empty locator or an empty notebook path falls back to the default.
    if (!locate_)
        locate_ = [] { return WordGlossary::locate(); };
    if (notebookPath_.isEmpty())
        notebookPath_ = Notebook::defaultPath();
}

VocabularyServices::~VocabularyServices() = default;

const SpellingSuggestions& VocabularyServices::speller() {
    // Goes through glossary() so the load starts there; result() then waits until the background
    // load has finished.
    if (!speller_.isValid())
        glossary();
    return *speller_.result();
}

WordGlossary* VocabularyServices::glossary() {
    // Hunspell takes a while to load its dictionaries; a look-up seldom needs them at once.
    if (!speller_.isValid())
        speller_ = QtConcurrent::run([] { return std::make_shared<SpellingSuggestions>(); });
    // After a failure glossary_ stays null, so the next call tries to open it again; a success
    // clears the earlier error.
    if (!glossary_) {
        try {
            glossary_ = std::make_unique<WordGlossary>(locate_());
            dictionaryError_.clear();
        } catch (const UserError& error) {
            dictionaryError_ = error.text();
        }
    }
    return glossary_.get();
}

Notebook& VocabularyServices::notebook(QWidget* parent) {
    // If the Notebook constructor throws, notebook_ stays null and the next call tries again. The
    // notice is shown only by the call that opens the notebook.
    if (!notebook_) {
        notebook_ = std::make_unique<Notebook>(notebookPath_);
        if (!notebook_->notice().isEmpty())
            ShowMessage(notebook_->notice(), parent);
    }
    return *notebook_;
}

bool VocabularyServices::addToNotebook(const NotebookEntry& entry, QWidget* parent) {
    const bool added = notebook(parent).add(entry);
    // The signal is emitted only when a word was actually added.
    if (added)
        emit notebookChanged();
    return added;
}

void VocabularyServices::removeFromNotebook(const QList<qint64>& ids, QWidget* parent) {
    notebook(parent).remove(ids);
    // Emitted after every removal, whatever the ids held.
    emit notebookChanged();
}
