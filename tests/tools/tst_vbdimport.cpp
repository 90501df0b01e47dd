/*
 * Runs "vbd import" as a separate process and reads back what it writes. A plain text file and an
 * SRT file each become the left pane of the written document. Failures must exit 1, name the input
 * file and leave no output behind. Usage errors exit 2. The helper vbd runs every command from
 * env.programFolder(), and readAll returns empty bytes when a file cannot be opened.
 */
#include "VbdRun.h"
#include "support/TestEnvironment.h"

#include "core/documents/ReadingDocument.h"
#include "core/text/AnsiCodec.h"

#include <QTest>

using namespace Qt::StringLiterals;

class VbdImportTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    VbdRun vbd(const QStringList& args) { return RunVbd(env.programFolder(), args); }

private slots:
    void importsTheTextAsTheLeftPane() {
        // The bytes are produced by ansi::encode rather than written as UTF-8, so the Chinese line
        // only survives if import decodes that same encoding; the CR LF between the lines must
        // come back as a single LF.
        writeFile(env.path(u"story.txt"_s), ansi::encode(u"Once upon a time.\r\n从前。"_s));
        const VbdRun run = vbd({u"import"_s, env.path(u"story.txt"_s), u"-o"_s, env.path(u"story.vbd"_s)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(ReadDocumentFile(env.path(u"story.vbd"_s)).left, u"Once upon a time.\n从前。"_s);

        // Cue number and timing line are dropped and the cue's two lines are joined with a space,
        // so only "Hello, world." reaches the pane.
        writeFile(env.path(u"film.srt"_s), "1\n00:00:01,000 --> 00:00:02,000\nHello,\nworld.\n");
        QCOMPARE(vbd({u"import"_s, env.path(u"film.srt"_s), u"-o"_s, env.path(u"film.vbd"_s)}).exitCode, 0);
        QCOMPARE(ReadDocumentFile(env.path(u"film.vbd"_s)).left, u"Hello, world."_s);
    }

    void errorsLeaveTheSourceAndNameTheFile() {
        writeFile(env.path(u"keep.txt"_s), "Keep me.");
        // Output path equal to the input path is refused with exit 1, and the source's bytes must
        // be unchanged afterwards.
        const VbdRun same = vbd({u"import"_s, env.path(u"keep.txt"_s), u"-o"_s, env.path(u"keep.txt"_s)});
        QCOMPARE(same.exitCode, 1);
        QCOMPARE(readAll(env.path(u"keep.txt"_s)), QByteArray("Keep me."));

        // Bytes that are not text, including NULs, under a .txt name; the explicit length of 16
        // keeps the embedded NULs in the array.
        writeFile(env.path(u"image.txt"_s), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        const VbdRun binary = vbd({u"import"_s, env.path(u"image.txt"_s), u"-o"_s, env.path(u"x.vbd"_s)});
        QCOMPARE(binary.exitCode, 1);
        QVERIFY2(binary.err.contains(u"image.txt"_s), qPrintable(binary.err));
        // A failed import must not leave a partial document at the -o path.
        QVERIFY(!QFile::exists(env.path(u"x.vbd"_s)));

        // No -o is a usage error (exit 2), as is --chapter 0 with an output given.
        QCOMPARE(vbd({u"import"_s, env.path(u"keep.txt"_s)}).exitCode, 2);
        QCOMPARE(
            vbd({u"import"_s, env.path(u"keep.txt"_s), u"--chapter"_s, u"0"_s, u"-o"_s, u"y.vbd"_s}).exitCode,
            2);
    }

private:
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QTEST_GUILESS_MAIN(VbdImportTest)
#include "tst_vbdimport.moc"
