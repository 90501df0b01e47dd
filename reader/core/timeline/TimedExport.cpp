/*
 * Renders a SpeechTimeline and the text its spans index as SubRip, WebVTT, enhanced LRC or JSON,
 * and writes the chosen formats through QSaveFile. SRT and VTT share cues(), differing only in the
 * fraction separator, numbering and HTML escaping. LRC walks words and sentences together with one
 * shared word cursor. JSON turns UTF-16 offsets into counts of Unicode characters with
 * CodePointCounter.
 */
#include "TimedExport.h"

#include "core/UserError.h"
#include "core/text/SaveFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QString clock(qint64 ms, QChar fraction) {
    // Negative times are clamped to zero; 3723045 ms with ',' gives "01:02:03,045".
    ms = std::max<qint64>(ms, 0);
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(fraction)
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// mm:ss.xx, minutes running on past an hour.
QString lrcClock(qint64 ms) {
    ms = std::max<qint64>(ms, 0);
    // 3723045 ms gives "62:03.04", with the hundredths truncated.
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000 / 10, 2, 10, QLatin1Char('0'));
}

// A cue's text on one line: a blank line would end the cue.
QString oneLine(QStringView text) {
    return text.toString().simplified();
}

// Runs of blanks and line breaks as one space.
QString spaced(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace())
            out += c;
        else if (!out.endsWith(QLatin1Char(' ')))
            out += QLatin1Char(' ');
    }
    return out;
}

QString cues(const SpeechTimeline& timeline, QStringView text, QChar fraction, bool numbered, bool escape) {
    QString out;
    int number = 0;
    for (const TimedSpan& s : timeline.sentences) {
        // Sentences that are only whitespace are skipped, and number counts only written cues, so
        // SRT numbers run without gaps.
        QString line = oneLine(text.mid(s.start, s.length));
        if (line.isEmpty())
            continue;
        // WebVTT reads '<' and '&' as markup, so they are escaped.
        if (escape)
            line = line.toHtmlEscaped();
        if (numbered)
            out += QString::number(++number) + QLatin1Char('\n');
        out += clock(s.beginMs, fraction) + QLatin1String(" --> ") + clock(s.endMs, fraction) +
               QLatin1Char('\n') + line + QLatin1String("\n\n");
    }
    return out;
}

// Turns increasing UTF-16 indexes of one text into counts of Unicode characters.
class CodePointCounter {
public:
    explicit CodePointCounter(QStringView text) : text_(text) {}
    qsizetype at(qsizetype index) {
        // Moving backward restarts the count from zero. Forward calls continue from the last
        // index, so rising indexes cost a single pass over the text.
        if (index < index_) {
            index_ = 0;
            count_ = 0;
        }
        // A low surrogate after a high one is the second half of one character: in "a😀b", UTF-16
        // index 3 counts 2 characters.
        for (; index_ < index && index_ < text_.size(); ++index_)
            if (!text_[index_].isLowSurrogate() || index_ == 0 || !text_[index_ - 1].isHighSurrogate())
                ++count_;
        return count_;
    }

private:
    QStringView text_;
    qsizetype index_ = 0;
    qsizetype count_ = 0;
};

QJsonArray entries(const QList<TimedSpan>& spans, QStringView text) {
    // Each list gets its own counter, since words and sentences each rise on their own.
    CodePointCounter counter(text);
    QJsonArray array;
    for (const TimedSpan& s : spans) {
        const qsizetype start = counter.at(s.start);
        const qsizetype end = counter.at(s.end());
        array.append(QJsonObject{{QLatin1String("text"), text.mid(s.start, s.length).toString()},
                                 {QLatin1String("start"), qint64(start)},
                                 {QLatin1String("length"), qint64(end - start)},
                                 {QLatin1String("begin_ms"), s.beginMs},
                                 {QLatin1String("end_ms"), s.endMs}});
    }
    return array;
}

void writeFile(const QString& name, const QByteArray& bytes) {
    QSaveFile file(name);
    // A short write also counts as a failure; the message names the absolute path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !CommitWhole(file))
        throw UserError(QStringLiteral("无法写入文件 %1：%2")
                            .arg(QFileInfo(name).absoluteFilePath(), file.errorString()));
}

} // namespace

QString ToSrt(const SpeechTimeline& timeline, QStringView text) {
    return cues(timeline, text, QLatin1Char(','), true, false);
}

QString ToWebVtt(const SpeechTimeline& timeline, QStringView text) {
    return QLatin1String("WEBVTT\n\n") + cues(timeline, text, QLatin1Char('.'), false, true);
}

QString ToEnhancedLrc(const SpeechTimeline& timeline, QStringView text) {
    QString out;
    qsizetype w = 0;
    const QList<TimedSpan>& words = timeline.words;
    for (const TimedSpan& s : timeline.sentences) {
        QString line;
        qsizetype at = s.start;
        // w carries over between sentences: words starting before this sentence are skipped, and a
        // word running past its end stops the loop below.
        while (w < words.size() && words[w].start < s.start)
            ++w;
        for (; w < words.size() && words[w].end() <= s.end(); ++w) {
            // Text between words has its blanks and line breaks collapsed, while word text is
            // copied unchanged.
            line += spaced(text.mid(at, words[w].start - at));
            line += QLatin1Char('<') + lrcClock(words[w].beginMs) + QLatin1Char('>');
            line += text.mid(words[w].start, words[w].length);
            at = words[w].end();
        }
        line += spaced(text.mid(at, s.end() - at));
        // For "Hi there." the result is "[00:01.20]<00:01.20>Hi <00:01.50>there." once the line is
        // trimmed.
        out += QLatin1Char('[') + lrcClock(s.beginMs) + QLatin1Char(']') + line.trimmed() + QLatin1Char('\n');
    }
    return out;
}

QByteArray ToTimelineJson(const SpeechTimeline& timeline, QStringView text) {
    const QJsonObject root{{QLatin1String("words"), entries(timeline.words, text)},
                           {QLatin1String("sentences"), entries(timeline.sentences, text)}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void WriteTimedFiles(const SpeechTimeline& timeline, QStringView text, const TimedFiles& files) {
    // The files are written in this order; if one throws, the earlier ones are already in place
    // and the later ones are not written.
    if (!files.srt.isEmpty())
        writeFile(files.srt, ToSrt(timeline, text).toUtf8());
    if (!files.vtt.isEmpty())
        writeFile(files.vtt, ToWebVtt(timeline, text).toUtf8());
    if (!files.lrc.isEmpty())
        writeFile(files.lrc, ToEnhancedLrc(timeline, text).toUtf8());
    if (!files.json.isEmpty())
        writeFile(files.json, ToTimelineJson(timeline, text));
}
