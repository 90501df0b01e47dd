// "vbd timeline" through the built program, on a reading we did not time ourselves.
#include "core/practice/ReadAloud.h"
#include "support/SoundFiles.h"
#include "support/TestEnvironment.h"

#include "core/documents/ReadingDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// exitCode keeps -1 when vbd gives up; out stays bytes because it is parsed as JSON or counted by
// line breaks directly.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// CR LF breaks and a blank line between paragraphs, as a document pane stores them. It holds 6
// sentences and 50 words (9+6+9+11+8+7). The fifth sentence has a question mark inside quotes that
// must not end the sentence.
const QString kText = QStringLiteral(
    "Maria opened the window and looked at the sky.\r\nIt was going to rain again! She sighed, took her "
    "umbrella, and left for work.\r\n\r\nOn the bus, a boy was reading a book about whales. \"Did you know "
    "they sing?\" he asked her. She smiled and said she did not.");

} // namespace

// Runs vbd timeline (and assess once) as a child process; each test writes its own document and
// synthesized reading, so the outputs can be checked against known sentence onsets.
class TestVbdTimeline : public QObject {
    Q_OBJECT
    TestEnvironment env;

    // The environment is a parameter so a test can point the program at a different media module.
    // There is no waitForStarted: a program that fails to start makes waitForFinished return
    // false, and the default Run with exit -1 comes back.
    Run vbd(const QStringList& args,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(env.programFolder());
        process.start(QStringLiteral(VBD_PROGRAM), args);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), process.readAllStandardOutput(),
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void sentencesOfARecording();
    void recordingsInOtherFormats_data();
    void recordingsInOtherFormats();
    void progressOnRequest();
    void usageAndBadInput();
};

