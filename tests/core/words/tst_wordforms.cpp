/*
 * Runs table-driven checks of the word-handling layer. WordForms lists candidate dictionary forms
 * for a surface word, and WordNet looks up English definitions. HasDictionaryForm and
 * FindDictionaryForm test those candidates against a caller's headword predicate. The tokenizers,
 * WordAt and SentenceAround cut text into words, tokens and sentences. MarkVocabulary builds on
 * these to mark unknown and notebook words, while IsNameInText keeps names unmarked. Each test
 * compares with exact expected lists, so the order of candidates, tokens and marks is part of what
 * is checked.
 */
#include "core/words/VocabularyMarks.h"
#include "core/words/WordForms.h"
#include "core/words/WordNet.h"
#include "core/words/WordTokens.h"

#include <QTest>

using namespace Qt::StringLiterals;

class WordFormsTest : public QObject {
    Q_OBJECT
private slots:
    // Each surface form must reach its dictionary form, and the dictionary form must come before any
    // other candidate the table names as wrong (hoped must try hope before hop).
    void candidates_data() {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("after"); // a candidate that must come later, or empty
        // Adds a row named by its surface text; an empty after means no ordering check.
        const auto row = [](const char* surface, const char* base, const char* after = "") {
            QTest::newRow(surface) << QString::fromUtf8(surface) << QString::fromUtf8(base)
                                   << QString::fromUtf8(after);
        };
        row("books", "book");
        // 'box' must come before the stem 'boxe' left by merely dropping the s.
        row("boxes", "box", "boxe");
        row("watches", "watch");
        row("makes", "make", "mak");
        row("studies", "study");
        row("wolves", "wolf");
        row("walked", "walk");
        row("liked", "like", "lik");
        row("hoped", "hope", "hop");
        row("studied", "study");
        row("stopped", "stop", "stopp");
        // A doubled consonant is undone, so 'run' comes before 'runn'.
        row("running", "run", "runn");
        row("making", "make", "mak");
        row("visiting", "visit");
        row("lying", "lie");
        row("bigger", "big");
        row("faster", "fast");
        row("larger", "large");
        row("happiest", "happy");
        row("quickly", "quick");
        row("went", "go");
        row("children", "child");
        row("mice", "mouse");
        row("better", "good");
        row("was", "be");
        row("were", "be");
        row("thought", "think");
        row("feet", "foot");
        row("does", "do");
        row("don't", "do");
        row("doesn't", "do");
        row("won't", "will");
        row("can't", "can");
        row("she's", "she");
        row("I'm", "i");
        row("we'll", "we");
        row("they’re", "they"); // typographic apostrophe
        row("Tom's", "tom");
        // The trailing apostrophe of a plural possessive is stripped before the plural is reduced.
        row("teachers'", "teacher");
        row("The", "the");
        // Upper-case input still reaches the lower-case base.
        row("RUNNING", "run");
        row("well-known", "well-known");
        // The test uses only the text before the first space, so this row checks that 'well-known'
        // also yields its last part 'known'; the suffix keeps the row name apart from the row
        // above.
        row("well-known parts", "known");
        // Dropping the hyphen gives the closed form 'email'.
        row("e-mail", "email");
        row("learners", "learn"); // an agent noun in the plural
        row("realised", "realize");
        row("organising", "organize");
        row("grandchildren", "grandchild");
        row("policemen", "policeman");
        // from WordNet's exception lists
        row("underwent", "undergo");
        row("withheld", "withhold");
        row("dwelt", "dwell");
        row("rebuilt", "rebuild");
        row("foresaw", "foresee");
        row("panicking", "panic");
        row("criteria", "criterion");
        row("analyses", "analysis");
        row("oases", "oasis");
        row("me", "i"); // our own rows where WordNet has none
        row("could", "can");
    }
    void candidates() {
        QFETCH(QString, surface);
        QFETCH(QString, base);
        QFETCH(QString, after);
        // WordForms sees only the first space-separated part of the row text.
        const QStringList forms = WordForms(surface.section(u' ', 0, 0));
        QVERIFY2(forms.contains(base), qPrintable(forms.join(u' ')));
        if (!after.isEmpty())
            QVERIFY2(!forms.contains(after) || forms.indexOf(base) < forms.indexOf(after),
                     qPrintable(forms.join(u' ')));
        // The first candidate has no capitals, even for 'RUNNING' or 'The'.
        QCOMPARE(forms.first(), forms.first().toLower());
        // No candidate appears twice.
        QCOMPARE(QSet<QString>(forms.begin(), forms.end()).size(), forms.size());
    }

