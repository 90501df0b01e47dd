/*
 * Turns HTML into readable plain text in one forward scan. HtmlToText walks the markup and hands
 * each run of text between tags to flushText, which decodes entities through HtmlEntity; tags
 * become break requests. TextBuilder collects the result and folds white space, holding spaces and
 * breaks as pending until the next visible character, so that none lead or trail the text. Hidden
 * elements are skipped whole. HtmlDeclaredCharset stands apart and only looks for a charset named
 * in a meta tag.
 */
#include "HtmlText.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

// The Latin-1 entities, in the order of the code points they stand for, from U+00A0.
constexpr std::array<const char*, 96> kLatin1Entities = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct NamedEntity {
    const char* name;
    char32_t code;
};

constexpr NamedEntity kOtherEntities[] = {
    {"amp", U'&'},       {"lt", U'<'},       {"gt", U'>'},          {"quot", U'"'},      {"apos", U'\''},
    {"ndash", U'–'},     {"mdash", U'—'},    {"lsquo", U'‘'},       {"rsquo", U'’'},     {"sbquo", U'‚'},
    {"ldquo", U'“'},     {"rdquo", U'”'},    {"bdquo", U'„'},       {"hellip", U'…'},    {"bull", U'•'},
    {"prime", U'′'},     {"Prime", U'″'},    {"lsaquo", U'‹'},      {"rsaquo", U'›'},    {"euro", U'€'},
    {"trade", U'™'},     {"larr", U'←'},     {"rarr", U'→'},        {"uarr", U'↑'},      {"darr", U'↓'},
    {"harr", U'↔'},      {"minus", U'−'},    {"le", U'≤'},          {"ge", U'≥'},        {"ne", U'≠'},
    {"asymp", U'≈'},     {"infin", U'∞'},    {"thinsp", U'\u2009'}, {"ensp", U'\u2002'}, {"emsp", U'\u2003'},
    {"zwnj", U'\u200C'}, {"zwj", U'\u200D'}, {"lrm", U'\u200E'},    {"rlm", U'\u200F'},  {"OElig", U'Œ'},
    {"oelig", U'œ'},     {"Scaron", U'Š'},   {"scaron", U'š'},      {"Yuml", U'Ÿ'},      {"fnof", U'ƒ'},
    {"circ", U'ˆ'},      {"tilde", U'˜'},    {"dagger", U'†'},      {"Dagger", U'‡'},    {"permil", U'‰'},
    {"alpha", U'α'},     {"beta", U'β'},     {"gamma", U'γ'},       {"delta", U'δ'},     {"pi", U'π'},
    {"mu", U'μ'},        {"sigma", U'σ'},    {"omega", U'ω'},       {"Omega", U'Ω'},     {"deg", U'°'}};

// NUL, values past U+10FFFF and lone surrogate code points become U+FFFD, so a malformed numeric
// reference still yields exactly one character.
QString fromCode(char32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return QString(QChar(0xFFFD));
    return QString::fromUcs4(&code, 1);
}

// Elements whose content is never shown.
bool isHidden(QStringView tag) {
    static const QStringList hidden = {
        QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("head"),
        QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("svg"),
        QStringLiteral("math"),     QStringLiteral("iframe"),   QStringLiteral("object"),
        QStringLiteral("select"),   QStringLiteral("textarea")};
    return hidden.contains(tag);
}

// Elements that begin and end a paragraph of their own.
bool isBlock(QStringView tag) {
    static const QStringList blocks = {
        QStringLiteral("p"),       QStringLiteral("div"),      QStringLiteral("h1"),
        QStringLiteral("h2"),      QStringLiteral("h3"),       QStringLiteral("h4"),
        QStringLiteral("h5"),      QStringLiteral("h6"),       QStringLiteral("li"),
        QStringLiteral("ul"),      QStringLiteral("ol"),       QStringLiteral("dl"),
        QStringLiteral("dt"),      QStringLiteral("dd"),       QStringLiteral("tr"),
        QStringLiteral("table"),   QStringLiteral("section"),  QStringLiteral("article"),
        QStringLiteral("header"),  QStringLiteral("footer"),   QStringLiteral("aside"),
        QStringLiteral("nav"),     QStringLiteral("main"),     QStringLiteral("blockquote"),
        QStringLiteral("pre"),     QStringLiteral("figure"),   QStringLiteral("figcaption"),
        QStringLiteral("hr"),      QStringLiteral("address"),  QStringLiteral("caption"),
        QStringLiteral("body"),    QStringLiteral("html"),     QStringLiteral("title"),
        QStringLiteral("form"),    QStringLiteral("fieldset"), QStringLiteral("legend"),
        QStringLiteral("details"), QStringLiteral("summary")};
    return blocks.contains(tag);
}

