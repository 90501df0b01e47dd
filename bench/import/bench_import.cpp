// Opening what a learner brings, against the plainest way to get the same text from disk:
//  - a 1 MB .txt in GB18030 (found by detection) against QFile::readAll + QString::fromUtf8 of
//    the same text stored as UTF-8;
//  - a 2 MB EPUB chapter (zip, OPF, table of contents, XHTML to text) against the same read of
//    the chapter's XHTML as a plain file.
// Each figure is the median of several runs; the ratio is printed last.
#include "core/import/TextImport.h"
#include "core/text/AnsiCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Runs the work rounds times and returns the middle time; with 9 rounds that is the fifth fastest
// (index 4), so up to four slow or four fast runs do not move it.
double medianMs(const std::function<void()>& run, int rounds = 9) {
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open or a short write stops the benchmark, since the timings would otherwise be
    // taken on a missing or partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Repeats the paragraph until the text holds at least size UTF-16 units, overshooting by less than
// one paragraph.
QString sampleText(qsizetype size) {
    const QString paragraph =
        QStringLiteral("The quick brown fox jumps over the lazy dog, and the learners read it aloud twice. "
                       "她说：“我们明天再读一遍。” Numbers such as 3.50 and 7 a.m. stay as they are.\n\n");
    QString text;
    while (text.size() < size)
        text += paragraph;
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;

    // The size counts characters, not bytes, so each file's size on disk depends on how its
    // encoding stores the Chinese characters.
    const QString text = sampleText(1024 * 1024 / 2);
    const QString gb = dir.filePath(QStringLiteral("book.txt"));
    const QString utf8 = dir.filePath(QStringLiteral("plain.utf8"));
    // The same text is written twice: through ansi::encode for the import that has to detect it,
    // and as UTF-8 for the baseline read.
    write(gb, ansi::encode(text));
    write(utf8, text.toUtf8());
    // Every timed call adds its result length here, so that the results are used, and the last
    // digit is printed at the end.
    qsizetype sink = 0;
    const auto readPlain = [&](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        sink += QString::fromUtf8(file.readAll()).size();
    };
    const double txt = medianMs([&] { sink += ImportText(gb).size(); });
    const double txtBase = medianMs([&] { readPlain(utf8); });

    // A book whose one chapter is 2 MB of XHTML.
    const QString root = dir.filePath(QStringLiteral("epub"));
    QDir().mkpath(root + QStringLiteral("/META-INF"));
    write(root + QStringLiteral("/mimetype"), "application/epub+zip");
    write(root + QStringLiteral("/META-INF/container.xml"),
          "<?xml version=\"1.0\"?><container "
          "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
          "<rootfile full-path=\"book.opf\"/></rootfiles></container>");
    // The manifest lists the navigation document and the chapter, but only the chapter is in the
    // spine.
    write(root + QStringLiteral("/book.opf"),
          "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\"><manifest>"
          "<item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\"/><item id=\"c\" href=\"chapter.xhtml\"/>"
          "</manifest><spine><itemref idref=\"c\"/></spine></package>");
    write(root + QStringLiteral("/nav.xhtml"),
          "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><nav type=\"toc\"><ol><li>"
          "<a href=\"chapter.xhtml\">One</a></li></ol></nav></body></html>");
    QByteArray chapter =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><body>";
    const QByteArray para =
        "<p class=\"body\">The <i>quick</i> brown fox &amp; the lazy dog &#8212; once more.</p>\n";
    // Grows the chapter to just over 2 * 1024 * 1024 bytes, then closes body and html.
    while (chapter.size() < 2 * 1024 * 1024)
        chapter += para;
    chapter += "</body></html>";
    write(root + QStringLiteral("/chapter.xhtml"), chapter);
    const QString book = dir.filePath(QStringLiteral("book.epub"));
    QProcess zip;
    zip.setWorkingDirectory(root);
    // Zips the folder's contents with the working directory at root and ".", so entries such as
    // mimetype and META-INF/container.xml sit at the top of the archive. A zip program must be on
    // the PATH.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), book, QStringLiteral(".")});
    // waitForFinished uses its default 30-second limit, and a timeout counts as a failure here.
    if (!zip.waitForFinished() || zip.exitCode() != 0)
        qFatal("zip failed");
    const double epub = medianMs([&] { sink += ImportText(book).size(); });
    const double epubBase = medianMs([&] { readPlain(root + QStringLiteral("/chapter.xhtml")); });

    out << "1 MB text file (GB18030, detected): " << txt << " ms; plain UTF-8 read: " << txtBase << " ms\n";
    out << "2 MB EPUB chapter: " << epub << " ms; plain read of its XHTML: " << epubBase << " ms\n";
    // Printing sink keeps the imports and reads from being skipped as unused work.
    out << "(budget: under 500 ms each; " << sink % 10 << ")\n";
    // Only the worse of the two ratios is printed, so one figure covers both kinds of import.
    out << "ratio " << std::max(txt / txtBase, epub / epubBase) << "\n";
    return 0;
}
