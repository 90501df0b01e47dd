// The wrong ways of saying a word come from the rule table, never equal one of the word's own
// pronunciations, and the decoder names the one a take used; a take with no speech gets no hints.
#include "core/recognition/SyntheticTakes.h"
#include "support/TestEnvironment.h"

#include "core/practice/TakeHints.h"
#include "core/recognition/PronunciationHints.h"
#include "core/recognition/PronunciationRules.h"
#include "core/recognition/SpeechRecognizer.h"

#include <QtTest>

#include <cmath>
#include <random>

using namespace recognition;

// Registering AudioClip with the meta-type system lets it serve as a QTest data column in
// noSpeechGetsNoHints_data.
Q_DECLARE_METATYPE(practice::AudioClip)

namespace {

// Splits a space-separated phone string and skips empty parts, so doubled spaces never yield an
// empty phone.
QStringList Phones(const char* phones) {
    return QString::fromLatin1(phones).split(u' ', Qt::SkipEmptyParts);
}

// Collects the word's own dictionary pronunciations, then asks ErrorVariants for the mistakes of
// the first one. All of the word's own pronunciations are passed along with it, so the result
// never includes any of them. If the word has no entry, own.value(0) is an empty list.
QStringList VariantsOf(const QString& word) {
    SpeechRecognizer& recognizer = SpeechRecognizer::shared();
    QList<QStringList> own;
    // Only the plain entry and the "(2)" and "(3)" alternates are looked up; any entry with empty
    // phones is skipped.
    for (const QString& entry : {word, word + QStringLiteral("(2)"), word + QStringLiteral("(3)")})
        if (const QString p = recognizer.phones(entry); !p.isEmpty())
            own.append(p.split(u' '));
    QStringList out;
    // Each variant is joined back into one spaced string so the data rows can compare it as text.
    for (const PronunciationVariant& v : ErrorVariants(own.value(0), own, DefaultPronunciationRules()))
        out.append(v.phones.join(u' '));
    return out;
}

// Two seconds of samples at kAnalysisRate, each computed from its index; the clip's other fields
// keep their defaults.
practice::AudioClip Signal(const std::function<float(int)>& sample) {
    practice::AudioClip clip;
    for (int i = 0; i < practice::kAnalysisRate * 2; ++i)
        clip.samples.push_back(sample(i));
    return clip;
}

} // namespace

class TestPronunciationHints : public QObject {
    Q_OBJECT
private slots:
    void readsTheRuleTable();
    void variants_data();
    void variants();
    void namesTheSoundOfAReplacedWord_data();
    void namesTheSoundOfAReplacedWord();
    void aRulesWeightDecides();
    void aPoorlyFittingTakeNeedsAClearVowel();
    void marksAWordLeftOut();
    void noSpeechGetsNoHints_data();
    void noSpeechGetsNoHints();

private:
    TestEnvironment env_;
};

// Of the seven lines after the comment, only the TH to S rule and the weighted final rule survive.
// "bogus line" and the unknown kind "maybe" are rejected. So are the substitution with an empty
// target, the weight of 0 and the weighted line that has no tip.
void TestPronunciationHints::readsTheRuleTable() {
    // A weight before the hint is optional; one out of [1e-30, 1] spoils its line.
    const QList<PronunciationRule> rules = ParsePronunciationRules(
        QStringLiteral("# comment\nsub\tTH\tS\tth 读成了 s\nbogus line\nmaybe\tA\tB\tC\nsub\tR\t\tno target\n"
                       "final\t*\t-\t1e-5\t词尾的 {sound} 没有读出来\nsub\tV\tW\t0\tv 读成了 w\n"
                       "sub\tV\tB\t1e-6\n"));
    QCOMPARE(rules.size(), 2);
    QCOMPARE(rules[0].kind, PronunciationRule::Substitute);
    QCOMPARE(rules[0].to, QStringLiteral("S"));
    // A line without a weight column gets the default weight.
    QCOMPARE(rules[0].weight, kDefaultRuleWeight);
    QCOMPARE(rules[0].tip, QStringLiteral("th 读成了 s"));
    QCOMPARE(rules[1].kind, PronunciationRule::DropFinal);
    QVERIFY(rules[1].to.isEmpty());
    QCOMPARE(rules[1].weight, 1e-5);
    QCOMPARE(rules[1].tip, QStringLiteral("词尾的 {sound} 没有读出来"));

    // With no own pronunciations given, dropping the final phone of HH AE N D gives a single
    // variant.
    const QList<PronunciationVariant> hand = ErrorVariants(Phones("HH AE N D"), {}, rules);
    QCOMPARE(hand.size(), 1); // the first consonant of a cluster stays
    QCOMPARE(hand[0].phones, Phones("HH AE N"));
    // VariantTip fills {sound} with the dropped phone, written as /d/, and puts the word and a
    // full-width colon before it.
    QCOMPARE(VariantTip(QStringLiteral("hand"), Phones("HH AE N D"), hand[0], rules),
             QStringLiteral("hand：词尾的 /d/ 没有读出来"));
    // The built-in table has every typical mistake.
    QVERIFY(DefaultPronunciationRules().size() >= 17);
}

