// The recogniser finds the words of a rendering where they sound, tells a mismatch, and can say
// words its dictionary lacks, with phones close to the dictionary's own for words it has.
#include "support/TestEnvironment.h"

#include "core/practice/AudioClip.h"
#include "core/practice/Frames.h"
#include "core/practice/SpeechRendering.h"
#include "core/practice/VoiceActivity.h"
#include "core/recognition/Pronunciation.h"
#include "core/recognition/SpeechRecognizer.h"

#include <QFile>
#include <QtTest>

using namespace recognition;

namespace {

// Silence, then the text as espeak-ng's first voice says it, at 16 kHz; where speech begins.
struct Spoken {
    std::vector<std::int16_t> samples;
    double onsetMs = 0;
};

Spoken Say(const QString& text, double silenceMs) {
    const practice::AudioClip speech =
        practice::Resampled(practice::RenderSpeech(text, 0, 150), practice::kAnalysisRate);
    const practice::FrameRun run =
        practice::SpeechSpan(practice::VoiceActivity(practice::FrameEnergyDb(speech.samples)));
    std::vector<float> all(size_t(silenceMs * kSampleRate / 1000), 0.0f);
    all.insert(all.end(), speech.samples.begin(), speech.samples.end());
    return {RecognizerSamples(all), silenceMs + run.begin * practice::kHopMs};
}

// Phones without stress, for comparing with the dictionary's.
QStringList Phones(const QString& phones) {
    return phones.split(u' ', Qt::SkipEmptyParts);
}

// The share of phones two pronunciations have in common, by edit distance.
double Agreement(const QStringList& a, const QStringList& b) {
    std::vector<std::vector<int>> d(size_t(a.size()) + 1, std::vector<int>(size_t(b.size()) + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i)
        for (qsizetype j = 1; j <= b.size(); ++j)
            d[size_t(i)][size_t(j)] =
                std::min({d[size_t(i) - 1][size_t(j)] + 1, d[size_t(i)][size_t(j) - 1] + 1,
                          d[size_t(i) - 1][size_t(j) - 1] + (a[i - 1] != b[j - 1])});
    return 1.0 - double(d.back().back()) / double(std::max(a.size(), b.size()));
}

} // namespace

class TestSpeechRecognizer : public QObject {
    Q_OBJECT
private slots:
    void alignsWordsWhereTheySound();
    void refusesWhatCannotBeTheWords();
    void dictionaryForms_data();
    void dictionaryForms();
    void guessedPhonesAgreeWithTheDictionary();

private:
    TestEnvironment env_;
};

void TestSpeechRecognizer::alignsWordsWhereTheySound() {
    SpeechRecognizer& recognizer = SpeechRecognizer::shared();
    const QStringList words{QStringLiteral("good"), QStringLiteral("morning"), QStringLiteral("my"),
                            QStringLiteral("friends")};
    // Twice: a second utterance starts from the same mean as the first, not from where it ended.
    for (const double silenceMs : {1200.0, 300.0}) {
        const Spoken spoken = Say(QStringLiteral("Good morning, my friends."), silenceMs);
        const auto segments = recognizer.align(spoken.samples, words);
        QVERIFY(segments);
        QCOMPARE(segments->size(), size_t(4));
        QCOMPARE(segments->front().word, QStringLiteral("good"));
        QVERIFY2(std::abs(segments->front().startFrame * kFrameMs - spoken.onsetMs) <= 50,
                 qPrintable(QString::number(segments->front().startFrame * kFrameMs - spoken.onsetMs)));
        for (size_t i = 1; i < segments->size(); ++i)
            QVERIFY((*segments)[i].startFrame > (*segments)[i - 1].endFrame);
    }
}

void TestSpeechRecognizer::refusesWhatCannotBeTheWords() {
    SpeechRecognizer& recognizer = SpeechRecognizer::shared();
    // A tenth of a second cannot hold four words.
    const Spoken spoken = Say(QStringLiteral("Hi."), 0);
    const std::vector<std::int16_t> tenth(spoken.samples.begin(), spoken.samples.begin() + kSampleRate / 10);
    QVERIFY(!recognizer.align(tenth, {QStringLiteral("good"), QStringLiteral("morning"), QStringLiteral("my"),
                                      QStringLiteral("friends")}));
    QVERIFY(!recognizer.align(spoken.samples, {}));

    // A word the dictionary lacks is learnt with phones from espeak-ng, and then aligned.
    QVERIFY(!recognizer.knows(QStringLiteral("blorptastic")));
    QVERIFY(recognizer.learn(QStringLiteral("blorptastic")));
    QVERIFY(recognizer.phones(QStringLiteral("blorptastic")).startsWith(QStringLiteral("B L AO R P")));
    const Spoken odd = Say(QStringLiteral("A blorptastic day."), 500);
    QVERIFY(recognizer.align(odd.samples,
                             {QStringLiteral("a"), QStringLiteral("blorptastic"), QStringLiteral("day")}));
}

void TestSpeechRecognizer::dictionaryForms_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("word");
    QTest::addRow("capital and comma") << QStringLiteral("Hello,") << QStringLiteral("hello");
    QTest::addRow("curly apostrophe") << QStringLiteral("Don\u2019t") << QStringLiteral("don't");
    QTest::addRow("initials") << QStringLiteral("U.S.") << QStringLiteral("u.s.");
    QTest::addRow("initials in quotes") << QStringLiteral("\"a.m.\"") << QStringLiteral("a.m.");
    QTest::addRow("sentence end") << QStringLiteral("end.") << QStringLiteral("end");
    QTest::addRow("ellipsis") << QStringLiteral("end...") << QStringLiteral("end");
    QTest::addRow("money") << QStringLiteral("$3.50") << QStringLiteral("3.50");
    QTest::addRow("hyphen") << QStringLiteral("well-known") << QStringLiteral("well-known");
    QTest::addRow("dash alone") << QStringLiteral("—") << QString();
}

void TestSpeechRecognizer::dictionaryForms() {
    QFETCH(QString, token);
    QFETCH(QString, word);
    QCOMPARE(DictionaryWord(token), word);
}

void TestSpeechRecognizer::guessedPhonesAgreeWithTheDictionary() {
    // The dictionary is the independent reference: words it has, guessed as if it had not.
    SpeechRecognizer& recognizer = SpeechRecognizer::shared();
    const QStringList words =
        QStringLiteral("bridge river built hundred morning farmers crossed baskets fruit vegetables "
                       "market children middle watch boats winter higher anyone remember people "
                       "worried survive flood stones spring festival thank builders tourists "
                       "photographs visit thought language yellow measure church judge sing")
            .split(u' ');
    double sum = 0;
    for (const QString& word : words) {
        const QString guessed = GuessedPhones(word);
        QVERIFY2(!guessed.isEmpty(), qPrintable(word));
        sum += Agreement(Phones(guessed), Phones(recognizer.phones(word)));
    }
    const double mean = sum / double(words.size());
    QVERIFY2(mean >= 0.8, qPrintable(QString::number(mean)));
}

QTEST_GUILESS_MAIN(TestSpeechRecognizer)
#include "tst_speechrecognizer.moc"
