/*
 * Checks how TimelineBuilder turns engine events into word and sentence spans of the pane text.
 * Some tests run the file voice end to end through ExportTimedSpeech and compare the result with
 * TokenizeText and SplitEnglishSentences. Others feed hand-made events with add, then call finish
 * and read timeline. checkShape is the shared invariant check: ordered whole-word spans inside the
 * text, times moving forward, no open ends, and every word inside its sentence. SpeechEventLog is
 * tested on its own for moving events to the first audible sample.
 */
#include "core/align/SentenceSplitter.h"
#include "core/speech/FileVoice.h"
#include "core/timeline/TimedSpeechExport.h"
#include "core/timeline/TimelineBuilder.h"
#include "core/words/WordTokens.h"
#include "support/TestEnvironment.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList wordTexts(const SpeechTimeline& timeline, const QString& text) {
    QStringList out;
    for (const TimedSpan& w : timeline.words)
        out << text.mid(w.start, w.length);
    return out;
}

// Whole words inside the text, in order, timed forward; sentences hold their words.
void checkShape(const SpeechTimeline& timeline, const QString& text) {
    qsizetype end = 0;
    qint64 begin = 0;
    for (const TimedSpan& w : timeline.words) {
        QVERIFY(w.start >= end && w.length > 0 && w.end() <= text.size());
        // A word has no letter or digit directly before or after it, so no token is a piece cut
        // out of a longer run.
        QVERIFY(w.start == 0 || !text[w.start - 1].isLetterOrNumber());
        QVERIFY(w.end() == text.size() || !text[w.end()].isLetterOrNumber());
        // kOpen marks a word still sounding; a finished timeline must contain none.
        QVERIFY(w.beginMs >= begin && w.endMs >= w.beginMs && w.endMs != TimelineBuilder::kOpen);
        end = w.end();
        begin = w.beginMs;
    }
    end = 0;
    for (const TimedSpan& s : timeline.sentences) {
        QVERIFY(s.start >= end && s.length > 0 && s.end() <= text.size());
        QVERIFY(s.endMs >= s.beginMs);
        end = s.end();
    }
    for (const TimedSpan& w : timeline.words) {
        // sentenceFrom must name a sentence that encloses the whole word.
        const qsizetype s = timeline.sentenceFrom(w.start);
        QVERIFY(s >= 0 && timeline.sentences[s].start <= w.start && w.end() <= timeline.sentences[s].end());
    }
}

// An event carries its kind, a 1-based position in the spoken text and a time in ms. In the CR LF
// row, word(5, 100) points at the c of ab\r\ncd.
EngineEvent word(qint64 position, qint64 ms) {
    return {EngineEvent::Word, position, ms};
}
EngineEvent sentence(qint64 position, qint64 ms) {
    return {EngineEvent::Sentence, position, ms};
}

} // namespace

class TimelineTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    // Runs the file-backed voice on the text and writes the audio to t.wav. A failed export yields
    // an empty timeline, which checkShape accepts but the word comparisons reject.
    SpeechTimeline speak(const QString& text) {
        FileVoice voice;
        const auto timeline = ExportTimedSpeech(voice, text, env.path(u"t.wav"_s), {});
        return timeline.value_or(SpeechTimeline{});
    }

