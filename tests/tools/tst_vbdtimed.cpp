/*
 * Drives "vbd speak" as a child process, feeding the text on standard input and asking for a wave
 * plus SRT, VTT, LRC and a JSON timeline beside it, then checks those files against the input and
 * against each other. Timeline entries must index the input exactly as given, counted in code
 * points, and must carry non-decreasing times. Each SRT cue start is checked against the first
 * non-silent sample of the written wave, read as 8-bit samples at 32 per millisecond. VTT and LRC
 * must hold as many cues as the SRT. Bad options and empty input complete it.
 */
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The samples of an 8-bit PCM wave file.
QByteArray waveData(const QByteArray& wav) {
    // Finds the first occurrence of the "data" tag and skips the tag and its four-byte size, so a
    // tag at offset 36 puts the first sample at 44; no tag gives empty samples, which makes every
    // cue check fail.
    const qsizetype at = wav.indexOf("data");
    return at < 0 ? QByteArray() : wav.mid(at + 8);
}

// The text as a list of Unicode characters, as the timeline counts them.
QList<uint> characters(const QString& text) {
    // Each code point becomes one element, so a surrogate pair such as an emoji counts once:
    // "\U0001F600 Hello" is 8 QChars but 7 entries here.
    return text.toUcs4();
}

} // namespace

