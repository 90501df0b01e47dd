#pragma once

#include "SpeechTimeline.h"
#include "core/align/SentenceSplitter.h"
#include "core/speech/SpeechEventLog.h"
#include "core/words/WordTokens.h"

#include <QString>

#include <limits>

// Times the tokens and sentences of the pane's own text from the engine's events. The tokens are
// those of TokenizeText and the sentences those of the sentence splitter, whatever the engine takes
// for a word or a sentence: its events give times only. The engine counts Unicode characters of the
// text it was given, which may differ from the pane: CR LF where the pane has a bare line break, or
// only a part of the pane. An event times the token of the pane at its position (several events in
// one token, as in 3.50, make one); an end event closes the tokens before it. Tokens the engine gave
// no event for share the time between the events around them by their length.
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
    // Walks the spoken text and the pane together, forward only.
    struct Walk {
        qsizetype spokenIndex = 0;
        qint64 codePoint = 1;
        qsizetype paneIndex = 0;
    };
    static qsizetype paneIndexOf(Walk& walk, QStringView pane, QStringView spoken, qint64 position);
    qsizetype tokenAt(qsizetype index) const;
    qsizetype tokensBefore(qsizetype index) const;
    void begin(qsizetype token, qint64 ms);
    void endBefore(qsizetype index, qint64 ms);
    void spread(qsizetype first, qsizetype last, qint64 from, qint64 to);
    void syncSentences(qsizetype fromWord);

    QString pane_;
    QString spoken_;
    Walk walk_;
    QList<WordToken> tokens_;     // of the spoken part of the pane
    QList<TextSpan> sentences_;   // of the spoken part of the pane
    QList<qsizetype> sentenceOf_; // of each token
    qsizetype lastSentence_ = -1; // the sentence of the last timed sentence
    qint64 lastMs_ = 0;
    SpeechTimeline timeline_; // its words are the first tokens, one for one
};
