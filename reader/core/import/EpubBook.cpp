/*
 * Opens an EPUB as a zip archive, lists its chapters, and extracts each chapter's text on demand.
 * The constructor follows META-INF/container.xml to the package document, maps manifest ids to
 * archive paths and builds the spine in reading order. It then reads the EPUB 3 navigation
 * document, or failing that the EPUB 2 NCX, to decide where chapters start. chapterText reads the
 * spine documents from a chapter's start up to the next chapter's start, decodes them and strips
 * their HTML. Each failure goes through fail, which throws a UserError naming the book's file.
 */
#include "EpubBook.h"

#include "HtmlText.h"
#include "TextDecoding.h"
#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {

// No part of a book is read beyond this; a larger entry is damage or a zip bomb.
constexpr zip_uint64_t kMaxEntryBytes = 64 * 1024 * 1024;

[[noreturn]] void fail(const QString& fileName, const QString& why) {
    throw UserError(QStringLiteral("无法读取电子书“%1”：%2").arg(QFileInfo(fileName).fileName(), why));
}

// A path inside the archive from an href relative to the document at base.
QString resolve(const QString& base, const QString& href) {
    // The fragment is cut off and percent escapes are decoded before the path is joined to the
    // folder of base. For base "OEBPS/content.opf" and href "text/ch%201.xhtml#p3" the result is
    // "OEBPS/text/ch 1.xhtml". A pure fragment link, or a result starting with "../", comes back
    // empty.
    QString path = QUrl::fromPercentEncoding(href.section(u'#', 0, 0).toUtf8());
    if (path.isEmpty())
        return {};
    const QString folder = base.contains(u'/') ? base.section(u'/', 0, -2) + u'/' : QString();
    path = QDir::cleanPath(folder + path);
    return path.startsWith(QLatin1String("../")) ? QString() : path;
}

QString readerText(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
}

struct TocEntry {
    QString title;
    QString path;
};

// EPUB 3: the <nav epub:type="toc"> of the navigation document.
QList<TocEntry> navEntries(const QByteArray& bytes, const QString& base) {
    QList<TocEntry> entries;
    QXmlStreamReader xml(bytes);
    // Depth counter: a nav whose type list holds "toc" starts the count, and navs nested inside it
    // add to it. Links are gathered until the toc nav's own end tag brings the count back to 0.
    int inToc = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"nav") {
            const QXmlStreamAttributes attributes = xml.attributes();
            bool toc = false;
            // QXmlStreamAttribute::name is the local name, so epub:type matches "type".
            for (const QXmlStreamAttribute& attribute : attributes)
                if (attribute.name() == u"type" && attribute.value().split(u' ').contains(u"toc"))
                    toc = true;
            if (toc || inToc)
                ++inToc;
        } else if (xml.isEndElement() && xml.name() == u"nav" && inToc) {
            --inToc;
        } else if (inToc && xml.isStartElement() && xml.name() == u"a") {
            const QString href = xml.attributes().value(QLatin1String("href")).toString();
            // readerText consumes the link's content, child elements included, up to its end tag.
            entries.append({readerText(xml), resolve(base, href)});
        }
    }
    return entries;
}

// EPUB 2: the navPoints of the NCX, in document order.
QList<TocEntry> ncxEntries(const QByteArray& bytes, const QString& base) {
    QList<TocEntry> entries;
    QXmlStreamReader xml(bytes);
    QString title;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A navPoint start clears the title, so the first text after it, its label, names the
        // entry, and the content element that follows supplies the path. A nested navPoint
        // therefore gets its own label even though its parent's entry was already appended.
        if (xml.name() == u"navPoint")
            title.clear();
        else if (xml.name() == u"text" && title.isEmpty())
            title = readerText(xml);
        else if (xml.name() == u"content")
            entries.append({title, resolve(base, xml.attributes().value(QLatin1String("src")).toString())});
    }
    return entries;
}

} // namespace

