// "vbd assess" through the built program: a take of one sentence with a word respelled, from a
// sentence given as text or picked from a document, in two wave formats; usage errors.
#include "VbdRun.h"
#include "core/recognition/SyntheticTakes.h"
#include "support/TestEnvironment.h"

#include "core/documents/ReadingDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The take and talk.vbd are made once in initTestCase and shared through take_ and env by every
// data row and by usageAndBadInput; QtTest runs initTestCase before any of them.
class TestVbdAssess : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Path of the mono take as written; take-stereo.wav sits beside it in the same environment
    // folder.
    QString take_;

private slots:
    void initTestCase();
    void flagsTheWordSaidWrong_data();
    void flagsTheWordSaidWrong();
    void usageAndBadInput();
};

void TestVbdAssess::initTestCase() {
    // The voice says "sink" where the sentence reads "think", which gives the one mispronounced
    // word the assessment must flag; the result is checked before being dereferenced.
    const auto take =
        testsignal::SayWith(QStringLiteral("flite:slt"), QStringLiteral("I sink the weather will be fine."));
    QVERIFY(take);
    take_ = env.path(QStringLiteral("take.wav"));
    practice::WriteWaveFile(*take, take_);
    // Read as recordings are: here stereo at 44.1 kHz.
    QCOMPARE(QProcess::execute(QStringLiteral("sox"),
                               {take_, QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                                QStringLiteral("2"), env.path(QStringLiteral("take-stereo.wav"))}),
             0);
    ReadingDocument document;
    document.left = QStringLiteral("Good morning.\r\nI think the weather will be fine. See you.");
    WriteDocumentFile(env.path(QStringLiteral("talk.vbd")), document);
}

void TestVbdAssess::flagsTheWordSaidWrong_data() {
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<int>("thinkStart");
    // Positions count Unicode characters of the sentence: the emoji is one.
    QTest::newRow("text") << QStringList{QStringLiteral("--text"),
                                         QStringLiteral("😀 I think the weather will be fine.")}
                          << QStringLiteral("take.wav") << 4;
    QTest::newRow("document, stereo 44.1 kHz")
        << QStringList{env.path(QStringLiteral("talk.vbd")), QStringLiteral("--sentence"),
                       QStringLiteral("2")}
        << QStringLiteral("take-stereo.wav") << 2;
}

void TestVbdAssess::flagsTheWordSaidWrong() {
    QFETCH(QStringList, source);
    QFETCH(QString, audio);
    QFETCH(int, thinkStart);
    // Command line is assess, then the sentence source (--text with a string, or a document path
    // with --sentence), then --audio with the take and --json.
    const VbdRun run = RunVbd(env.programFolder(), QStringList{QStringLiteral("assess")} + source +
                                                       QStringList{QStringLiteral("--audio"), env.path(audio),
                                                                   QStringLiteral("--json")});
    QCOMPARE(run.exitCode, 0);
    // The JSON lists one entry per word of the sentence, with punctuation not counted: I, think,
    // the, weather, will, be, fine makes 7, so "think" is index 1 and "fine" index 6.
    const QJsonArray words = QJsonDocument::fromJson(run.out.toUtf8()).object().value(u"words").toArray();
    QCOMPARE(words.size(), 7);
    const QJsonObject think = words[1].toObject();
    QCOMPARE(think.value(u"text").toString(), QStringLiteral("think"));
    QCOMPARE(think.value(u"start").toInt(), thinkStart);
    QCOMPARE(think.value(u"length").toInt(), 5);
    QCOMPARE(think.value(u"ok").toBool(), false);
    // heard is the phonetic transcription of what was recognised, here the "sink" the voice
    // actually said.
    QCOMPARE(think.value(u"heard").toString(), QStringLiteral("sɪŋk"));
    // Only the start of the tip is fixed: the word, then the sound it expected and the sound it
    // heard.
    QVERIFY(think.value(u"tip").toString().startsWith(QStringLiteral("think：th 读成了 s")));
    // Times depend on the synthesis, so only their order and that the word starts after time zero
    // are checked.
    QVERIFY(think.value(u"begin_ms").toInt() > 0 &&
            think.value(u"end_ms").toInt() > think.value(u"begin_ms").toInt());
    const QJsonObject fine = words[6].toObject();
    QCOMPARE(fine.value(u"text").toString(), QStringLiteral("fine"));
    QCOMPARE(fine.value(u"ok").toBool(), true);
    QCOMPARE(fine.value(u"heard").toString(), QStringLiteral("faɪn"));
    // A word said right carries an empty tip.
    QCOMPARE(fine.value(u"tip").toString(), QString());
}

void TestVbdAssess::usageAndBadInput() {
    const QString folder = env.programFolder();
    const QString text = QStringLiteral("I think the weather will be fine.");
    // Silence: no words, and why.
    practice::WriteWaveFile(practice::AudioClip{std::vector<float>(32000, 0.0f), 16000},
                            env.path(QStringLiteral("quiet.wav")));
    // Two seconds of zero samples (32000 at 16000 Hz) is not an error: exit 0, an empty word list
    // on stdout, and the reason on stderr.
    VbdRun run =
        RunVbd(folder, {QStringLiteral("assess"), QStringLiteral("--text"), text, QStringLiteral("--audio"),
                        env.path(QStringLiteral("quiet.wav")), QStringLiteral("--json")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.trimmed(), QStringLiteral("{\"words\":[]}"));
    QVERIFY(run.err.contains(QStringLiteral("没有听到说话")));

    // Missing --audio is a usage error with exit 2, and the message names the option.
    run = RunVbd(folder, {QStringLiteral("assess"), QStringLiteral("--text"), text});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(QStringLiteral("--audio")));
    // An out-of-range sentence number is bad input (exit 1), and the message gives the document's
    // sentence count.
    run =
        RunVbd(folder, {QStringLiteral("assess"), env.path(QStringLiteral("talk.vbd")),
                        QStringLiteral("--sentence"), QStringLiteral("9"), QStringLiteral("--audio"), take_});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("3 sentences")), qPrintable(run.err));
    // A missing audio file exits 1 and the message names the file.
    run = RunVbd(folder, {QStringLiteral("assess"), QStringLiteral("--text"), text, QStringLiteral("--audio"),
                          env.path(QStringLiteral("missing.wav"))});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(QStringLiteral("missing.wav")));
}

QTEST_GUILESS_MAIN(TestVbdAssess)
#include "tst_vbdassess.moc"