    void englishDefinitionsFromWordNet_data() {
        QTest::addColumn<QString>("lemma");
        QTest::addColumn<QString>("partOfSpeech");
        QTest::addColumn<QString>("definitionHas");
        QTest::addColumn<bool>("hasExample");
        QTest::newRow("noun") << u"pandemic"_s << u"n."_s << u"epidemic"_s << false;
        // 'quarantine' is both a noun and a verb; the noun sense must be the one returned.
        QTest::newRow("noun before verb") << u"quarantine"_s << u"n."_s << u"isolation"_s << false;
        QTest::newRow("adjective with example") << u"obese"_s << u"adj."_s << u"fat"_s << true;
        // Multi-word lemmas are looked up with their inner space.
        QTest::newRow("set phrase") << u"living room"_s << u"n."_s << u"room"_s << false;
    }
    void englishDefinitionsFromWordNet() {
        QFETCH(QString, lemma);
        QFETCH(QString, partOfSpeech);
        QFETCH(QString, definitionHas);
        QFETCH(bool, hasExample);
        const auto found = WordNet().definition(lemma);
        QVERIFY(found);
        QCOMPARE(found->partOfSpeech, partOfSpeech);
        QVERIFY2(found->definition.contains(definitionHas), qPrintable(found->definition));
        QCOMPARE(!found->example.isEmpty(), hasExample);
        // The definition text carries no double quotes and no trailing semicolon.
        QVERIFY(!found->definition.contains(u'"') && !found->definition.endsWith(u';'));
    }
    void unknownWordsAndMissingDatabasesHaveNoDefinition() {
        QVERIFY(!WordNet().definition(u"zorblax"_s));
        QVERIFY(!WordNet().definition(u""_s));
        QVERIFY(!WordNet().definition(u"!"_s)); // before every word; the licence lines sort first
        // A database path that does not exist yields no definition rather than an error.
        QVERIFY(!WordNet(u"/nonexistent"_s).definition(u"house"_s));
    }

    void betterIsGoodAndWell() {
        const QStringList forms = WordForms(u"better"_s);
        QCOMPARE(forms.first(), u"better"_s); // the word itself may be an entry of its own
        QVERIFY(forms.contains(u"good"_s) && forms.contains(u"well"_s));
    }

    void noWords() {
        QVERIFY(WordForms(u""_s).isEmpty());
        QVERIFY(WordForms(u"'--"_s).isEmpty());
        // Overlong input yields no candidates at all.
        QVERIFY(WordForms(QString(10000, u'a')).isEmpty());
    }

    void hyphenatedWordIsKnownWhenEveryPartIs() {
        const QSet<QString> list{u"well"_s, u"know"_s, u"mother"_s};
        const auto known = [&](const QString& w) { return list.contains(w); };
        // 'well' is listed and 'known' reaches 'know', so the hyphenated word counts as known.
        QVERIFY(HasDictionaryForm(u"well-known"_s, known));
        // 'in' and 'law' are not listed, and one unknown part makes the whole word unknown.
        QVERIFY(!HasDictionaryForm(u"mother-in-law"_s, known));
        // Capitals are ignored, and the irregular past leads to the listed 'know'.
        QCOMPARE(FindDictionaryForm(u"Knew"_s, known), u"know"_s);
    }