void TestPronunciationHints::variants_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    const auto list = [](const char* joined) {
        return QString::fromLatin1(joined).split(u',', Qt::SkipEmptyParts);
    };
    // TH IH NG K is the dictionary's own reading of "think", so it must never appear among its
    // mistakes.
    QTest::newRow("think") << QStringLiteral("think") << list("S IH NG K,F IH NG K,T IH NG K,TH IY NG K")
                           << list("TH IH NG K");
    QTest::newRow("very") << QStringLiteral("very") << list("W EH R IY,B EH R IY,V AE R IY,V EH L IY")
                          << QStringList{};
    QTest::newRow("months") << QStringLiteral("months") << list("M AH N S") << QStringList{};
    // Their own second pronunciations, never a mistake.
    QTest::newRow("clothes") << QStringLiteral("clothes") << list("K R OW DH Z") << list("K L OW Z");
    QTest::newRow("asked") << QStringLiteral("asked") << list("AE S K") << list("AE S T");
}

void TestPronunciationHints::variants() {
    QFETCH(QString, word);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    const QStringList variants = VariantsOf(word);
    for (const QString& v : expected)
        QVERIFY2(variants.contains(v),
                 qPrintable(v + QStringLiteral(" missing from ") + variants.join(u',')));
    for (const QString& v : absent)
        QVERIFY2(!variants.contains(v), qPrintable(v));
    // removeDuplicates returns how many entries it removed, so 0 means every variant appears only
    // once.
    QStringList unique = variants;
    QCOMPARE(unique.removeDuplicates(), 0);
}

void TestPronunciationHints::namesTheSoundOfAReplacedWord_data() {
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("thinkOk");
    const QString sink = QStringLiteral("I sink the weather will be fine.");
    QTest::newRow("correct") << QStringLiteral("flite:slt")
                             << QStringLiteral("I think the weather will be fine.") << true;
    QTest::newRow("th as s") << QStringLiteral("flite:slt") << sink << false;
    QTest::newRow("th as s, another voice") << QStringLiteral("flite:rms") << sink << false;
    QTest::newRow("correct, espeak-ng")
        << QStringLiteral("espeak:en-us") << QStringLiteral("I think the weather will be fine.") << true;
}

void TestPronunciationHints::namesTheSoundOfAReplacedWord() {
    QFETCH(QString, voice);
    QFETCH(QString, said);
    QFETCH(bool, thinkOk);
    const auto take = testsignal::SayWith(voice, said);
    // Fails the row when the synthesiser could not produce the take.
    QVERIFY(take);
    const QString text = QStringLiteral("“I think the weather will be fine.”");
    // The sentence without its quotes, at 1.
    const practice::TakeHints hints = practice::HintTake(text, 1, text.size() - 2, *take);
    QVERIFY(hints.message.isEmpty());
    QCOMPARE(hints.words.size(), 7);
    const WordHint& think = hints.words[1];
    // Word offsets index the full text, quotes included, so mid() recovers the word itself.
    QCOMPARE(text.mid(think.start, think.length), QStringLiteral("think"));
    QCOMPARE(think.ok, thinkOk);
    // endMs may exceed the take's duration by at most 10 ms.
    QVERIFY(think.beginMs > 0 && think.endMs > think.beginMs && think.endMs <= take->durationMs() + 10);
    if (thinkOk) {
        // What was heard is given in IPA, not in the dictionary's phone symbols.
        QCOMPARE(think.heard, QStringLiteral("θɪŋk"));
        QVERIFY(think.tip.isEmpty());
    } else {
        QCOMPARE(think.heard, QStringLiteral("sɪŋk"));
        QCOMPARE(think.tip, QStringLiteral("think：th 读成了 s（把舌尖放在上下齿之间，轻轻送气）"));
    }
    // A clear correct reading is flagged nowhere; espeak-ng's "will" may come out as /wil/.
    if (thinkOk && voice.startsWith(u"flite"))
        for (const WordHint& word : hints.words)
            QVERIFY2(word.ok, qPrintable(word.tip));
}

// The weight in the table is the one the decoder weighs the mistake with.
void TestPronunciationHints::aRulesWeightDecides() {
    const QString text = QStringLiteral("I think the weather will be fine.");
    const auto take =
        testsignal::SayWith(QStringLiteral("flite:slt"), QStringLiteral("I sink the weather will be fine."));
    QVERIFY(take);
    // The samples are converted once and reused for both weights, so the rule table is the only
    // thing that changes between the two runs.
    const auto samples = RecognizerSamples(take->samples);
    // At 1e-30, the lowest weight the parser accepts, the decoder still reads "sink" as "think".
    // At 1e-4 the mistake path wins.
    for (const auto& [weight, thinkOk] : {std::pair{"1e-30", true}, std::pair{"1e-4", false}}) {
        const auto rules = ParsePronunciationRules(
            QStringLiteral("sub\tTH\tS\t%1\tth 读成了 s\n").arg(QLatin1String(weight)));
        const auto hints = HearWords(SpeechRecognizer::shared(), text, 0, text.size(), samples, rules);
        QVERIFY(hints);
        QVERIFY2((*hints)[1].ok == thinkOk, weight);
    }
}