class TextBuilder {
public:
    void addText(QStringView text, bool preformatted) {
        for (const QChar c : text) {
            // In preformatted text only newlines survive as breaks; other white space still folds
            // to one space.
            if (preformatted && c == u'\n') {
                lineBreak();
                continue;
            }
            // A no-break space counts as a visible character, so it is never folded, but it is
            // written as an ordinary space.
            if (c.isSpace() && c != QChar(0xA0)) {
                pendingSpace_ = true;
                continue;
            }
            // A pending break wins over a pending space, and two or more pending breaks give one
            // blank line. Example: text "a", then paragraph(), then "  b" gives "a\n\nb"; the
            // spaces before b are dropped.
            if (pendingBreaks_ > 0 && !out_.isEmpty())
                out_.append(pendingBreaks_ > 1 ? QStringLiteral("\n\n") : QStringLiteral("\n"));
            else if (pendingSpace_ && !out_.isEmpty() && !out_.endsWith(u'\n'))
                out_.append(u' ');
            pendingBreaks_ = 0;
            pendingSpace_ = false;
            out_.append(c == QChar(0xA0) ? QChar(u' ') : c);
        }
    }
    // A decoded entity that is only white space just sets a pending space and adds nothing; any
    // other entity is added as ordinary, non-preformatted text.
    void addCharacter(const QString& text) {
        for (const QChar c : text)
            if (c.isSpace() && c != QChar(0xA0))
                pendingSpace_ = true;
        if (!text.trimmed().isEmpty() || text.contains(QChar(0xA0)))
            addText(text, false);
    }
    // paragraph() requests a blank line. lineBreak() asks for one newline but never lowers a
    // pending paragraph, so "<p>" followed by "<br>" still gives a blank line.
    void paragraph() { pendingBreaks_ = 2; }
    void lineBreak() { pendingBreaks_ = std::max(pendingBreaks_, 1); }
    QString take() { return std::move(out_); }

private:
    QString out_;
    int pendingBreaks_ = 0;
    bool pendingSpace_ = false;
};

// A missing match gives text.size() instead of -1, so callers land at the end of the text.
qsizetype findCaseless(QStringView text, QStringView what, qsizetype from) {
    const qsizetype at = text.indexOf(what, from, Qt::CaseInsensitive);
    return at < 0 ? text.size() : at;
}

} // namespace

QString HtmlEntity(QStringView name) {
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "#x" or "#X" selects hexadecimal. A bare "#" or a non-number fails toUInt and yields the
        // empty string.
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X')
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        if (!ok)
            return {};
        // Numbers in the C1 range are Windows-1252 characters on the web.
        if (code >= 0x80 && code <= 0x9F) {
            static const char32_t cp1252[32] = {U'€', 0x81, U'‚', U'ƒ', U'„', U'…', U'†', U'‡',
                                                U'ˆ', U'‰', U'Š', U'‹', U'Œ', 0x8D, U'Ž', 0x8F,
                                                0x90, U'‘', U'’', U'“', U'”', U'•', U'–', U'—',
                                                U'˜', U'™', U'š', U'›', U'œ', 0x9D, U'ž', U'Ÿ'};
            // code - 0x80 indexes the 32 entries, one for each code from 0x80 to 0x9F.
            return fromCode(cp1252[code - 0x80]);
        }
        return fromCode(code);
    }
    // Entry i of the Latin-1 table is U+00A0 + i, so "eacute" at index 73 gives U+00E9. This table
    // is searched before the other names.
    for (size_t i = 0; i < kLatin1Entities.size(); ++i)
        if (name == QLatin1String(kLatin1Entities[i]))
            return QString(QChar(char16_t(0xA0 + i)));
    for (const NamedEntity& entity : kOtherEntities)
        if (name == QLatin1String(entity.name))
            return fromCode(entity.code);
    return {};
}