    void tokens_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        // An inner apostrophe stays in the word, while commas and other punctuation end it.
        QTest::newRow("punctuation") << u"Hello, world! Don't stop."_s
                                     << QStringList{u"Hello"_s, u"world"_s, u"Don't"_s, u"stop"_s};
        // A doubled hyphen, or a hyphen with no letter after it, separates words; only a hyphen
        // between letters joins them.
        QTest::newRow("hyphen and dash")
            << u"A well-known -- odd- case"_s << QStringList{u"A"_s, u"well-known"_s, u"odd"_s, u"case"_s};
        // Any run containing a digit is dropped from word tokens, '3rd' and 'mp3' included.
        QTest::newRow("digits are no words") << u"the 3rd mp3 in 1990"_s << QStringList{u"the"_s, u"in"_s};
        QTest::newRow("Chinese between") << u"苹果apple是fruit。"_s << QStringList{u"apple"_s, u"fruit"_s};
        QTest::newRow("accents") << u"a café naïve"_s << QStringList{u"a"_s, u"café"_s, u"naïve"_s};
        // Quotes around a word and a trailing typographic apostrophe are not part of it.
        QTest::newRow("quotes around")
            << u"'yes' said the students’ teacher"_s
            << QStringList{u"yes"_s, u"said"_s, u"the"_s, u"students"_s, u"teacher"_s};
    }
    void tokens() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const WordToken& token : TokenizeWords(text))
            found << token.in(text).toString();
        QCOMPARE(found, words);
    }

    // Every token a voice says, as the timeline and the marks see it; the words are those of kind Word.
    void allTokens_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens"); // each "text:kind", kind W, A, N or O
        // 'U.S.', 'a.m.' and 'e.g.' are abbreviations, while 'Ph.' and 'J.' become plain words
        // without their dot.
        QTest::newRow("abbreviations")
            << u"the U.S. team at 7 a.m., e.g. Ph. J. Smith"_s
            << QStringList{u"the:W"_s,  u"U.S.:A"_s, u"team:W"_s, u"at:W"_s, u"7:N"_s,
                           u"a.m.:A"_s, u"e.g.:A"_s, u"Ph:W"_s,   u"J:W"_s,  u"Smith:W"_s};
        // Numbers keep inner dots and commas but not '$'; '3-year-old' splits into the number and
        // 'year-old', and the final '.' is not part of '2'.
        QTest::newRow("numbers") << u"$3.50, 1,000 or 3rd mp3; 3-year-old 2."_s
                                 << QStringList{u"3.50:N"_s, u"1,000:N"_s, u"or:W"_s,       u"3rd:N"_s,
                                                u"mp3:N"_s,  u"3:N"_s,     u"year-old:W"_s, u"2:N"_s};
        // CJK runs and Greek are Other tokens, each run a token of its own; the emoji yields no
        // token.
        QTest::newRow("other scripts")
            << u"苹果apple是fruit。😀 Ελλάδα"_s
            << QStringList{u"苹果:O"_s, u"apple:W"_s, u"是:O"_s, u"fruit:W"_s, u"Ελλάδα:O"_s};
        // A dot with no space after it still ends 'end' before 'Next', while 'U.S' without its
        // final dot is still an abbreviation.
        QTest::newRow("no abbreviation")
            << u"end.Next U.S"_s << QStringList{u"end:W"_s, u"Next:W"_s, u"U.S:A"_s};
    }
    void allTokens() {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QStringList found;
        for (const WordToken& token : TokenizeText(text))
            found << token.in(text).toString() + u':' + QChar(u"WANO"[token.kind]);
        QCOMPARE(found, tokens);
    }

    void wordAtCaretAndSentence() {
        const QString text = u"He went home. Then she's gone!\nNext line"_s;
        const auto at = [&](qsizetype p) {
            const auto token = WordAt(text, p);
            return token ? token->in(text).toString() : QString();
        };
        QCOMPARE(at(4), u"went"_s);
        // 'went' spans 3..7, so a caret at its end still belongs to it; likewise the caret at 2
        // gives 'He'.
        QCOMPARE(at(7), u"went"_s); // caret right after the word
        QCOMPARE(at(text.indexOf(u"'s")), u"she's"_s);
        QCOMPARE(at(2), u"He"_s);
        // The caret just after '!' touches no word.
        QCOMPARE(at(text.indexOf(u"!") + 1), QString());
        QCOMPARE(SentenceAround(text, 5), u"He went home."_s);
        QCOMPARE(SentenceAround(text, text.indexOf(u"gone")), u"Then she's gone!"_s);
        // At the text end, the sentence after the last terminator runs to the end, without the
        // line break before it.
        QCOMPARE(SentenceAround(text, text.size()), u"Next line"_s);
        const QString titles = u"Mr. Lee met Dr. Wang at 7 a.m. Then they left."_s;
        // Title and time abbreviations do not end a sentence, not even 'a.m.' before a capital, so
        // the whole text is one sentence.
        QCOMPARE(SentenceAround(titles, titles.indexOf(u"Wang")),
                 u"Mr. Lee met Dr. Wang at 7 a.m. Then they left."_s);
        QVERIFY(!WordAt(titles, titles.indexOf(u"a.m.") + 2)); // no word inside an abbreviation
    }

    void marks() {
        const QString text = u"The cats went to a zorbl in Zorbly. Cats! Zorbl."_s;
        const QSet<QString> headwords{u"the"_s, u"cat"_s, u"go"_s, u"to"_s, u"a"_s, u"in"_s};
        // 'cat' is the only notebook word and the headwords decide what is unknown; 'went' reaches
        // 'go' and stays unmarked.
        const QList<WordMark> marks = MarkVocabulary(text, headwords, {u"cat"_s});
        QStringList seen;
        for (const WordMark& mark : marks)
            seen << text.mid(mark.start, mark.length) +
                        (mark.kind == WordMark::Kind::Unknown ? u":unknown"_s : u":notebook"_s);
        // Zorbly within a sentence is a name; Zorbl at a sentence start is not.
        QCOMPARE(seen, (QStringList{u"cats:notebook"_s, u"zorbl:unknown"_s, u"Cats:notebook"_s,
                                    u"Zorbl:unknown"_s}));
    }

    // A word without an entry that keeps its capital across the text is a name, wherever it stands.
    void namesAreNotMarked_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<bool>("firstIsName");
        QTest::newRow("capital at a start and within")
            << u"Mimi sat. The cat saw Mimi."_s << QStringList{} << true;
        // A capitalised unknown word seen only at sentence starts still counts as a name.
        QTest::newRow("only ever at starts") << u"Mimi sat. Mimi ran!"_s << QStringList{} << true;
        QTest::newRow("only within") << u"The cat saw Mimi."_s << QStringList{} << true;
        QTest::newRow("in lower case too")
            << u"Zorbl sat. A zorbl ran."_s << QStringList{u"Zorbl"_s, u"zorbl"_s} << false;
        QTest::newRow("within a longer word")
            << u"Mimi sat. A mimicat ran."_s << QStringList{u"mimicat"_s} << true;
    }
    void namesAreNotMarked() {
        QFETCH(QString, text);
        QFETCH(QStringList, marked);
        QFETCH(bool, firstIsName);
        const QSet<QString> headwords{u"the"_s, u"cat"_s, u"sat"_s, u"saw"_s, u"a"_s, u"ran"_s};
        QStringList seen;
        for (const WordMark& mark : MarkVocabulary(text, headwords, {}))
            seen << text.mid(mark.start, mark.length);
        QCOMPARE(seen, marked);
        const QList<WordToken> tokens = TokenizeWords(text);
        // Picks the first token with no entry, which in every row is the word under test.
        const auto first = std::find_if(tokens.begin(), tokens.end(), [&](const WordToken& token) {
            return !headwords.contains(token.in(text).toString().toLower());
        });
        QVERIFY(first != tokens.end());
        // In the last row that first token is the capitalised name, while the longer lower-case
        // word containing it is still marked.
        QCOMPARE(IsNameInText(text, *first), firstIsName);
    }
};

QTEST_GUILESS_MAIN(WordFormsTest)
#include "tst_wordforms.moc"
