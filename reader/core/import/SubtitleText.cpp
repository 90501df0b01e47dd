/*
 * Reduces SubRip, WebVTT and LRC files to plain text, one line per cue or lyric line. Subtitles
 * are cut into blocks at blank lines. A block gives a line only when a timing line containing
 * "-->" stands among its first two lines; its remaining lines lose their markup and are joined
 * with spaces. LRC lines count only when they begin with a time stamp.
 */
#include "SubtitleText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Markup inside a cue: <i>, </b>, <v Speaker>, <c.red>, <00:00:01.000>, and {\an8} of SSA.
QString withoutMarkup(QString line) {
    static const QRegularExpression tags(QStringLiteral(R"(<[^>]*>|\{\\[^}]*\})"));
    line.remove(tags);
    // &lrm; and &rlm; map to nothing. After the replacements, simplified folds the white space and
    // trims the line.
    static const QRegularExpression entity(QStringLiteral("&(amp|lt|gt|nbsp|lrm|rlm);"));
    for (QRegularExpressionMatch m = entity.match(line); m.hasMatch(); m = entity.match(line)) {
        const QString name = m.captured(1);
        const QString to = name == u"amp"    ? QStringLiteral("&")
                           : name == u"lt"   ? QStringLiteral("<")
                           : name == u"gt"   ? QStringLiteral(">")
                           : name == u"nbsp" ? QStringLiteral(" ")
                                             : QString();
        line.replace(m.capturedStart(), m.capturedLength(), to);
    }
    return line.simplified();
}

QList<QStringList> blocks(QStringView text) {
    QList<QStringList> result;
    QStringList block;
    for (QStringView line : text.split(u'\n')) {
        // CR LF files are handled by dropping the CR. A line of only white space ends a block just
        // as an empty one does.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty()) {
            if (!block.isEmpty())
                result.append(std::exchange(block, {}));
            continue;
        }
        block.append(line.toString());
    }
    if (!block.isEmpty())
        result.append(block);
    return result;
}

// The cue text of a block: the lines after its timing line, joined.
QString cueText(const QStringList& block) {
    qsizetype timing = -1;
    // The timing line is the first line in SRT, or the second after a cue number or identifier. A
    // block whose first two lines hold no "-->" gives nothing.
    for (qsizetype i = 0; i < block.size() && i < 2; ++i)
        if (block[i].contains(QLatin1String("-->"))) {
            timing = i;
            break;
        }
    if (timing < 0)
        return {};
    QStringList lines;
    for (qsizetype i = timing + 1; i < block.size(); ++i) {
        const QString line = withoutMarkup(block[i]);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(u' ');
}

QString joinCues(const QList<QStringList>& cues, qsizetype first) {
    QStringList lines;
    for (qsizetype i = first; i < cues.size(); ++i)
        if (const QString text = cueText(cues[i]); !text.isEmpty())
            lines.append(text);
    return lines.join(u'\n');
}

} // namespace

QString SrtToText(QStringView subtitles) {
    return joinCues(blocks(subtitles), 0);
}

QString VttToText(QStringView subtitles) {
    const QList<QStringList> all = blocks(subtitles);
    // The header block, then NOTE, STYLE and REGION blocks, which have no timing line.
    QList<QStringList> cues;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (!(i == 0 && all[i].first().startsWith(QLatin1String("WEBVTT"))))
            cues.append(all[i]);
    return joinCues(cues, 0);
}

QString LrcToText(QStringView lyrics) {
    static const QRegularExpression stamp(QStringLiteral(R"(^\s*\[(\d+):(\d+)(?:[.:]\d+)?\])"));
    static const QRegularExpression wordStamp(QStringLiteral(R"(<\d+:\d+(?:[.:]\d+)?>)"));
    QStringList lines;
    for (QStringView view : lyrics.split(u'\n')) {
        QString line = view.toString();
        bool timed = false;
        // Several stamps may lead a line, as in "[00:12.00][01:30.50]Chorus"; each is removed in
        // turn and the line is kept once.
        for (QRegularExpressionMatch m = stamp.match(line); m.hasMatch(); m = stamp.match(line)) {
            line.remove(0, m.capturedEnd());
            timed = true;
        }
        if (!timed)
            continue; // tag lines such as [ar:...] and anything that is no lyric
        // Word stamps such as <00:12.50> inside enhanced lyrics are removed before the spaces
        // fold.
        line.remove(wordStamp);
        line = line.simplified();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(u'\n');
}