QString HtmlToText(QStringView html) {
    TextBuilder out;
    // Depth of open pre elements; while it is above zero, newlines in text become line breaks.
    int preformatted = 0;
    qsizetype i = 0;
    // textStart marks where the text not yet handed to flushText begins. The branches that consume
    // markup move it past that markup.
    qsizetype textStart = 0;
    auto flushText = [&](qsizetype end) {
        QStringView text = html.mid(textStart, end - textStart);
        qsizetype from = 0;
        while (from < text.size()) {
            const qsizetype amp = text.indexOf(u'&', from);
            if (amp < 0) {
                out.addText(text.mid(from), preformatted > 0);
                break;
            }
            out.addText(text.mid(from, amp - from), preformatted > 0);
            qsizetype semi = amp + 1;
            // An entity name runs over letters, digits and '#', at most 32 characters, and must
            // end with ';'. "&amp;" gives "&". "AT&T" has no ';', so its '&' is written literally
            // and scanning resumes right after it; an unknown name is treated the same way.
            while (semi < text.size() && semi - amp <= 32 &&
                   (text[semi].isLetterOrNumber() || text[semi] == u'#'))
                ++semi;
            const QString decoded = semi < text.size() && text[semi] == u';'
                                        ? HtmlEntity(text.mid(amp + 1, semi - amp - 1))
                                        : QString();
            if (decoded.isEmpty()) {
                out.addText(u"&", preformatted > 0);
                from = amp + 1;
            } else {
                out.addCharacter(decoded);
                from = semi + 1;
            }
        }
    };
    while (i < html.size()) {
        if (html[i] != u'<') {
            ++i;
            continue;
        }
        flushText(i);
        if (html.mid(i, 4) == u"<!--") {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? html.size() : end + 3;
            textStart = i;
            continue;
        }
        if (i + 1 < html.size() && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
            // CDATA content goes through flushText like ordinary text. Other <! and <? constructs,
            // such as DOCTYPE and processing instructions, are skipped to the next '>'.
            if (html.mid(i, 9) == u"<![CDATA[") {
                const qsizetype end = html.indexOf(u"]]>", i + 9);
                textStart = i + 9;
                flushText(end < 0 ? html.size() : end);
                i = end < 0 ? html.size() : end + 3;
            } else {
                const qsizetype end = html.indexOf(u'>', i);
                i = end < 0 ? html.size() : end + 1;
            }
            textStart = i;
            continue;
        }
        qsizetype j = i + 1;
        const bool closing = j < html.size() && html[j] == u'/';
        if (closing)
            ++j;
        const qsizetype nameStart = j;
        while (j < html.size() && (html[j].isLetterOrNumber() || html[j] == u'-' || html[j] == u':'))
            ++j;
        if (j == nameStart) {
            // A lone "<" is text.
            ++i;
            continue;
        }
        // Names are compared in lowercase and without a namespace prefix, so "XHTML:P" is treated
        // as "p".
        QString tag = html.mid(nameStart, j - nameStart).toString().toLower();
        if (const qsizetype colon = tag.lastIndexOf(u':'); colon >= 0)
            tag = tag.mid(colon + 1);
        // The end of the tag, past quoted attribute values.
        QChar quote;
        // A '>' inside a quoted attribute value does not end the tag, as in <a title="x>y">. An
        // unterminated tag runs to the end of the input.
        while (j < html.size()) {
            const QChar c = html[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
            ++j;
        }
        // Self-closing means a '/' directly before '>', as in <br/> or <script src="a.js"/>; a
        // self-closing hidden element has no content to skip.
        const bool selfClosing = j > 0 && j < html.size() && html[j - 1] == u'/';
        i = std::min(j + 1, html.size());
        textStart = i;
        if (!closing && isHidden(tag) && !selfClosing) {
            // Skip to the matching end tag; these elements do not nest in practice.
            const QString endTag = QStringLiteral("</") + tag;
            // The search for "</tag" ignores case. When no end tag exists, the index lands at the
            // end of the input and the rest of the document is dropped.
            const qsizetype end = findCaseless(html, endTag, i);
            const qsizetype close = html.indexOf(u'>', end);
            i = close < 0 ? html.size() : close + 1;
            textStart = i;
            continue;
        }
        // Other tags, such as span, a or b, add nothing, so "<b>x</b>y" reads "xy".
        if (tag == u"br") {
            out.lineBreak();
        } else if (isBlock(tag)) {
            out.paragraph();
            // The pre depth cannot go below zero, so a stray </pre> does not cancel a later <pre>.
            if (tag == u"pre" && !selfClosing)
                preformatted = std::max(0, preformatted + (closing ? -1 : 1));
        } else if (tag == u"td" || tag == u"th") {
            out.addText(u" ", false);
        }
    }
    // Text after the last tag is flushed here. Trimming removes the space that a leading or
    // trailing &nbsp; leaves, since the builder does not fold it.
    flushText(html.size());
    return out.take().trimmed();
}

QByteArray HtmlDeclaredCharset(const QByteArray& bytes) {
    // The pattern covers both <meta charset="utf-8"> and the http-equiv form, because [^>]+ lets
    // "charset=" sit inside the content attribute. For example, content="text/html;
    // charset=gb2312" yields "gb2312".
    static const QRegularExpression charset(
        QStringLiteral(R"(<meta[^>]+charset\s*=\s*["']?\s*([A-Za-z0-9_.:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first 4096 bytes are searched. They are read as Latin-1, so each byte maps to one
    // character whatever the real encoding.
    const QString head = QString::fromLatin1(bytes.left(4096));
    const QRegularExpressionMatch match = charset.match(head);
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}
