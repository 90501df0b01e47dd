#pragma once

#include "core/words/VocabularyMarks.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;
class VocabularyServices;

// "标示生词": colours the words of a pane that are in the notebook and those that no word list knows.
// The words are judged on a worker thread from a copy of the text, so typing never waits; marks of a
// text that changed meanwhile are dropped and judged again. Only the marks near the visible part of
// the pane are handed to it, and again as it scrolls: the editor works out where every mark it holds
// lies, which for a whole long text would take seconds.
class VocabularyMarker : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 300;     // after the last key stroke
    static constexpr int kMarginChars = 4000; // marked beyond each end of the visible text

    VocabularyMarker(QPlainTextEdit& pane, VocabularyServices& services, QObject* parent = nullptr);
    ~VocabularyMarker() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

signals:
    // Marks were put on the pane (tests and the status line listen).
    void marked(int count);

private:
    struct Result {
        QList<WordMark> marks;
        std::shared_ptr<const QSet<QString>> headwords;
        QString error; // the word database could not be read
    };

    void start();
    void finished();
    void showVisible();

    QPlainTextEdit& pane_;
    VocabularyServices& services_;
    bool enabled_ = false;
    QTimer settle_;
    QFutureWatcher<Result> watcher_;
    std::shared_ptr<std::atomic_bool> cancel_;
    int revision_ = -1;     // of the text being judged
    QList<WordMark> marks_; // of the whole text, in text order
    int marksRevision_ = -1;
    bool again_ = false;
    // The head words, read once on the worker; empty pointer until then.
    std::shared_ptr<const QSet<QString>> headwords_;
    bool dictionaryReported_ = false;
    bool notebookReported_ = false;
};
