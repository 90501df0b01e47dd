#pragma once

#include "WordFollower.h"
#include "core/align/SentenceSplitter.h"

#include <QObject>
#include <QTimer>

class QPlainTextEdit;
class SpeechEngine;

// Reading by sentences of the left text: from the caret, one back or on, the current one again,
// and the current one over and over with a silence as long as itself between, to speak into.
// The current sentence is the one being heard, unless the user has put the caret elsewhere
// since; then it is the one under the caret.
class SentenceCommands : public QObject {
    Q_OBJECT
public:
    SentenceCommands(QPlainTextEdit& pane, SpeechEngine& engine, WordFollower& follower,
                     WordFollower::Clock clock, QObject* parent = nullptr);

    void readFromCaret();
    void previous();
    void next();
    void repeat();
    void setLooping(bool on);
    bool isLooping() const { return looping_; }

signals:
    // The loop ended on its own: the voice was given something else.
    void loopingEnded();

private:
    qsizetype current(const QList<TextSpan>& sentences) const;
    void speak(qsizetype start, qsizetype length);
    void readFrom(qsizetype step, bool fromCaret);
    bool sounding() const;
    void loopTick();

    QPlainTextEdit& pane_;
    SpeechEngine& engine_;
    WordFollower& follower_;
    WordFollower::Clock clock_;
    // What the voice was reading when the caret last moved.
    std::shared_ptr<const SpeechEventLog> caretLog_;
    bool looping_ = false;
    qsizetype loopStart_ = 0;
    qsizetype loopLength_ = 0;
    std::shared_ptr<const SpeechEventLog> loopLog_;
    QTimer loopTimer_;
    QTimer gap_;
};
