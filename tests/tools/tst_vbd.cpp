/*
 * Runs the built vbd program as a child process, with the test's private program folder as its
 * working directory, and checks what it prints and writes. A table of command lines fixes the exit
 * code for each case: 0 for success and help, 1 for unreadable or invalid input and files, and 2
 * for wrong usage. The table also fixes which stream carries the message and requires that a
 * failed run leaves no output file behind. Further cases encode text with several fields, decode
 * it back as JSON and plain text, and check the header of the wave file that speak writes.
 */
#include "VbdRun.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// Command lines in the tables below, written as plain UTF-8 literals.
QStringList words(std::initializer_list<const char*> items) {
    // Each item is read as UTF-8, so command-line words with Chinese characters or emoji reach vbd
    // unchanged.
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

} // namespace

class VbdTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    VbdRun vbd(const QStringList& args, const QByteArray& input = {}) {
        return RunVbd(env.programFolder(), args, input);
    }

    QJsonObject decodeJson(const QStringList& args, const QByteArray& input = {}) {
        // A failed run prints its standard error as a warning. The JSON comparison then fails
        // against an empty object, because unparsable output yields no object.
        const VbdRun run = vbd(args, input);
        if (run.exitCode != 0)
            qWarning() << run.err;
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }

private slots:
    void initTestCase() {
        // These files are written into the program folder, which is vbd's working directory, so
        // the table's bare file names reach them.
        writeFile(env.path(QStringLiteral("latin1.txt")), "caf\xe9\n");
        writeFile(env.path(QStringLiteral("plain.txt")), "plain\n");
        writeFile(env.path(QStringLiteral("nul.txt")), QByteArray("one\ntw\0o\n", 9));
    }

    void exitCodesAndMessages_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // on stdout for exit 0, on stderr otherwise

        const auto row = [](const char* name, std::initializer_list<const char*> args, int code,
                            const char* message, const QByteArray& input = {}) {
            QTest::newRow(name) << words(args) << input << code << QString::fromUtf8(message);
        };
        row("no arguments", {}, 2, "usage: vbd");
        row("help", {"--help"}, 0, "usage: vbd COMMAND");
        row("decode help", {"decode", "--help"}, 0, "usage: vbd decode");
        row("encode help", {"encode", "--help"}, 0, "usage: vbd encode");
        row("speak help", {"speak", "--help"}, 0, "usage: vbd speak");
        row("unknown command", {"recode"}, 2, "recode");
        row("decode without file", {"decode", "--json"}, 2, "usage: vbd decode");
        row("decode unknown option", {"decode", "--xml", "a.vbd"}, 2, "--xml");
        row("decode missing file", {"decode", "missing.vbd"}, 1, "missing.vbd");
        row("encode without -o", {"encode", "--left", "plain.txt"}, 2, "-o");
        row("encode unknown option", {"encode", "--bogus", "x", "-o", "out.vbd"}, 2, "--bogus");
        row("encode option at the end", {"encode", "-o", "out.vbd", "--bogus"}, 2, "--bogus");
        row("encode option without value", {"encode", "-o"}, 2, "-o needs a value");
        row("encode missing text file", {"encode", "--left", "missing.txt", "-o", "out.vbd"}, 1,
            "missing.txt");
        row("encode Latin-1 file", {"encode", "--right", "latin1.txt", "-o", "out.vbd"}, 1, "latin1.txt");
        row("encode Latin-1 on stdin", {"encode", "-o", "out.vbd"}, 1, "standard input", "caf\xe9");
        // Standard input can feed only one field, so asking it for two is a usage error with exit
        // code 2.
        row("encode two fields from stdin", {"encode", "--left", "-", "--notes", "-", "-o", "out.vbd"}, 2,
            "standard input");
        // A document cannot hold U+0000, and speech would stop there: the rest would be lost.
        row("encode NUL in a file", {"encode", "--left", "nul.txt", "-o", "out.vbd"}, 1,
            "nul.txt: a NUL character (U+0000) at line 2, column 3");
        row("encode NUL on stdin", {"encode", "-o", "out.vbd"}, 1,
            "standard input: a NUL character (U+0000) at line 1, column 5",
            QByteArray("\xf0\x9f\x98\x80 Hi\0!", 9));
        row("speak NUL on stdin", {"speak", "-", "-o", "out.wav"}, 1,
            "standard input: a NUL character (U+0000) at line 3, column 1", QByteArray("A.\r\nB.\n\0C.", 9));
        row("encode into a missing folder", {"encode", "--left", "plain.txt", "-o", "no/such/out.vbd"}, 1,
            "out.vbd");
    }
    void exitCodesAndMessages() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Both possible outputs are removed first, so the check that a failed run created nothing
        // cannot be fooled by an earlier row.
        const QStringList outputs{env.path(QStringLiteral("out.vbd")), env.path(QStringLiteral("out.wav"))};
        for (const QString& output : outputs)
            QFile::remove(output);
        const VbdRun run = vbd(args, input);
        QCOMPARE(run.exitCode, exitCode);
        // A success prints only to standard output, and a failure only to standard error.
        if (exitCode == 0) {
            QVERIFY2(run.out.contains(message), qPrintable(run.out));
            QCOMPARE(run.err, QString());
        } else {
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
            QCOMPARE(run.out, QString());
            for (const QString& output : outputs)
                QVERIFY(!QFile::exists(output));
        }
    }

    void encodeThenDecodeKeepsEveryField() {
        // A byte order mark and the editor's final line break are not part of the text.
        writeFile(env.path(QStringLiteral("left.txt")), "\xef\xbb\xbfHello 你好 😀\r\nsecond line\r\n");
        writeFile(env.path(QStringLiteral("right.txt")), "中文翻译 🎉\n\n");
        const VbdRun encode =
            vbd(words({"encode", "--left", "left.txt", "--right", "right.txt", "--notes", "-", "--audio-url",
                       "http://example.com/朗读.mp3", "--audio-file", "/home/u/朗读 😀.wav", "-o", "doc.vbd"}),
                "笔记 𠀀\n");
        QCOMPARE(encode.exitCode, 0);
        QCOMPARE(encode.err, QString());

        // The expected values show what encode keeps and drops. The left text loses its byte order
        // mark and final line break, and its CR LF comes back as LF. The right text loses one of
        // its two final breaks. The notes lose the break that ended standard input.
        const QJsonObject expected{{u"left"_s, u"Hello 你好 😀\nsecond line"_s},
                                   {u"right"_s, u"中文翻译 🎉\n"_s},
                                   {u"notes"_s, u"笔记 𠀀"_s},
                                   {u"audio_url"_s, u"http://example.com/朗读.mp3"_s},
                                   {u"audio_file"_s, u"/home/u/朗读 😀.wav"_s}};
        QCOMPARE(decodeJson(words({"decode", "--json", "doc.vbd"})), expected);
        // The same document fed through standard input, with "-" placed before --json, must decode
        // to the same object.
        QCOMPARE(decodeJson(words({"decode", "-", "--json"}), readAll(env.path(QStringLiteral("doc.vbd")))),
                 expected);

        const VbdRun plain = vbd(words({"decode", "doc.vbd"}));
        QCOMPARE(plain.exitCode, 0);
        // Plain decoding prints each field under a "== name ==" heading followed by a line break,
        // with the left field first.
        QVERIFY(plain.out.startsWith(u"== left ==\nHello 你好 😀\nsecond line\n== right ==\n"_s));
        QVERIFY(plain.out.contains(u"== audio_file ==\n/home/u/朗读 😀.wav\n"_s));
    }

    void encodeWithoutTextOptionsReadsTheLeftText() {
        const VbdRun encode = vbd(words({"encode", "-o", "stdin.vbd"}), "只有左边 🙂\n");
        QCOMPARE(encode.exitCode, 0);
        // With no text option, standard input becomes the left field, and the other fields still
        // appear as empty strings.
        const QJsonObject expected{{u"left"_s, u"只有左边 🙂"_s},
                                   {u"right"_s, u""_s},
                                   {u"notes"_s, u""_s},
                                   {u"audio_url"_s, u""_s},
                                   {u"audio_file"_s, u""_s}};
        QCOMPARE(decodeJson(words({"decode", "--json", "stdin.vbd"})), expected);
    }

    void speakWritesPcmWave() {
        QCOMPARE(vbd(words({"encode", "-o", "speak.vbd"}), "Hello, this is a test.").exitCode, 0);
        const VbdRun speak = vbd(words({"speak", "speak.vbd", "-o", "speak.wav"}));
        QVERIFY2(speak.exitCode == 0, qPrintable(speak.err));

        const QByteArray wav = readAll(env.path(QStringLiteral("speak.wav")));
        QVERIFY(wav.size() > 12);
        QCOMPARE(wav.first(4), QByteArray("RIFF"));
        // The RIFF size counts everything after its own eight bytes, so a 1000-byte file must
        // store 992.
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
        QCOMPARE(wav.sliced(8, 4), QByteArray("WAVE"));
        bool format = false;
        quint32 dataSize = 0;
        // The loop walks the chunks and stops when fewer than eight bytes remain for a chunk
        // header. Each chunk's stated size must fit inside the file before its body is read.
        for (qsizetype at = 12; at + 8 <= wav.size();) {
            const QByteArray id = wav.sliced(at, 4);
            const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
            QVERIFY(at + 8 + qsizetype(size) <= wav.size());
            const char* body = wav.constData() + at + 8;
            if (id == "fmt ") {
                QVERIFY(size >= 16);
                // The fields checked are the format tag (PCM), the channel count (one), the sample
                // rate (32000), the byte rate, the block alignment (one byte) and the bits per
                // sample (eight).
                QCOMPARE(qFromLittleEndian<quint16>(body), quint16(1)); // PCM
                QCOMPARE(qFromLittleEndian<quint16>(body + 2), quint16(1));
                QCOMPARE(qFromLittleEndian<quint32>(body + 4), quint32(32000));
                QCOMPARE(qFromLittleEndian<quint32>(body + 8), quint32(32000)); // bytes per second
                QCOMPARE(qFromLittleEndian<quint16>(body + 12), quint16(1));
                QCOMPARE(qFromLittleEndian<quint16>(body + 14), quint16(8));
                format = true;
            } else if (id == "data") {
                dataSize = size;
            }
            // A chunk with an odd size is followed by one pad byte, so a 7-byte chunk advances the
            // position by 16.
            at += 8 + size + (size & 1);
        }
        QVERIFY(format);
        QVERIFY(dataSize > 0);
    }
};

QTEST_GUILESS_MAIN(VbdTest)
#include "tst_vbd.moc"