// Every test runs speak through vbd with timedArgs, so all five output files land in the
// environment folder under one base name.
class VbdTimedTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    // Returns -1 when the program does not start, runs past 120 s or crashes; err is filled only
    // after a normal exit. Closing the write channel after the input gives the program end of
    // input, so an empty input still ends.
    int vbd(const QStringList& args, const QByteArray& input = {}, QString* err = nullptr) {
        QProcess process;
        process.setWorkingDirectory(env.programFolder());
        process.start(QStringLiteral(VBD_PROGRAM), args);
        if (!process.waitForStarted())
            return -1;
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        if (err)
            *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

    // Source "-" with the text supplied by vbd's input; the base name keeps each test's files
    // apart.
    QStringList timedArgs(const QString& name) {
        return {u"speak"_s,      u"-"_s,
                u"-o"_s,         env.path(name + u".wav"_s),
                u"--srt"_s,      env.path(name + u".srt"_s),
                u"--vtt"_s,      env.path(name + u".vtt"_s),
                u"--lrc"_s,      env.path(name + u".lrc"_s),
                u"--timeline"_s, env.path(name + u".json"_s)};
    }

private slots:
    // Entries index the input exactly as given, counting Unicode characters.
    void timelineIndexesTheInput_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("LF") << u"It\u2019s 3.5 well-known.\nSecond line here."_s;
        QTest::newRow("CR LF") << u"One line.\r\n\r\n\u201cDon\u2019t,\u201d she said."_s;
        QTest::newRow("emoji and Chinese") << u"\U0001F600 Hello \u4f60\u597d world. \U0001F389 Bye now."_s;
    }
    void timelineIndexesTheInput() {
        QFETCH(QString, text);
        QString err;
        // Input is sent as UTF-8, while start and length are compared in code points of the
        // decoded text.
        QCOMPARE(vbd(timedArgs(u"index"_s), text.toUtf8(), &err), 0);
        const QList<uint> input = characters(text);
        const QJsonObject root = QJsonDocument::fromJson(readAll(env.path(u"index.json"_s))).object();
        QVERIFY(!root[u"words"_s].toArray().isEmpty());
        QVERIFY(!root[u"sentences"_s].toArray().isEmpty());
        for (const QString& list : {u"words"_s, u"sentences"_s})
            for (const QJsonValue& value : root[list].toArray()) {
                const QJsonObject e = value.toObject();
                const qsizetype start = e[u"start"_s].toInteger();
                const qsizetype length = e[u"length"_s].toInteger();
                // Each entry must lie wholly inside the input and be non-empty; the slice rebuilt
                // from code points must equal the entry's text, so CR LF, curly quotes, emoji and
                // Chinese all have to be counted exactly as given.
                QVERIFY(start >= 0 && length > 0 && start + length <= input.size());
                QCOMPARE(QString::fromUcs4(
                             reinterpret_cast<const char32_t*>(input.mid(start, length).constData()), length),
                         e[u"text"_s].toString());
                QVERIFY(e[u"end_ms"_s].toInteger() >= e[u"begin_ms"_s].toInteger());
            }
    }

    // Each cue starts within 10 ms of its sentence's first sound in the wave written beside it.
    void cuesStartWithTheSound() {
        const QString text = u"The quick brown fox jumps over the lazy dog. She sells sea shells.\n"
                             u"Peter said: \"No!\" Then he left; it was 10.30. Really? Yes, really."_s;
        QString err;
        // --rate 3 is passed on to speak; the check below uses only the wave and the written cues.
        QCOMPARE(vbd(timedArgs(u"cue"_s) << u"--rate"_s << u"3"_s, text.toUtf8(), &err), 0);
        const QByteArray samples = waveData(readAll(env.path(u"cue.wav"_s)));
        const QString srt = QString::fromUtf8(readAll(env.path(u"cue.srt"_s)));
        static const QRegularExpression cueTime(u"^(\\d\\d):(\\d\\d):(\\d\\d),(\\d\\d\\d) --> "_s,
                                                QRegularExpression::MultilineOption);
        int cues = 0;
        for (auto it = cueTime.globalMatch(srt); it.hasNext(); ++cues) {
            const QRegularExpressionMatch m = it.next();
            // Converts the cue's hh:mm:ss,mmm start to milliseconds: 00:00:01,250 gives
            // (0*60+0)*60+1 = 1 s, so 1250 ms.
            const qint64 ms = ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 +
                               m.captured(3).toLongLong()) *
                                  1000 +
                              m.captured(4).toLongLong();
            // At 32 samples per millisecond the 1250 ms cue starts the search at byte 40000.
            qsizetype k = ms * 32;
            // 8-bit wave samples are unsigned with silence at 128, so a byte within 1 of 128
            // counts as silence and is skipped.
            while (k < samples.size() && std::abs(int(quint8(samples[k])) - 128) < 2)
                ++k;
            // The search never looks before the cue time, so only lateness is bounded: the first
            // sound must come at most 10 ms (320 samples) after the cue, and running off the end
            // of the samples fails.
            QVERIFY2(k < samples.size() && k / 32.0 - ms <= 10.0, qPrintable(m.captured(0)));
        }
        QVERIFY(cues >= 5);
        const QString vtt = QString::fromUtf8(readAll(env.path(u"cue.vtt"_s)));
        QVERIFY(vtt.startsWith(u"WEBVTT\n\n"_s));
        // Every VTT cue line carries " --> ", so the counts must match the SRT one for one.
        QCOMPARE(vtt.count(u" --> "_s), cues);
        const QStringList lrc =
            QString::fromUtf8(readAll(env.path(u"cue.lrc"_s))).split(u'\n', Qt::SkipEmptyParts);
        // One LRC line per cue; the first line holds both a line stamp in brackets and word stamps
        // in angle brackets, all within the first minute.
        QCOMPARE(lrc.size(), cues);
        QVERIFY(lrc.first().startsWith(u"[00:00."_s));
        QVERIFY(lrc.first().contains(u"<00:00."_s));
    }

    void errors() {
        QString err;
        // --srt as the last argument has no value: exit 1 with a message naming the option.
        QCOMPARE(vbd({u"speak"_s, u"-"_s, u"-o"_s, env.path(u"e.wav"_s), u"--srt"_s}, "Hi.", &err), 1);
        QVERIFY(err.contains(u"--srt needs a value"_s));
        // The VTT goes into a "none" folder the test never creates, so writing it fails with exit
        // 1 and the message names the file.
        QCOMPARE(
            vbd({u"speak"_s, u"-"_s, u"-o"_s, env.path(u"e.wav"_s), u"--vtt"_s, env.path(u"none/e.vtt"_s)},
                "Hi.", &err),
            1);
        QVERIFY(err.contains(u"e.vtt"_s));
    }

    void emptyText() {
        // Empty input still succeeds: the timeline holds empty lists with keys in this exact byte
        // form, and the VTT is only its header.
        QCOMPARE(vbd(timedArgs(u"empty"_s), {}), 0);
        QCOMPARE(readAll(env.path(u"empty.json"_s)), R"({"sentences":[],"words":[]})"_ba);
        QCOMPARE(readAll(env.path(u"empty.vtt"_s)), "WEBVTT\n\n"_ba);
    }
};

QTEST_GUILESS_MAIN(VbdTimedTest)
#include "tst_vbdtimed.moc"
