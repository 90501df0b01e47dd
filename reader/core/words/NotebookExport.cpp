/*
 * Turns notebook entries into export bytes and writes them to disk. htmlField and csvField escape
 * single values for their formats, and MarkedSentence uses htmlField to bold the word inside its
 * sentence. AnkiText and CsvText build whole files line by line. WriteExportFile sends the bytes
 * through a QSaveFile, so the target is replaced only after a complete write.
 */
#include "NotebookExport.h"

#include "WordGlossary.h"
#include "WordTokens.h"
#include "core/UserError.h"
#include "core/text/SaveFile.h"

#include <QDir>

namespace {

// One HTML field: no tab or line break may end the field early.
QString htmlField(const QString& text) {
    // Escaping comes first so that the <br> tags added next stay markup and are not turned into
    // &lt;br&gt;.
    QString html = text.toHtmlEscaped();
    // CR LF is replaced before a lone CR or LF, so one Windows line break gives one <br>, not two.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    html.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    // Tabs separate the fields of the tab-separated export, so a tab inside a value becomes a
    // space.
    html.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return html;
}

QString csvField(const QString& text) {
    // A value with no quote, comma, CR or LF goes out as it is. Otherwise quotes are doubled and
    // the value is wrapped: a,b becomes "a,b", and 5" becomes "5""".
    if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char(',')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString MarkedSentence(const NotebookEntry& entry) {
    const QString& sentence = entry.sentence;
    const QList<WordToken> tokens = TokenizeWords(sentence);
    // The form as written is tried before the dictionary form. The first token equal to either,
    // ignoring case, is the one bolded, and later matches stay plain.
    for (const QString& wanted : {entry.form, entry.word}) {
        if (wanted.isEmpty())
            continue;
        for (const WordToken& token : tokens) {
            if (token.in(sentence).compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            // Each of the three pieces is escaped on its own so the <b> tags survive.
            return htmlField(sentence.left(token.start)) + QLatin1String("<b>") +
                   htmlField(token.in(sentence).toString()) + QLatin1String("</b>") +
                   htmlField(sentence.mid(token.start + token.length));
        }
    }
    // With no matching token, or with both forms empty, the sentence comes back escaped and
    // unbolded.
    return htmlField(sentence);
}

QByteArray AnkiText(const QList<NotebookEntry>& entries) {
    QString text = QStringLiteral("#separator:tab\n#html:true\n");
    for (const NotebookEntry& entry : entries)
        text += htmlField(entry.word) + QLatin1Char('\t') + htmlField(entry.phonetic) + QLatin1Char('\t') +
                htmlField(ExplanationText(entry.chinese)) + QLatin1Char('\t') + MarkedSentence(entry) +
                QLatin1Char('\n');
    return text.toUtf8();
}

QByteArray CsvText(const QList<NotebookEntry>& entries) {
    // The header's column order must match the fields array below.
    QString text = QStringLiteral("word,ipa,chinese,sentence,title,added\r\n");
    for (const NotebookEntry& entry : entries) {
        const QString fields[] = {entry.word,     entry.phonetic, ExplanationText(entry.chinese),
                                  entry.sentence, entry.title,    entry.added.toString(Qt::ISODate)};
        QStringList quoted;
        for (const QString& field : fields)
            quoted << csvField(field);
        text += quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return text.toUtf8();
}

void WriteExportFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !CommitWhole(file))
        throw UserError(
            QStringLiteral("无法写入文件（%1）：%2").arg(file.errorString(), QDir::toNativeSeparators(path)));
}