private slots:
    // The engine itself, on the texts whose counting goes wrong most easily.
    void engineEventsOntoWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain") << u"Hello world."_s << QStringList{u"Hello"_s, u"world"_s};
        QTest::newRow("line breaks") << u"one\ntwo\n\nthree four"_s
                                     << QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s};
        QTest::newRow("CR LF kept") << u"one\r\ntwo"_s << QStringList{u"one"_s, u"two"_s};
        QTest::newRow("contractions")
            << u"It's late, don\u2019t you think? I can't."_s
            << QStringList{u"It's"_s, u"late"_s, u"don\u2019t"_s, u"you"_s, u"think"_s, u"I"_s, u"can't"_s};
        QTest::newRow("curly quotes")
            << u"\u201cQuoted\u201d words \u2018here\u2019 and\nthere."_s
            << QStringList{u"Quoted"_s, u"words"_s, u"here"_s, u"and"_s, u"there"_s};
        QTest::newRow("hyphen") << u"A well-known fact."_s << QStringList{u"A"_s, u"well-known"_s, u"fact"_s};
        QTest::newRow("number") << u"It costs 3.5 dollars."_s
                                << QStringList{u"It"_s, u"costs"_s, u"3.5"_s, u"dollars"_s};
        QTest::newRow("chinese") << u"Hello \u4f60\u597d world."_s
                                 << QStringList{u"Hello"_s, u"\u4f60\u597d"_s, u"world"_s};
        // Emoji yield no word and take two UTF-16 units each, so the positions after them differ
        // between UTF-16 and character counts.
        QTest::newRow("emoji") << u"I \U0001F600\U0001F389 you.\nGood day."_s
                               << QStringList{u"I"_s, u"you"_s, u"Good"_s, u"day"_s};
    }
    void engineEventsOntoWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        const SpeechTimeline timeline = speak(text);
        checkShape(timeline, text);
        QCOMPARE(wordTexts(timeline, text), words);
        QVERIFY(!timeline.sentences.isEmpty());
    }

    // Tokens and sentences are the text's own, whatever the engine takes for a word or a sentence end;
    // a token the engine says nothing for is timed between its neighbours.
    void tokensAndSentencesOfTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("titles")
            << u"Mr. Smith paid $3.50 for it. Dr. Lee said: \"It is late.\" Mrs. Wu left."_s;
        QTest::newRow("abbreviations") << u"The U.S. team's bus left at 7 a.m. today, e.g. on time."_s;
        QTest::newRow("numbers") << u"It is 1,000 km, the 3rd mp3 costs 0.5 yuan.\n\nNext part here."_s;
        QTest::newRow("quotes")
            << u"\u201cWait!\u201d she said. \u201cWhy?\u201d He left at 9 p.m. on Friday."_s;
        QTest::newRow("CR LF") << u"Mr. Wu came.\r\nDr. Li went at 5 p.m.\r\n\r\nThe U.K. team won."_s;
    }
    void tokensAndSentencesOfTheText() {
        QFETCH(QString, text);
        const SpeechTimeline timeline = speak(text);
        checkShape(timeline, text);
        QStringList tokens;
        for (const WordToken& token : TokenizeText(text))
            tokens << token.in(text).toString();
        QCOMPARE(wordTexts(timeline, text), tokens);
        QStringList sentences;
        for (const TextSpan& s : SplitEnglishSentences(text))
            sentences << text.mid(s.start, s.length);
        QStringList timed;
        for (const TimedSpan& s : timeline.sentences)
            timed << text.mid(s.start, s.length);
        QCOMPARE(timed, sentences);
        // Every token ends up with a nonzero duration, including those that got no event of their
        // own.
        for (const TimedSpan& w : timeline.words)
            QVERIFY2(w.endMs > w.beginMs, qPrintable(text.mid(w.start, w.length)));
    }

    void sentencesOfTheEngine() {
        const QString text = u"First one here. Second one?\nThird!"_s;
        const SpeechTimeline timeline = speak(text);
        QStringList sentences;
        for (const TimedSpan& s : timeline.sentences)
            sentences << text.mid(s.start, s.length);
        QCOMPARE(sentences, (QStringList{u"First one here."_s, u"Second one?"_s, u"Third!"_s}));
        // Sentences do not overlap in time: each one starts no earlier than the previous one ends.
        for (qsizetype i = 1; i < timeline.sentences.size(); ++i)
            QVERIFY(timeline.sentences[i].beginMs >= timeline.sentences[i - 1].endMs);
        QCOMPARE(timeline.sentenceFrom(text.indexOf(u"one?"_s)), 1);
        // wordAt maps a time in ms back to a word index, so the begin of word 2 gives 2.
        QCOMPARE(timeline.wordAt(timeline.words[2].beginMs), 2);
        // A position at the very end of the text belongs to no sentence.
        QCOMPARE(timeline.sentenceFrom(text.size()), -1);
    }

    // Hand-made events: what a part of the pane, a shifted count or a repeated event does.
    void builderMapping_data() {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<QList<EngineEvent>>("events");
        QTest::addColumn<QStringList>("words");
        // Spoken position 5 is the c in ab\r\ncd, but that c sits at index 3 in the pane. Each CR
        // before a position shifts it by one.
        QTest::newRow("CR LF against LF") << u"ab\ncd\nef"_s << u"ab\r\ncd\r\nef"_s << qsizetype(0)
                                          << QList{sentence(1, 0), word(1, 0), word(5, 100), word(9, 200)}
                                          << QStringList{u"ab"_s, u"cd"_s, u"ef"_s};
        // Offset 4 puts spoken index 0 at pane index 4, where Hello begins. word(7) is spoken
        // index 6, the start of there.
        QTest::newRow("selection in the pane")
            << u"xx  Hello there\nzz"_s << u"Hello there"_s << qsizetype(4)
            << QList{sentence(1, 0), word(1, 0), word(7, 100)} << QStringList{u"Hello"_s, u"there"_s};
        // Positions count characters, not UTF-16 units. Position 3 is the g, position 6 is the
        // second emoji and gives nothing, and position 9 is the o of on.
        QTest::newRow("surrogate pairs count once")
            << u"\U0001F600 go \U0001F600\U0001F600 on"_s << u"\U0001F600 go \U0001F600\U0001F600 on"_s
            << qsizetype(0) << QList{sentence(1, 0), word(3, 10), word(6, 20), word(9, 30)}
            << QStringList{u"go"_s, u"on"_s};
        // Positions 2 and 3 hit the dot and the 5, and position 12 hits the o after the hyphen.
        // All fall inside tokens already started, so 3.5 and co-op stay whole.
        QTest::newRow("several events in one word")
            << u"3.5 and co-op"_s << u"3.5 and co-op"_s << qsizetype(0)
            << QList{sentence(1, 0), word(1, 0),   word(2, 50),  word(3, 60),
                     word(5, 90),    word(9, 120), word(12, 150)}
            << QStringList{u"3.5"_s, u"and"_s, u"co-op"_s};
        // Position 5 is the opening curly quote at index 4, just before no; both words must still
        // come out.
        QTest::newRow("event on an opening quote")
            << u"say \u201cno\u201d"_s << u"say \u201cno\u201d"_s << qsizetype(0)
            << QList{sentence(1, 0), word(1, 0), word(5, 100)} << QStringList{u"say"_s, u"no"_s};
        // Position 40 lies past the three-character text and adds no word.
        QTest::newRow("positions past the end")
            << u"end"_s << u"end"_s << qsizetype(0) << QList{sentence(1, 0), word(1, 0), word(40, 100)}
            << QStringList{u"end"_s};
        // Repeated sentence events at position 1 and one past the end still leave a single word.
        QTest::newRow("sentences piling up at the end")
            << u"a"_s << u"a"_s << qsizetype(0)
            << QList{sentence(1, 0), word(1, 0), sentence(1, 10), sentence(1, 20), sentence(9, 30)}
            << QStringList{u"a"_s};
        // Positions 9, 11 and 14 hit U, S and t, so U.S. gets two events. the gets none and is
        // timed between for and U.S.
        QTest::newRow("tokens without an event")
            << u"for the U.S. team"_s << u"for the U.S. team"_s << qsizetype(0)
            << QList{sentence(1, 0), word(1, 0), word(9, 300), word(11, 400), word(14, 500)}
            << QStringList{u"for"_s, u"the"_s, u"U.S."_s, u"team"_s};
        // There are no sentence events, and cd lies beyond the two-character pane, so only ab is
        // kept.
        QTest::newRow("pane shorter than the spoken text")
            << u"ab"_s << u"ab cd"_s << qsizetype(0) << QList{word(1, 0), word(4, 100)}
            << QStringList{u"ab"_s};
    }
    void builderMapping() {
        QFETCH(QString, pane);
        QFETCH(QString, spoken);
        QFETCH(qsizetype, offset);
        QFETCH(QList<EngineEvent>, events);
        QFETCH(QStringList, words);
        // The builder takes the pane, the spoken text, and the pane index where the spoken text
        // starts. finish(1000) closes whatever is still open at 1000 ms.
        TimelineBuilder builder(pane, spoken, offset);
        builder.add(events);
        builder.finish(1000);
        checkShape(builder.timeline(), pane);
        QCOMPARE(wordTexts(builder.timeline(), pane), words);
    }

    // Words the engine skipped share the time up to the next event, or up to the end of the clause.
    void wordsWithoutEventsAreInterpolated() {
        TimelineBuilder builder(u"one two three. Four five"_s, u"one two three. Four five"_s);
        builder.add(QList{sentence(1, 0), word(1, 0), word(9, 800)});
        QCOMPARE(builder.timeline().words.size(), 3);
        QCOMPARE(builder.timeline().words[0].endMs, 400); // one and two, as long as each other
        QCOMPARE(builder.timeline().words[1].beginMs, 400);
        // three has an event but nothing after it yet, so its end stays open.
        QCOMPARE(builder.timeline().words[2].endMs, TimelineBuilder::kOpen);
        // Position 15 is the space after three. This End event closes both the open word and the
        // sentence at 1200 ms.
        builder.add(EngineEvent{EngineEvent::End, 15, 1200});
        QCOMPARE(builder.timeline().words[2].endMs, 1200);
        QCOMPARE(builder.timeline().sentences.size(), 1);
        QCOMPARE(builder.timeline().sentences[0].endMs, 1200);
        // The word after the closed sentence starts a second sentence at 1500 ms, with no sentence
        // event of its own.
        builder.add(word(16, 1500));
        builder.finish(2000);
        const SpeechTimeline& timeline = builder.timeline();
        QCOMPARE(timeline.words.size(), 5);
        QCOMPARE(timeline.words[3].beginMs, 1500);
        // five had no event, so finish splits 1500 to 2000 ms by length. Four and five have eight
        // letters together and Four has four of them, which puts the start of five at 1500 + 250 =
        // 1750.
        QCOMPARE(timeline.words[4].beginMs, 1500 + 500 * 4 / 8);
        QCOMPARE(timeline.words[4].endMs, 2000);
        QCOMPARE(timeline.sentences.size(), 2);
        QCOMPARE(timeline.sentences[1].beginMs, 1500);
        QCOMPARE(timeline.sentences[1].endMs, 2000);
    }

    // Until the next event, the last word is still sounding; finish closes it.
    void openEndsWhileSpeaking() {
        TimelineBuilder builder(u"one two"_s, u"one two"_s);
        builder.add(QList{sentence(1, 0), word(1, 0), word(5, 300)});
        QCOMPARE(builder.timeline().words[0].endMs, 300);
        // While word 1 is open, any later time, even 5000 ms, still falls inside it.
        QCOMPARE(builder.timeline().wordAt(5000), 1);
        builder.add({EngineEvent::End, 8, 600});
        // The End event at position 8, past two, closes that word at 600 ms, so 5000 ms now finds
        // no word.
        QCOMPARE(builder.timeline().wordAt(5000), -1);
        builder.finish(700);
        // finish(700) leaves the sentence end at 600 ms, where End set it.
        QCOMPARE(builder.timeline().sentences[0].endMs, 600);
    }

    // An event is moved to the first audible sample after it, and waits for it.
    void eventLogFindsTheSound() {
        // With 1000 as the second argument, one sample counts as one ms, as the 70 and 100 below
        // bear out.
        SpeechEventLog log(u"x"_s, 1000);
        log.record(EngineEvent::Sentence, 1, 0);
        log.record(EngineEvent::Word, 1, 0);
        std::vector<std::int16_t> samples(100, 0);
        // After fifty silent samples the events stay held, since no sound has come after them yet.
        log.addSamples(samples.data(), 50);
        QVERIFY(log.events().isEmpty());
        samples[20] = 3000;
        // The second push repeats the buffer with sample 20 loud. That is sample 70 of the stream,
        // so both events move from 0 to 70 ms.
        log.addSamples(samples.data(), 50);
        const QList<EngineEvent> events = log.events();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].ms, 70);
        QCOMPARE(events[1].ms, 70);
        log.record(EngineEvent::Word, 5, 90); // silent until the end: keeps its time
        log.finish();
        QCOMPARE(log.events(2).value(0).ms, 90);
        // Two pushes of 50 samples give 100 ms in all.
        QCOMPARE(log.totalMs(), 100);
    }

    void badInputs_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("no letters") << u"... --- !!! ??? \n\n ;;;"_s;
        QTest::newRow("only Chinese") << u"\u4f60\u597d\u4e16\u754c\u3002\u6211\u662f\u5b66\u751f\u3002"_s;
        QTest::newRow("one long word") << u"abcdefghij"_s.repeated(1000);
        QTest::newRow("only emoji") << u"\U0001F600\U0001F389"_s;
    }
    void badInputs() {
        QFETCH(QString, text);
        // Only the shape is checked: an empty or partial timeline passes, but no span may break
        // its rules.
        checkShape(speak(text), text);
    }

    // Five megabytes with an event on every word, as the engine would give them.
    void largeText() {
        // The pane uses LF and the spoken text CR LF, so the offset between them grows by one on
        // each of about 147 thousand lines of 34 units.
        const QString line = u"The cat \u2019s well-known 3.5 \u4f60 hat.\r\n"_s;
        const QString pane = QString(line).replace(u"\r\n"_s, u"\n"_s).repeated(5'000'000 / line.size());
        const QString spoken = line.repeated(5'000'000 / line.size());
        QList<EngineEvent> events;
        qint64 ms = 0;
        // An event falls on the first character of each letter-or-number run. well-known and 3.5
        // each get two events, yet they still count as one word, giving seven words per line.
        for (qsizetype i = 0; i < spoken.size(); ++i)
            if (spoken[i].isLetterOrNumber() && (i == 0 || !spoken[i - 1].isLetterOrNumber()))
                events.append(word(i + 1, ms += 10));
        TimelineBuilder builder(pane, spoken);
        builder.add(events);
        builder.finish(ms + 10);
        const SpeechTimeline& timeline = builder.timeline();
        QCOMPARE(timeline.words.size(), qsizetype(7) * (5'000'000 / line.size()));
        QCOMPARE(pane.mid(timeline.words.last().start, timeline.words.last().length), u"hat"_s);
        QVERIFY(timeline.words.last().end() <= pane.size());
    }
};

QTEST_GUILESS_MAIN(TimelineTest)
#include "tst_timeline.moc"
