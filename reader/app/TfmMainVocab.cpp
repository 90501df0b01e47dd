// Wiring of the word glosses, the notebook and the marking of words.
#include "TfmMain.h"

#include "ReaderWindows.h"

#include "online/lookup/SearchWindowProxy.h"
#include "platform/ErrorGuard.h"
#include "platform/speech/EspeakVoice.h"
#include "speech/SpeechController.h"
#include "vocab/NotebookWindow.h"
#include "vocab/VocabularyMarker.h"
#include "vocab/VocabularyServices.h"
#include "vocab/WordGlosses.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

void TfmMain::wireVocab() {
    auto* services = new VocabularyServices({}, {}, this);
    WordGlosses::Hooks hooks;
    hooks.speak = [this](const QString& word) {
        // The reader's own voice, so the word sounds as the text does.
        if (auto* voice = speech ? speech->findChild<EspeakVoice*>() : nullptr)
            voice->speak(word, SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
    };
    hooks.lookUpOnline = [this](const QString& word) {
        if (windows_)
            windows_->search().LookUpText(word);
    };
    hooks.documentTitle = [this] {
        const QString title = windowTitle();
        return title.startsWith(baseTitle()) ? title.mid(baseTitle().size()).trimmed() : title.trimmed();
    };
    auto* glosses = new WordGlosses(*MemMain, *services, hooks, this);
    auto* marker = new VocabularyMarker(*MemMain, *services, this);

    // Ctrl+D: a letter no other command of the reader or of the text editor uses.
    QAction* gloss = menuFollow->addAction(QStringLiteral("查看词义"));
    gloss->setObjectName(QStringLiteral("VocabGloss"));
    gloss->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(gloss, &QAction::triggered, this, guard::slot([glosses] { glosses->showAtCaret(); }));

    QAction* book = menuFollow->addAction(QStringLiteral("生词本"));
    book->setObjectName(QStringLiteral("VocabNotebook"));
    // The notebook window is made when it is first asked for, so the start does not wait for it.
    connect(book, &QAction::triggered, this, guard::slot([this, services] {
                auto* notebook = findChild<NotebookWindow*>(QString(), Qt::FindDirectChildrenOnly);
                if (!notebook)
                    notebook = new NotebookWindow(*services, this);
                notebook->ShowWindow();
            }));

    QAction* mark = menuFollow->addAction(QStringLiteral("标示生词"));
    mark->setObjectName(QStringLiteral("VocabMark"));
    mark->setCheckable(true);
    connect(mark, &QAction::toggled, this,
            guard::slot([marker, mark] { marker->setEnabled(mark->isChecked()); }));
}
