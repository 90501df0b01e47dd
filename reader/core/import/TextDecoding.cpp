#include "TextDecoding.h"

#include <QStringDecoder>

#include <uchardet/uchardet.h>

#include <iconv.h>

#include <memory>

namespace {

std::optional<QString> strictUtf(const QByteArray& bytes, QStringDecoder::Encoding encoding) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> throughIconv(const QByteArray& bytes, const QByteArray& charset) {
    iconv_t cd = iconv_open("UTF-16LE", charset.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    const std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* to = out.data();
    size_t outLeft = size_t(out.size());
    if (iconv(cd, &in, &inLeft, &to, &outLeft) == size_t(-1))
        return std::nullopt;
    const qsizetype written = out.size() - qsizetype(outLeft);
    return QString(reinterpret_cast<const QChar*>(out.constData()), written / 2);
}

// Chinese runs two or more wide characters together; a Western code page read as GB18030 gives
// lone ones between its ASCII letters.
bool hasChineseRun(const QString& text) {
    int run = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
        run = wide ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

bool looksBinary(const QString& text) {
    qsizetype controls = 0;
    for (const QChar c : text) {
        if (c.unicode() == 0)
            return true;
        if (c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t' && c != u'\f')
            ++controls;
    }
    return controls > text.size() / 100 + 2;
}

} // namespace

std::optional<QString> DecodeAs(const QByteArray& bytes, const QByteArray& charset) {
    const QByteArray name = charset.trimmed().toUpper();
    if (name.isEmpty())
        return std::nullopt;
    if (name == "UTF-8" || name == "UTF8")
        return strictUtf(bytes, QStringDecoder::Utf8);
    // The Chinese code pages are all subsets of GB18030, and HTML treats them so.
    if (name == "GB2312" || name == "GBK" || name == "GB18030" || name == "X-GBK" || name == "CP936")
        return throughIconv(bytes, "GB18030");
    // Web pages that say Latin-1 mean Windows-1252.
    if (name == "ISO-8859-1" || name == "LATIN1" || name == "US-ASCII" || name == "ASCII")
        return throughIconv(bytes, "WINDOWS-1252");
    return throughIconv(bytes, name);
}

std::optional<QString> DecodeText(const QByteArray& bytes) {
    std::optional<QString> text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = strictUtf(bytes.mid(3), QStringDecoder::Utf8);
    else if (bytes.startsWith("\xFF\xFE"))
        text = strictUtf(bytes.mid(2), QStringDecoder::Utf16LE);
    else if (bytes.startsWith("\xFE\xFF"))
        text = strictUtf(bytes.mid(2), QStringDecoder::Utf16BE);
    else if (!bytes.contains('\0')) {
        text = strictUtf(bytes, QStringDecoder::Utf8);
        // The learners' own files are mostly in the Chinese code page, which uchardet
        // takes for a Western one on short texts.
        if (!text) {
            if (std::optional<QString> chinese = throughIconv(bytes, "GB18030");
                chinese && hasChineseRun(*chinese))
                text = std::move(chinese);
        }
        if (!text) {
            const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
                uchardet_new(), uchardet_delete);
            if (uchardet_handle_data(detector.get(), bytes.constData(), size_t(bytes.size())) == 0) {
                uchardet_data_end(detector.get());
                text = DecodeAs(bytes, uchardet_get_charset(detector.get()));
            }
            // A text uchardet cannot place is taken in the Chinese code page, as the reader's own files are.
            if (!text)
                text = throughIconv(bytes, "GB18030");
        }
    }
    if (!text || looksBinary(*text))
        return std::nullopt;
    return text;
}
