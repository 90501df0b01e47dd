#pragma once

#include "SpeechTimeline.h"
#include "core/speech/SpeechEventLog.h"

#include <QString>

#include <limits>

// Maps the engine's events onto whole words of the pane's own text. The engine counts Unicode
// characters of the text it was given, which may differ from the pane: CR LF where the pane
// has a bare line break, or only a part of the pane. Its word lengths are not used: an event
// marks the word of the pane at its position, and several events in one word (a number such as
// 3.5, a hyphenated word) make one. Events on what is no word (an emoji) mark nothing.
class TimelineBuilder {
public:
    // spoken: the text the engine was given; it stands for pane from paneOffset on.
    TimelineBuilder(QString pane, QString spoken, qsizetype paneOffset = 0);

    // Events in the order the engine gave them; usable while the speech goes on.
    void add(const EngineEvent& event);
    void add(const QList<EngineEvent>& events);
    // Every event is in; the audio lasted totalMs. Open ends are closed.
    void finish(qint64 totalMs);

    // Ends not known yet are kOpen.
    static constexpr qint64 kOpen = std::numeric_limits<qint64>::max();
    const SpeechTimeline& timeline() const { return timeline_; }

private:
    qsizetype paneIndexOf(qint64 position);
    void addWord(qsizetype index, qint64 ms);
    void addSentence(qsizetype index, qint64 ms);
    void endSentence(qint64 ms);
    void closeSentence(qsizetype textEnd, qint64 ms);

    QString pane_;
    QString spoken_;
    // Walks the spoken text and the pane together; events come in text order.
    qsizetype spokenIndex_ = 0;
    qint64 codePoint_ = 1;
    qsizetype paneIndex_ = 0;
    bool sentenceOpen_ = false;
    qint64 lastMs_ = 0;
    SpeechTimeline timeline_;
};
