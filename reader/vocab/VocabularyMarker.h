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
// text that changed meanwhile are dropped and judged again.
class VocabularyMarker : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 300; // after the last key stroke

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

    QPlainTextEdit& pane_;
    VocabularyServices& services_;
    bool enabled_ = false;
    QTimer settle_;
    QFutureWatcher<Result> watcher_;
    std::shared_ptr<std::atomic_bool> cancel_;
    int revision_ = -1; // of the text being judged
    bool again_ = false;
    // The head words, read once on the worker; empty pointer until then.
    std::shared_ptr<const QSet<QString>> headwords_;
    bool dictionaryReported_ = false;
};
