/*
 * Marks notebook words and unknown words in a pane, in the background. Edits and notebook changes
 * restart a single-shot settle timer. start() copies the text, the notebook words and the
 * head-word set into a QtConcurrent task. finished() accepts the result only if no new start was
 * asked for, the run was not cancelled and the document revision is unchanged. Accepted marks
 * cover the whole text; showVisible gives the pane only those within kMarginChars of the viewport,
 * and does so again on every scroll. Only one worker runs at a time, with cancel_ as its shared
 * stop flag.
 */
#include "VocabularyMarker.h"

#include "VocabularyServices.h"

#include "core/UserError.h"
#include "core/words/WordGlossary.h"
#include "panes/PaneMarks.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

VocabularyMarker::VocabularyMarker(QPlainTextEdit& pane, VocabularyServices& services, QObject* parent)
    : QObject(parent), pane_(pane), services_(services) {
    // Single shot and restarted on every change, so marking waits until there has been kSettleMs
    // of quiet.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, guard::slot([this] { start(); }));
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, guard::slot([this] { finished(); }));
    connect(pane_.document(), &QTextDocument::contentsChanged, this, [this] {
        if (enabled_)
            settle_.start();
    });
    connect(&services_, &VocabularyServices::notebookChanged, this, [this] {
        if (enabled_)
            settle_.start();
    });
    connect(pane_.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showVisible(); });
}

VocabularyMarker::~VocabularyMarker() {
    // Asks a running worker to stop and waits for it, so it has ended before the watcher and this
    // object are destroyed.
    if (cancel_)
        cancel_->store(true);
    watcher_.waitForFinished();
}

void VocabularyMarker::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) {
        start();
        return;
    }
    // Disabling stops a pending start, cancels running work and clears the marks and the pane's
    // layer; marksRevision_ -1 stops showVisible from reusing old marks.
    settle_.stop();
    if (cancel_)
        cancel_->store(true);
    marks_.clear();
    marksRevision_ = -1;
    PaneMarks::of(pane_).clearLayer(PaneMarks::Vocabulary);
}

void VocabularyMarker::start() {
    if (watcher_.isRunning()) {
        // One judgement at a time: stop the running one and begin again when it has ended.
        cancel_->store(true);
        again_ = true;
        return;
    }
    again_ = false;
    // The revision is recorded so that finished() can tell whether the text changed while it was
    // being judged.
    revision_ = pane_.document()->revision();
    // Each run gets a new flag; an earlier run keeps its own flag, which was already set.
    cancel_ = std::make_shared<std::atomic_bool>(false);
    QSet<QString> notebook;
    try {
        // If the notebook cannot be read, the set stays empty and marking goes on without notebook
        // words.
        notebook = services_.notebook(&pane_).words();
    } catch (const UserError& error) {
        // Said once: marking runs again after every pause in typing.
        if (!notebookReported_) {
            notebookReported_ = true;
            guard::report(error);
        }
    }
    // Everything is captured by value, so the worker reads no member of this object while it runs.
    watcher_.setFuture(QtConcurrent::run([text = pane_.toPlainText(), notebook, headwords = headwords_,
                                          path = services_.dictionaryPath(), cancel = cancel_]() mutable {
        Result result;
        // The head words are read on the first run only; later runs get the set cached in
        // headwords_.
        if (!headwords) {
            try {
                // A connection of this thread's own: connections do not cross threads.
                WordGlossary glossary(path);
                headwords = std::make_shared<const QSet<QString>>(glossary.headwords());
            } catch (const UserError& error) {
                result.error = error.text();
            }
        }
        // The pointer is passed back so finished() can cache the head words even when this run's
        // marks are thrown away.
        result.headwords = headwords;
        // Without a word list every word would count as unknown: then only the notebook's are marked.
        static const QSet<QString> none;
        result.marks = MarkVocabulary(text, headwords ? *headwords : none, notebook, cancel.get());
        if (!headwords)
            result.marks.removeIf([](const WordMark& mark) { return mark.kind == WordMark::Kind::Unknown; });
        return result;
    }));
}

void VocabularyMarker::finished() {
    const Result result = watcher_.result();
    // Cached before the enabled check, so the head words read by a discarded run are still kept.
    if (result.headwords)
        headwords_ = result.headwords;
    if (!enabled_)
        return;
    // Example: a key typed during a run changes the revision, or a start() during the run set
    // again_; either way the result is dropped and the text is judged again.
    if (again_ || cancel_->load() || revision_ != pane_.document()->revision()) {
        start();
        return;
    }
    // The dictionary error is shown only once for each marker.
    if (!result.error.isEmpty() && !dictionaryReported_) {
        dictionaryReported_ = true;
        ShowMessage(result.error + QStringLiteral("\n只标示生词本里的单词。"), &pane_);
    }
    marks_ = result.marks;
    marksRevision_ = revision_;
    showVisible();
    emit marked(static_cast<int>(result.marks.size()));
}

void VocabularyMarker::showVisible() {
    // Marks of an older text would land on the wrong words; those already shown follow the edits.
    if (!enabled_ || marksRevision_ != pane_.document()->revision())
        return;
    // These are the document positions at the viewport's top-left and bottom-right corners.
    const int first = pane_.cursorForPosition(QPoint(0, 0)).position();
    const int last =
        pane_.cursorForPosition(QPoint(pane_.viewport()->width(), pane_.viewport()->height())).position();
    // marks_ is in text order, so lower_bound finds the first mark starting at or after first -
    // kMarginChars. Example: first 10000 gives a search from 6000, and the loop stops past last +
    // 4000.
    const auto from = std::lower_bound(marks_.cbegin(), marks_.cend(), first - kMarginChars,
                                       [](const WordMark& mark, qsizetype at) { return mark.start < at; });
    QTextCharFormat inNotebook;
    inNotebook.setBackground(QColor(255, 236, 140));
    QTextCharFormat unknown;
    unknown.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    unknown.setUnderlineColor(QColor(220, 60, 40));
    QList<QTextEdit::ExtraSelection> selections;
    QTextCursor cursor(pane_.document());
    for (auto mark = from; mark != marks_.cend() && mark->start <= last + kMarginChars; ++mark) {
        cursor.setPosition(static_cast<int>(mark->start));
        cursor.setPosition(static_cast<int>(mark->start + mark->length), QTextCursor::KeepAnchor);
        selections.append({cursor, mark->kind == WordMark::Kind::InNotebook ? inNotebook : unknown});
    }
    // The whole layer is replaced, so marks that have scrolled far out of view leave the editor.
    PaneMarks::of(pane_).setLayer(PaneMarks::Vocabulary, std::move(selections));
}