EpubBook::EpubBook(const QString& fileName) : fileName_(fileName), archive_(nullptr, zip_discard) {
    int error = 0;
    // archive_ owns the handle; zip_discard closes it without writing anything back.
    archive_.reset(zip_open(QFile::encodeName(fileName_).constData(), ZIP_RDONLY, &error));
    if (!archive_)
        fail(fileName_, QStringLiteral("不是 EPUB 电子书（无法作为 zip 文件打开）。"));
    const QString container = QString::fromUtf8(entry(QStringLiteral("META-INF/container.xml")));
    QXmlStreamReader containerXml(container);
    QString packagePath;
    while (!containerXml.atEnd() && packagePath.isEmpty()) {
        containerXml.readNext();
        if (containerXml.isStartElement() && containerXml.name() == u"rootfile")
            packagePath = containerXml.attributes().value(QLatin1String("full-path")).toString();
    }
    if (packagePath.isEmpty())
        fail(fileName, QStringLiteral("找不到书的目录信息。"));

    QHash<QString, QString> hrefs; // manifest id -> path
    QString navPath, ncxId;
    QStringList spineIds;
    QXmlStreamReader package(entry(packagePath));
    while (!package.atEnd()) {
        package.readNext();
        if (!package.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = package.attributes();
        if (package.name() == u"item") {
            // Manifest hrefs are relative to the package document, so they resolve against
            // packagePath.
            const QString path = resolve(packagePath, attributes.value(QLatin1String("href")).toString());
            hrefs.insert(attributes.value(QLatin1String("id")).toString(), path);
            if (attributes.value(QLatin1String("properties")).split(u' ').contains(u"nav"))
                navPath = path;
        } else if (package.name() == u"spine") {
            ncxId = attributes.value(QLatin1String("toc")).toString();
        } else if (package.name() == u"itemref") {
            spineIds.append(attributes.value(QLatin1String("idref")).toString());
        }
    }
    if (package.hasError())
        fail(fileName, QStringLiteral("书的目录信息已损坏。"));
    // Itemrefs whose idref is not in the manifest are skipped instead of failing the book.
    for (const QString& id : spineIds)
        if (const QString path = hrefs.value(id); !path.isEmpty())
            spine_.append(path);
    if (spine_.isEmpty())
        fail(fileName, QStringLiteral("书中没有章节。"));

    QList<TocEntry> toc;
    if (!navPath.isEmpty())
        toc = navEntries(entry(navPath), navPath);
    // The NCX is tried only when there is no nav document or it gave no entries; the spine's toc
    // attribute names the NCX's manifest id.
    if (toc.isEmpty() && hrefs.contains(ncxId))
        toc = ncxEntries(entry(hrefs.value(ncxId)), hrefs.value(ncxId));
    for (const TocEntry& item : toc) {
        const qsizetype document = spine_.indexOf(item.path);
        // Entries must point into the spine and move strictly forward, so each chapter spans at
        // least one document. For targets at spine indexes 1, 1, 3, 2, chapters start at 1 and 3;
        // the repeated entry and the backward one are dropped. Documents before the first chapter
        // belong to no chapter.
        if (document < 0 || (!chapters_.isEmpty() && document <= chapters_.last().firstDocument))
            continue;
        // An untitled entry is named after its document's file name with the last extension
        // removed.
        chapters_.append(
            {item.title.isEmpty() ? QFileInfo(item.path).completeBaseName() : item.title, document});
    }
    // A book without a usable table of contents: every document is a chapter.
    if (chapters_.isEmpty())
        for (qsizetype i = 0; i < spine_.size(); ++i)
            chapters_.append({QFileInfo(spine_[i]).completeBaseName(), i});
}

QStringList EpubBook::chapterTitles() const {
    QStringList titles;
    for (const Chapter& chapter : chapters_)
        titles.append(chapter.title);
    return titles;
}

QString EpubBook::chapterText(qsizetype chapter) const {
    if (chapter < 0 || chapter >= chapters_.size())
        fail(fileName_,
             QStringLiteral("书中没有第 %1 章（共 %2 章）。").arg(chapter + 1).arg(chapters_.size()));
    // A chapter ends where the next chapter begins; the last chapter ends at the end of the spine.
    const qsizetype end =
        chapter + 1 < chapters_.size() ? chapters_[chapter + 1].firstDocument : spine_.size();
    QStringList parts;
    for (qsizetype i = chapters_[chapter].firstDocument; i < end; ++i) {
        const QByteArray bytes = entry(spine_[i]);
        // The charset the page declares is tried first, and DecodeText is the fallback when that
        // gives nothing.
        std::optional<QString> text = DecodeAs(bytes, HtmlDeclaredCharset(bytes));
        if (!text)
            text = DecodeText(bytes);
        if (!text)
            fail(fileName_, QStringLiteral("章节“%1”不是文本。").arg(spine_[i]));
        // Documents with no visible text are skipped so they add no empty paragraphs; the rest are
        // separated by a blank line.
        if (const QString plain = HtmlToText(*text); !plain.isEmpty())
            parts.append(plain);
    }
    return parts.join(QStringLiteral("\n\n"));
}

QByteArray EpubBook::entry(const QString& path) const {
    const QByteArray name = path.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known before reading, both for the limit check and to size the buffer.
    if (zip_stat(archive_.get(), name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        fail(fileName_, QStringLiteral("书中缺少“%1”。").arg(path));
    if (stat.size > kMaxEntryBytes)
        fail(fileName_, QStringLiteral("“%1”太大。").arg(path));
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen(archive_.get(), name.constData(), 0), zip_fclose);
    if (!file)
        fail(fileName_, QStringLiteral("无法读取“%1”。").arg(path));
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    if (zip_fread(file.get(), bytes.data(), stat.size) != zip_int64_t(stat.size))
        fail(fileName_, QStringLiteral("“%1”已损坏。").arg(path));
    return bytes;
}
