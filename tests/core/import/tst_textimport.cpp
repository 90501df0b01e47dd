/*
 * Tests ImportText, which turns a file of one of several kinds into plain text, and EpubBook's
 * chapter list. Each test writes its input into the one temporary folder the test object holds,
 * through write() or epub(), then compares the text ImportText returns, or checks that a failure's
 * message names the file. Plain text is tried in several encodings. HTML, SRT, WebVTT and LRC are
 * cut down to what is read or said. EPUB books are built on the fly with the zip command and read
 * chapter by chapter, from an EPUB 3 nav or an older NCX.
 */
#include "core/import/EpubBook.h"
#include "core/import/TextImport.h"
#include "core/text/AnsiCodec.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The encoder writes a byte order mark before the text, so these rows test UTF-16 that announces
// its own byte order.
QByteArray utf16(const QString& text, QStringEncoder::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

// A failed open or a short write aborts the whole test run through qFatal, rather than failing
// only the current test.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// An EPUB made with the zip command from files given as path -> content.
QString makeEpub(const QTemporaryDir& dir, const QString& name,
                 const QList<std::pair<QString, QByteArray>>& files) {
    // The files are laid out under "<name>.d" beside the archive. zip runs inside that folder, so
    // the archive holds the given relative paths in the given order; -X leaves out extra file
    // attributes.
    const QString root = dir.filePath(name + QStringLiteral(".d"));
    QStringList paths;
    for (const auto& [path, content] : files) {
        QDir().mkpath(QFileInfo(root + u'/' + path).path());
        QFile file(root + u'/' + path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write");
        file.write(content);
        paths.append(path);
    }
    const QString out = dir.filePath(name);
    QProcess zip;
    zip.setWorkingDirectory(root);
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-X"), out} + paths);
    // With no argument, waitForFinished waits up to 30 seconds. A timeout or a non-zero exit
    // aborts the run.
    if (!zip.waitForFinished() || zip.exitCode() != 0)
        qFatal("zip failed");
    return out;
}

// Builds the META-INF/container.xml text, whose single rootfile points at the package file at opf,
// a path counted from the archive's root.
QByteArray container(const char* opf) {
    return QByteArray("<?xml version=\"1.0\"?><container version=\"1.0\" "
                      "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
                      "full-path=\"") +
           opf + "\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>";
}

// The expected text drops the title, style, script, comment and noscript content. It decodes named
// and numeric entities, collapses runs of spaces, turns br into a line break and separates blocks
// with a blank line. An unknown entity such as &unknown; stays as written.
const char kFixture1[] = "<!DOCTYPE html><html><head><title>Not shown</title>\n"
                         "<style>p { color: red }</style><script>var a = \"<p>no</p>\";</script></head>\n"
                         "<body><!-- a comment <p>hidden</p> -->\n"
                         "<h1>Tom &amp; Jerry</h1>\n"
                         "<p>Caf&eacute;   owners\n"
                         "said &#8220;hi&#x201D; &mdash; twice.<br>Second line&nbsp;here.</p>\n"
                         "<div><p>Last <b>bold</b> <i>words</i> &unknown; 5 &lt; 6</p></div>\n"
                         "<noscript>enable scripts</noscript></body></html>";

// Two SRT cues. The numbers and timing lines go, and the italic tag and the {\an8} override are
// removed. A cue's two lines join with a space, and the cues are separated by one line break.
const char kFixture2[] = "1\n"
                         "00:00:01,000 --> 00:00:02,500\n"
                         "<i>Where are you</i>\n"
                         "going?\n"
                         "\n"
                         "2\n"
                         "00:00:03,000 --> 00:00:04,000\n"
                         "{\\an8}Home &amp; dry.\n";

// WebVTT whose header title, NOTE and STYLE blocks, cue identifier, cue settings, voice and class
// tags and inline timestamp must all vanish from the text.
const char kFixture3[] = "WEBVTT - a talk\n"
                         "\n"
                         "NOTE this is\n"
                         "not spoken\n"
                         "\n"
                         "STYLE\n"
                         "::cue { color: lime }\n"
                         "\n"
                         "intro\n"
                         "00:00.000 --> 00:02.000 align:start\n"
                         "<v Roger>Hello <c.loud>there</c>,\n"
                         "<00:00:01.000>everyone.\n"
                         "\n"
                         "00:02.500 --> 00:04.000\n"
                         "Thank you.\n";

// LRC with tag lines, a lyric carrying two time tags that must still appear once, and word-by-word
// timestamps inside a line.
const char kFixture4[] = "[ti:Song]\n"
                         "[ar:Someone]\n"
                         "[00:01.00][00:30.00]Row, row, row your boat\n"
                         "[00:05.20]<00:05.20>Gently <00:06.00>down <00:06.50>the stream\n";

// EPUB 3 package. The nav item is not in the spine, the cover comes before the first chapter, and
// one href holds a percent-encoded space that must match the file "one more.xhtml".
const char kFixture5[] =
    "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">\n"
    "<manifest><item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\" "
    "media-type=\"application/xhtml+xml\"/>\n"
    "<item id=\"cover\" href=\"text/cover.xhtml\" media-type=\"application/xhtml+xml\"/>\n"
    "<item id=\"c1\" href=\"text/one.xhtml\" media-type=\"application/xhtml+xml\"/>\n"
    "<item id=\"c1b\" href=\"text/one%20more.xhtml\" media-type=\"application/xhtml+xml\"/>\n"
    "<item id=\"c2\" href=\"text/two.xhtml\" media-type=\"application/xhtml+xml\"/></manifest>\n"
    "<spine><itemref idref=\"cover\"/><itemref idref=\"c1\"/><itemref idref=\"c1b\"/><itemref "
    "idref=\"c2\"/></spine></package>";

// Navigation with a landmarks nav that must be ignored, and a toc nav whose first link carries a
// fragment and inline bold markup.
const char kFixture6[] =
    "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\" "
    "xmlns:epub=\"http://www.idpf.org/2007/ops\">\n"
    "<body><nav epub:type=\"landmarks\"><ol><li><a href=\"text/cover.xhtml\">Cover</a></li></ol></nav>\n"
    "<nav epub:type=\"toc\"><ol><li><a href=\"text/one.xhtml#start\">Chapter <b>One</b></a></li>\n"
    "<li><a href=\"text/two.xhtml\">Chapter Two</a></li></ol></nav></body></html>";

// The XHTML head each EPUB 3 page begins with; page() adds the body fragment and the closing tags
// after it.
const char kFixture7[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?><html "
                         "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>";

// EPUB 2 package whose spine names the NCX item as its table of contents.
const char kFixture8[] =
    "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\">\n"
    "<manifest><item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n"
    "<item id=\"a\" href=\"a.html\" media-type=\"application/xhtml+xml\"/><item id=\"b\" href=\"b.html\" "
    "media-type=\"application/xhtml+xml\"/></manifest>\n"
    "<spine toc=\"ncx\"><itemref idref=\"a\"/><itemref idref=\"b\"/></spine></package>";

// NCX with two navPoints, the second pointing at a fragment inside its file.
const char kFixture9[] =
    "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\"><navMap>\n"
    "<navPoint id=\"p1\"><navLabel><text>First</text></navLabel><content src=\"a.html\"/></navPoint>\n"
    "<navPoint id=\"p2\"><navLabel><text>Second</text></navLabel><content "
    "src=\"b.html#x\"/></navPoint></navMap></ncx>";

} // namespace

// One temporary folder serves every test and data row. Rows that reuse a file name truncate and
// overwrite the earlier file.
class TextImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& bytes) { return writeFile(dir_, name, bytes); }
    QString epub(const QString& name, const QList<std::pair<QString, QByteArray>>& files) {
        return makeEpub(dir_, name, files);
    }

private slots:
    void plainTextInEveryEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Mixes accented Latin letters, curly quotes and CJK, so only the Unicode and gb18030 rows
        // can carry it.
        const QString text = QStringLiteral("Café owners said “hello”.\n中文翻译在这里。");
        QTest::newRow("utf-8") << text.toUtf8() << text;
        // The UTF-8 byte order mark must not appear in the result.
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << text;
        QTest::newRow("utf-16 le") << utf16(text, QStringEncoder::Utf16LE) << text;
        QTest::newRow("utf-16 be") << utf16(text, QStringEncoder::Utf16BE) << text;
        QTest::newRow("gb18030") << ansi::encode(text) << text;
        const QString shortText = QStringLiteral("Once upon a time.\n从前。");
        // Checks that a short gb18030 input is still decoded as such.
        QTest::newRow("short gb18030") << ansi::encode(shortText) << shortText;
        // The expected text keeps plain \n, so CRLF line ends must come back as single line
        // breaks.
        QTest::newRow("crlf") << QString(text).replace(u'\n', QStringLiteral("\r\n")).toUtf8() << text;
        const QString western =
            QStringLiteral("The café served crème brûlée; a naïve señor paid €5 for déjà vu.");
        // € becomes E because Latin-1 has no €. The row checks that single-byte Western text
        // decodes to the same characters Latin-1 gives.
        QTest::newRow("western") << QString(western).replace(u'€', u'E').toLatin1()
                                 << QString(western).replace(u'€', u'E');
    }
    void plainTextInEveryEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString path = write(QStringLiteral("t.txt"), bytes);
        QCOMPARE(ImportText(path), text);
    }

    void badFilesGetAMessageNamingThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Sixteen bytes with NUL bytes among them. The explicit length is needed because the
        // literal holds zeros.
        QTest::newRow("binary") << QStringLiteral("photo.txt")
                                << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("empty") << QStringLiteral("empty.txt") << QByteArray();
        // Markup only: once the script is dropped, nothing visible remains.
        QTest::newRow("only markup") << QStringLiteral("blank.html")
                                     << QByteArray("<html><script>x()</script></html>");
        // Cue numbers with no timing and no text.
        QTest::newRow("no cues") << QStringLiteral("none.srt") << QByteArray("1\n\n2\n");
        // Begins with the same two letters as a zip archive but is not one.
        QTest::newRow("not a zip") << QStringLiteral("fake.epub") << QByteArray("PK but not really");
        QTest::newRow("other format") << QStringLiteral("doc.pdf") << QByteArray("%PDF-1.4");
    }
    void badFilesGetAMessageNamingThem() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = write(name, bytes);
        const QString message = messageOf([&] { ImportText(path); });
        QVERIFY2(message.contains(name), qPrintable(message));
        // A path that was never written must also give a message naming it.
        QVERIFY(messageOf([&] {
                    ImportText(dir_.filePath(QStringLiteral("missing.txt")));
                }).contains(u"missing.txt"));
    }

    void webPagesGiveTheirVisibleText() {
        const QByteArray page = kFixture1;
        const QString path = write(QStringLiteral("page.html"), page);
        QCOMPARE(ImportText(path),
                 QStringLiteral("Tom & Jerry\n\nCafé owners said “hi” — twice.\nSecond line here.\n\n"
                                "Last bold words &unknown; 5 < 6"));
    }

    void webPagesInTheDeclaredCodePage() {
        // The meta declares gb2312 while the body bytes come from ansi::encode, so the text reads
        // back only if the declared code page is used.
        const QByteArray page =
            QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                       "</head><body><p>") +
            ansi::encode(QStringLiteral("你好 world")) + "</p></body></html>";
        QCOMPARE(ImportText(write(QStringLiteral("gb.htm"), page)), QStringLiteral("你好 world"));
    }

    void subtitlesGiveTheSpokenText() {
        const QString srt = write(QStringLiteral("film.srt"), kFixture2);
        QCOMPARE(ImportText(srt), QStringLiteral("Where are you going?\nHome & dry."));

        const QString vtt = write(QStringLiteral("talk.vtt"), kFixture3);
        QCOMPARE(ImportText(vtt), QStringLiteral("Hello there, everyone.\nThank you."));

        const QString lrc = write(QStringLiteral("song.lrc"), kFixture4);
        QCOMPARE(ImportText(lrc), QStringLiteral("Row, row, row your boat\nGently down the stream"));
    }

    void booksOpenAtAChapterOfTheirContents() {
        const QByteArray opf = kFixture5;
        const QByteArray nav = kFixture6;
        // Wraps a body fragment in the XHTML head and the closing tags.
        auto page = [](const char* body) { return QByteArray(kFixture7) + body + "</body></html>"; };
        const QString book =
            epub(QStringLiteral("book.epub"),
                 {{QStringLiteral("mimetype"), "application/epub+zip"},
                  {QStringLiteral("META-INF/container.xml"), container("OEBPS/book.opf")},
                  {QStringLiteral("OEBPS/book.opf"), opf},
                  {QStringLiteral("OEBPS/nav.xhtml"), nav},
                  {QStringLiteral("OEBPS/text/cover.xhtml"), page("<p>Cover</p>")},
                  {QStringLiteral("OEBPS/text/one.xhtml"), page("<h1>One</h1><p>It was cold.</p>")},
                  {QStringLiteral("OEBPS/text/one more.xhtml"), page("<p>Still cold.</p>")},
                  {QStringLiteral("OEBPS/text/two.xhtml"), page("<p>Spring came.</p>")}});
        // Titles come only from the toc nav, with the bold markup flattened; the landmarks link to
        // the cover adds no title.
        QCOMPARE(EpubBook(book).chapterTitles(),
                 (QStringList{QStringLiteral("Chapter One"), QStringLiteral("Chapter Two")}));
        // Chapter 0 runs from one.xhtml through "one more.xhtml", the spine item before the next
        // toc target. The cover, which comes before the first target, is in no chapter.
        QCOMPARE(ImportText(book, 0), QStringLiteral("One\n\nIt was cold.\n\nStill cold."));
        QCOMPARE(ImportText(book, 1), QStringLiteral("Spring came."));
        // There are only two chapters, so index 2 fails with a message naming the book.
        QVERIFY(messageOf([&] { ImportText(book, 2); }).contains(u"book.epub"));
    }

    void olderBooksUseTheirNcx() {
        const QByteArray opf = kFixture8;
        const QByteArray ncx = kFixture9;
        // This book has no mimetype entry, and ImportText still reads it.
        const QString book =
            epub(QStringLiteral("old.epub"),
                 {{QStringLiteral("META-INF/container.xml"), container("content.opf")},
                  {QStringLiteral("content.opf"), opf},
                  {QStringLiteral("toc.ncx"), ncx},
                  {QStringLiteral("a.html"), "<html><body><p>Alpha &amp; omega</p></body></html>"},
                  {QStringLiteral("b.html"), "<html><body><p>Beta</p></body></html>"}});
        // With no nav document, the titles come from the NCX navLabels.
        QCOMPARE(EpubBook(book).chapterTitles(),
                 (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
        QCOMPARE(ImportText(book, 1), QStringLiteral("Beta"));

        // Only a mimetype entry, with no container.xml, so no package file can be found.
        const QString broken =
            epub(QStringLiteral("broken.epub"), {{QStringLiteral("mimetype"), "application/epub+zip"}});
        QVERIFY(messageOf([&] { ImportText(broken); }).contains(u"broken.epub"));
    }
};

QTEST_GUILESS_MAIN(TextImportTest)
#include "tst_textimport.moc"