// A voice the model fits poorly has its close vowels heard as one another: there a vowel rule, even
// one weighted to win easily, flags only a vowel said far off, as it does in a clear take.
void TestPronunciationHints::aPoorlyFittingTakeNeedsAClearVowel() {
    const QString text = QStringLiteral("Please fill the cup with milk.");
    const QString wrong = QStringLiteral("Please feel the cup with milk.");
    // This weight of 1e-3 is ten times the one that already made TH to S win above.
    const auto rules = ParsePronunciationRules(QStringLiteral("sub\tIH\tIY\t1e-3\t/ɪ/ 读成了 /i/\n"));
    const auto hear = [&](const QString& voice, const QString& said) {
        const auto take = testsignal::SayWith(voice, said);
        // An empty result from a failed synthesis becomes nullopt, so the QVERIFY2 below names the
        // voice that failed.
        return take ? HearWords(SpeechRecognizer::shared(), text, 0, text.size(),
                                RecognizerSamples(take->samples), rules)
                    : std::nullopt;
    };
    // A voice the model fits well, and one it fits poorly, each saying "feel" for "fill".
    for (const QString& voice : {QStringLiteral("flite:slt"), QStringLiteral("espeak:en")}) {
        const auto feel = hear(voice, wrong);
        QVERIFY2(feel, qPrintable(voice));
        QVERIFY2(!(*feel)[1].ok, qPrintable(voice));
        // Both voices are heard as /fil/, whichever model fit they get.
        QCOMPARE((*feel)[1].heard, QStringLiteral("fil"));
    }
    // The poorly fitting voice's own close vowels are not taken for one another.
    const auto fill = hear(QStringLiteral("espeak:en"), text);
    QVERIFY(fill);
    for (const WordHint& word : *fill)
        QVERIFY2(word.ok, qPrintable(word.tip));
}

// No rule names a word left out: only its poor fit against a free loop of phones shows it.
void TestPronunciationHints::marksAWordLeftOut() {
    const QString text = QStringLiteral("I think the weather will be fine.");
    const auto model = testsignal::SayWith(QStringLiteral("espeak:en-us"), text);
    const auto correct = testsignal::SayWith(QStringLiteral("flite:slt"), text);
    const auto leftOut =
        testsignal::SayWith(QStringLiteral("flite:slt"), QStringLiteral("I think the will be fine."));
    QVERIFY(model && correct && leftOut);
    // The model rendering is read once, and that reading serves both takes below.
    const practice::ModelReading reading = practice::ReadModel(text, 0, text.size(), *model);
    // One fit and one word for each of the seven words of the text.
    QCOMPARE(reading.fits.size(), 7);
    QCOMPARE(reading.words.size(), 7);

    const practice::TakeHints fine = practice::HintTakeBesideModel(text, 0, text.size(), *correct, reading);
    QCOMPARE(fine.words.size(), 7);
    for (const WordHint& word : fine.words) {
        QVERIFY2(word.ok, qPrintable(word.tip));
        // Each word of a correct take fits above the threshold for a garbled word.
        QVERIFY(word.fit > kGarbledWordFit);
    }

    // In this take "weather" is left out, yet the hints still hold one entry for each of the seven
    // words of the text.
    const practice::TakeHints hints = practice::HintTakeBesideModel(text, 0, text.size(), *leftOut, reading);
    QCOMPARE(hints.words.size(), 7);
    const WordHint& weather = hints.words[3];
    QVERIFY(!weather.ok);
    QCOMPARE(weather.tip,
             QStringLiteral("weather：听起来不像这个词，可能读错了或漏读了（先听示范，再慢慢读一遍）"));
    // Something is still heard in the left-out word's place, so heard is not empty.
    QVERIFY(!weather.heard.isEmpty());
    // The word before the gap is still accepted.
    QVERIFY(hints.words[1].ok); // think
}

void TestPronunciationHints::noSpeechGetsNoHints_data() {
    QTest::addColumn<practice::AudioClip>("take");
    QTest::newRow("silence") << Signal([](int) { return 0.0f; });
    QTest::newRow("tone") << Signal(
        [](int i) { return 0.5f * float(std::sin(2 * M_PI * 440 * i / 16000.0)); });
    // The fixed seed keeps the noise row the same on every run. The lambda's references are only
    // used inside Signal, before this function returns.
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    QTest::newRow("noise") << Signal([&](int) { return noise(random); });
}

void TestPronunciationHints::noSpeechGetsNoHints() {
    QFETCH(practice::AudioClip, take);
    const QString text = QStringLiteral("I think the weather will be fine.");
    const practice::TakeHints hints = practice::HintTake(text, 0, text.size(), take);
    // A take without speech gets only this message, never a hint for any word.
    QCOMPARE(hints.message, QStringLiteral("没有听到说话"));
    QVERIFY(hints.words.isEmpty());
}

QTEST_GUILESS_MAIN(TestPronunciationHints)
#include "tst_pronunciationhints.moc"
