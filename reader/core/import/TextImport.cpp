/*
 * ImportText picks a converter by the file's lower-case suffix. Plain-text formats are read
 * through decodedFile, which loads at most kMaxTextBytes, decodes the bytes and turns every line
 * break into "\n"; an EPUB chapter comes from EpubBook instead. The result then loses its zero
 * characters and is rejected when only whitespace is left. Every failure becomes a UserError built
 * by fail, so the message always names the file. suffixes() feeds only the name checks and the
 * dialog patterns; ImportText keeps its own branches.
 */
#include "TextImport.h"

#include "EpubBook.h"
#include "HtmlText.h"
#include "SubtitleText.h"
#include "TextDecoding.h"
#include "core/UserError.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Far beyond any text a learner reads at once; anything larger is not such a text.
constexpr qint64 kMaxTextBytes = 64 * 1024 * 1024;

// Built once on the first call and shared by IsImportableFile and ImportFilePatterns. Its order is
// the order of the dialog patterns. A suffix added here but not to ImportText passes the name
// check and then fails with the unsupported-format message.
const QStringList& suffixes() {
    static const QStringList list = {QStringLiteral("txt"),   QStringLiteral("html"), QStringLiteral("htm"),
                                     QStringLiteral("xhtml"), QStringLiteral("epub"), QStringLiteral("srt"),
                                     QStringLiteral("vtt"),   QStringLiteral("lrc")};
    return list;
}

// Only the text after the last dot counts: "Notes.TXT" gives "txt" and "a.tar.srt" gives "srt". A
// name with no dot gives "", which matches nothing.
QString suffixOf(const QString& fileName) {
    return QFileInfo(fileName).suffix().toLower();
}

[[noreturn]] void fail(const QString& fileName, const QString& why) {
    // Only the base name goes into the message, not the whole path.
    throw UserError(QStringLiteral("无法导入文件“%1”：%2").arg(QFileInfo(fileName).fileName(), why));
}

QString decodedFile(const QString& fileName, bool html) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        fail(fileName, file.errorString());
    // Checked before readAll, so an oversized file is never loaded. A file of exactly 64 MiB
    // (67,108,864 bytes) still passes.
    if (file.size() > kMaxTextBytes)
        fail(fileName, QStringLiteral("文件太大。"));
    const QByteArray bytes = file.readAll();
    // readAll can stop early on a read error and return partial bytes, so the error is checked
    // after it.
    if (file.error() != QFileDevice::NoError)
        fail(fileName, file.errorString());
    std::optional<QString> text;
    // A byte order mark outranks the page's declared charset, so DecodeText reads the mark
    // instead. With no declared charset, DecodeAs gets an empty name and returns nothing. Bytes
    // that do not fit the declared charset also fall through to DecodeText.
    if (html && !bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") &&
        !bytes.startsWith("\xFE\xFF"))
        text = DecodeAs(bytes, HtmlDeclaredCharset(bytes));
    if (!text)
        text = DecodeText(bytes);
    if (!text)
        fail(fileName, QStringLiteral("这不是文本文件，或者它的编码无法识别。"));
    // "\r\n" must go first: done the other way round, "a\r\nb" would become "a\n\nb".
    text->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->replace(u'\r', u'\n');
    return *text;
}

} // namespace

// Decided by the name alone; the contents are not opened.
bool IsImportableFile(const QString& fileName) {
    return suffixes().contains(suffixOf(fileName));
}

bool IsEpubFile(const QString& fileName) {
    return suffixOf(fileName) == u"epub";
}

// For example "*.txt *.html *.htm *.xhtml *.epub *.srt *.vtt *.lrc", in the list's order.
QString ImportFilePatterns() {
    QStringList patterns;
    for (const QString& suffix : suffixes())
        patterns.append(QStringLiteral("*.") + suffix);
    return patterns.join(u' ');
}

// chapter is used only for EPUB and ignored for every other suffix.
QString ImportText(const QString& fileName, qsizetype chapter) {
    const QString suffix = suffixOf(fileName);
    QString text;
    // The size cap and the line-break rewriting of decodedFile are not applied on this path.
    if (suffix == u"epub")
        text = EpubBook(fileName).chapterText(chapter);
    else if (suffix == u"html" || suffix == u"htm" || suffix == u"xhtml")
        text = HtmlToText(decodedFile(fileName, true));
    else if (suffix == u"srt")
        text = SrtToText(decodedFile(fileName, false));
    else if (suffix == u"vtt")
        text = VttToText(decodedFile(fileName, false));
    else if (suffix == u"lrc")
        text = LrcToText(decodedFile(fileName, false));
    else if (suffix == u"txt")
        text = decodedFile(fileName, false);
    else
        fail(fileName, QStringLiteral("不支持这种文件格式。"));
    // The reading document cannot hold a zero character, and speech would stop at it.
    text.remove(QChar(0));
    // Text of only spaces and line breaks is refused, but the text that passes is returned
    // untrimmed.
    if (text.trimmed().isEmpty())
        fail(fileName, QStringLiteral("文件中没有文字。"));
    return text;
}