void TestVbdTimeline::sentencesOfARecording() {
    ReadingDocument document;
    document.left = kText;
    const QString vbdFile = env.path(QStringLiteral("story.vbd"));
    WriteDocumentFile(vbdFile, document);
    // The timeline indexes the pane with LF breaks, so slices are taken from this form; using
    // kText with CR LF would shift each later position by one per break.
    const QString pane = QString(kText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The synthesized reading records where each sentence truly starts in onsetsMs, which is the
    // reference the timeline's sentence times are scored against.
    const testsignal::Reading reading =
        testsignal::ReadAloud(pane, QStringLiteral("en-gb"), 130, {700, 250, 1300, 450});
    const QString wave = env.path(QStringLiteral("story.wav"));
    practice::WriteWaveFile(reading.audio, wave);

    const Run run =
        vbd({QStringLiteral("timeline"), vbdFile, QStringLiteral("--audio"), wave, QStringLiteral("--json")});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject timeline = QJsonDocument::fromJson(run.out).object();
    // Every word is timed, in order, inside its sentence's time.
    const QJsonArray words = timeline.value(QStringLiteral("words")).toArray();
    // 50 is the word count of kText with punctuation and quotes left out.
    QCOMPARE(words.size(), 50);
    // Starting at -1 lets the first word begin at 0; each later word must begin no earlier than
    // the previous one ended.
    double last = -1;
    for (const QJsonValue& word : words) {
        const QJsonObject w = word.toObject();
        QCOMPARE(w.value(QStringLiteral("text")).toString(),
                 pane.mid(w.value(QStringLiteral("start")).toInteger(),
                          w.value(QStringLiteral("length")).toInteger()));
        QVERIFY(w.value(QStringLiteral("begin_ms")).toDouble() >= last);
        last = w.value(QStringLiteral("end_ms")).toDouble();
    }
    QCOMPARE(words[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Maria"));
    const QJsonArray sentences = timeline.value(QStringLiteral("sentences")).toArray();
    // One timeline sentence per recorded onset, 6 here.
    QCOMPARE(sentences.size(), qsizetype(reading.onsetsMs.size()));
    int within = 0;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QJsonObject s = sentences[i].toObject();
        const auto start = s.value(QStringLiteral("start")).toInteger();
        const auto length = s.value(QStringLiteral("length")).toInteger();
        // Positions count the pane's characters, where a line break is one.
        QCOMPARE(s.value(QStringLiteral("text")).toString(), pane.mid(start, length));
        QVERIFY(s.value(QStringLiteral("end_ms")).toDouble() >=
                s.value(QStringLiteral("begin_ms")).toDouble());
        // A sentence begins with its first phone, a stop's closure included.
        const double error = s.value(QStringLiteral("begin_ms")).toDouble() - reading.onsetsMs[size_t(i)];
        // The window is asymmetric: from 250 ms early to 150 ms late, because a begin time may
        // include a stop's closure before the onset.
        within += error >= -250 && error <= 150;
    }
    // With 6 sentences this needs within*100 >= 570, so all six must fall in the window.
    QVERIFY2(within * 100 >= 95 * int(sentences.size()), qPrintable(QString::fromUtf8(run.out)));
    // Index 4 is the fifth sentence: the quoted question and its speech tag stay one sentence.
    QCOMPARE(sentences[4].toObject().value(QStringLiteral("text")).toString(),
             QStringLiteral("\"Did you know they sing?\" he asked her."));

    // The second run reads the cached alignment and prints the same; the plain form is one line each.
    QCOMPARE(
        vbd({QStringLiteral("timeline"), vbdFile, QStringLiteral("--audio"), wave, QStringLiteral("--json")})
            .out,
        run.out);
    const Run plain = vbd({QStringLiteral("timeline"), vbdFile, QStringLiteral("--audio"), wave});
    QCOMPARE(plain.exitCode, 0);
    // Without --json, one line per sentence: 6 line breaks.
    QCOMPARE(plain.out.count('\n'), sentences.size());

    // The recording becomes subtitles and lyrics with word stamps, as a spoken export does.
    const QString srt = env.path(QStringLiteral("story.srt")), vtt = env.path(QStringLiteral("story.vtt")),
                  lrc = env.path(QStringLiteral("story.lrc"));
    // No --json here: the subtitle and lyric files are the outputs, and the exit code is the only
    // result checked on the process.
    const Run files =
        vbd({QStringLiteral("timeline"), vbdFile, QStringLiteral("--audio"), wave, QStringLiteral("--srt"),
             srt, QStringLiteral("--vtt"), vtt, QStringLiteral("--lrc"), lrc});
    QCOMPARE(files.exitCode, 0);
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The first cue is numbered 1 and starts within the first ten seconds.
    QVERIFY(read(srt).startsWith(QStringLiteral("1\n00:00:0")));
    QVERIFY(read(srt).contains(QStringLiteral("She smiled and said she did not.")));
    QVERIFY(read(vtt).startsWith(QStringLiteral("WEBVTT")));
    const QString lyrics = read(lrc);
    // Each word gets one angle-bracket stamp in the LRC, so the count equals the 50 timed words.
    QCOMPARE(lyrics.count(u'<'), words.size());
    QVERIFY2(lyrics.contains(QStringLiteral(">Maria")), qPrintable(lyrics));
}

// Two sentences read aloud; --progress writes its percentages to stderr, so stdout still holds
// exactly the two sentence lines.
void TestVbdTimeline::progressOnRequest() {
    ReadingDocument document;
    document.left = QStringLiteral("Good morning. How are you today?");
    const QString vbdFile = env.path(QStringLiteral("morning.vbd"));
    WriteDocumentFile(vbdFile, document);
    const QString wave = env.path(QStringLiteral("morning.wav"));
    practice::WriteWaveFile(
        testsignal::ReadAloud(document.left, QStringLiteral("en-gb"), 150, {300, 600}).audio, wave);
    const Run run = vbd(
        {QStringLiteral("timeline"), vbdFile, QStringLiteral("--audio"), wave, QStringLiteral("--progress")});
    QCOMPARE(run.exitCode, 0);
    // Both the 0 % and the 100 % progress lines must appear on stderr.
    QVERIFY2(run.err.contains(QStringLiteral("aligning 0 %")) &&
                 run.err.contains(QStringLiteral("aligning 100 %")),
             qPrintable(run.err));
    QCOMPARE(run.out.count('\n'), 2);

    // A recording with no speech is refused, and nothing is printed.
    const QString silent = env.path(QStringLiteral("silent.wav"));
    practice::WriteWaveFile(testsignal::Silence(5000), silent);
    const Run none = vbd({QStringLiteral("timeline"), vbdFile, QStringLiteral("--audio"), silent});
    // For timeline, silence is refused with exit 1 and stdout stays empty.
    QCOMPARE(none.exitCode, 1);
    QVERIFY2(none.err.contains(QStringLiteral("听不到说话声")), qPrintable(none.err));
    QVERIFY(none.out.isEmpty());
}

// An empty encoder means sox makes the file; the m4a row exists only in builds that define
// VBD_HAS_MEDIA_DECODER.
void TestVbdTimeline::recordingsInOtherFormats_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("encoder"); // a GStreamer encoder where sox cannot write the format
    QTest::newRow("mp3") << QStringLiteral("mp3") << QString();
    QTest::newRow("flac, 24-bit 96 kHz") << QStringLiteral("flac") << QString();
    QTest::newRow("ogg vorbis") << QStringLiteral("ogg") << QString();
#ifdef VBD_HAS_MEDIA_DECODER
    QTest::newRow("m4a") << QStringLiteral("m4a") << QStringLiteral("avenc_aac ! mp4mux");
#endif
}

// The wave is synthesized, converted to the row's format, and the decoded recording must still
// give each sentence within 150 ms of its true onset.
void TestVbdTimeline::recordingsInOtherFormats() {
    QFETCH(QString, extension);
    QFETCH(QString, encoder);
    ReadingDocument document;
    document.left = QStringLiteral("The rain stopped at noon.\r\nChildren ran out to play in the street.");
    const QString vbdFile = env.path(QStringLiteral("formats.vbd"));
    WriteDocumentFile(vbdFile, document);
    const testsignal::Reading reading =
        testsignal::ReadAloud(QString(document.left).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                              QStringLiteral("en-us"), 140, {500, 900});
    const QString wave = env.path(QStringLiteral("formats.wav"));
    practice::WriteWaveFile(reading.audio, wave);
    const QString recording = env.path(QStringLiteral("formats.") + extension);
    // Only the flac row gets -b 24 -r 96000, so that row also covers 24-bit samples at a high
    // rate.
    const QStringList rate = extension == u"flac" ? QStringList{QStringLiteral("-b"), QStringLiteral("24"),
                                                                QStringLiteral("-r"), QStringLiteral("96000")}
                                                  : QStringList();
    // A failed conversion fails the row before vbd runs.
    QVERIFY(encoder.isEmpty() ? soundfiles::Sox(wave, rate, recording)
                              : soundfiles::Gst(wave, encoder, recording));

    const Run run = vbd({QStringLiteral("timeline"), vbdFile, QStringLiteral("--audio"), recording,
                         QStringLiteral("--json")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QJsonArray sentences =
        QJsonDocument::fromJson(run.out).object().value(QStringLiteral("sentences")).toArray();
    QCOMPARE(sentences.size(), qsizetype(reading.onsetsMs.size()));
    for (qsizetype i = 0; i < sentences.size(); ++i)
        QVERIFY2(std::abs(sentences[i].toObject().value(QStringLiteral("begin_ms")).toDouble() -
                          reading.onsetsMs[size_t(i)]) <= 150,
                 qPrintable(QString::fromUtf8(run.out)));

    if (!encoder.isEmpty()) {
        // Without the media module, what is missing is named and nothing is printed (assess, since the
        // timeline of this recording is now cached).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The media module variable is pointed at a file the test never creates, so the module
        // cannot be loaded for this run.
        environment.insert(QStringLiteral("VERBALOOM_MEDIA_MODULE"), env.path(QStringLiteral("none.so")));
        const Run missing = vbd({QStringLiteral("assess"), QStringLiteral("--text"),
                                 QStringLiteral("The rain stopped."), QStringLiteral("--audio"), recording},
                                environment);
        QCOMPARE(missing.exitCode, 1);
        // The message names the expected library file, and nothing reaches stdout.
        QVERIFY2(missing.err.contains(QStringLiteral("liblectern-media.so")), qPrintable(missing.err));
        QVERIFY(missing.out.isEmpty());
    }
}

void TestVbdTimeline::usageAndBadInput() {
    // --help exits 0 and prints usage on stdout.
    const Run help = vbd({QStringLiteral("timeline"), QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("usage: vbd timeline"));

    const QString vbdFile = env.path(QStringLiteral("short.vbd"));
    ReadingDocument document;
    document.left = QStringLiteral("Hello there.");
    WriteDocumentFile(vbdFile, document);
    // A missing --audio exits 1 here, and the message names the option and includes the usage
    // text.
    const Run noAudio = vbd({QStringLiteral("timeline"), vbdFile});
    QCOMPARE(noAudio.exitCode, 1);
    QVERIFY(noAudio.err.contains(QStringLiteral("--audio")) &&
            noAudio.err.contains(QStringLiteral("usage:")));

    const QString notWave = env.path(QStringLiteral("not.wav"));
    // Text content under a .wav name: refused with exit 1 and nothing on stdout.
    QFile file(notWave);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is no wave file");
    file.close();
    const Run bad = vbd({QStringLiteral("timeline"), vbdFile, QStringLiteral("--audio"), notWave});
    QCOMPARE(bad.exitCode, 1);
    QVERIFY2(bad.err.contains(QStringLiteral("无法读取音频")), qPrintable(bad.err));
    QVERIFY(bad.out.isEmpty());

    // A path with no file behind it: stderr starts with the command name and "cannot read".
    const Run missing = vbd({QStringLiteral("timeline"), vbdFile, QStringLiteral("--audio"),
                             env.path(QStringLiteral("none.wav"))});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.startsWith(QStringLiteral("vbd timeline: cannot read")));
}

QTEST_GUILESS_MAIN(TestVbdTimeline)
#include "tst_vbdtimeline.moc"
