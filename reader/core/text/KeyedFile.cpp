/*
 * Reads and writes INI-style text in GB18030. The constructor or fromBytes decodes the bytes, and
 * parse() fills sections_; each section has an ordered entry list plus a case-folded index into
 * it, and sectionIndex_ indexes the sections the same way. find() looks up without creating
 * anything, while obtain() appends a missing section, which is how writeString adds new sections
 * and keys at the end. toBytes() rebuilds the text from these lists with CR LF endings. Comments,
 * blank lines, repeated keys and lines outside any section are therefore lost on save.
 */
#include "KeyedFile.h"

#include "AnsiCodec.h"
#include "SaveFile.h"
#include "core/UserError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString folded(const QString& s) {
    return s.toCaseFolded();
}

} // namespace

KeyedFile::KeyedFile(const QString& path) : path_(path) {
    // A missing file gives an empty object that keeps its path, so save() creates the file.
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Unable to read %1").arg(path));
    parse(ansi::decode(file.readAll()));
}

KeyedFile KeyedFile::fromBytes(const QByteArray& content) {
    KeyedFile file;
    file.parse(ansi::decode(content));
    return file;
}

void KeyedFile::parse(const QString& text) {
    Section* current = nullptr;
    qsizetype start = 0;
    // Using <= reads a final line that has no newline; text ending in a newline yields one last
    // empty line, which is skipped.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        // Trimming also removes the CR of CR LF lines.
        const QString line = QStringView(text).mid(start, end - start).trimmed().toString();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header without ']' takes the rest of the line as its name: "[Voice" names "Voice".
            if (close < 0)
                close = line.size();
            // A repeated header reopens the first section of that name. current is reassigned on
            // every call that can grow sections_, so it never points into a reallocated vector.
            current = &obtain(line.mid(1, close - 1).trimmed());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines before any header, or lines without '=', are dropped.
        if (!current || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        const QString k = folded(key);
        if (current->index.contains(k))
            continue; // the first line of a key is the one that is read
        current->index.insert(k, qsizetype(current->entries.size()));
        current->entries.push_back({key, line.mid(eq + 1).trimmed()});
    }
}

QByteArray KeyedFile::toBytes() const {
    QString text;
    for (const Section& section : sections_) {
        text += QLatin1Char('[') + section.name + QLatin1String("]\r\n");
        for (const Entry& entry : section.entries)
            text += entry.key + QLatin1Char('=') + entry.value + QLatin1String("\r\n");
    }
    return ansi::encode(text);
}

const KeyedFile::Section* KeyedFile::find(const QString& section) const {
    const auto it = sectionIndex_.constFind(folded(section));
    return it == sectionIndex_.cend() ? nullptr : &sections_[size_t(*it)];
}

KeyedFile::Section& KeyedFile::obtain(const QString& section) {
    const QString k = folded(section);
    const auto it = sectionIndex_.constFind(k);
    if (it != sectionIndex_.cend())
        return sections_[size_t(*it)];
    sectionIndex_.insert(k, qsizetype(sections_.size()));
    // A new section starts with no entries and an empty index.
    sections_.push_back({section, {}, {}});
    return sections_.back();
}

QStringList KeyedFile::sections() const {
    QStringList names;
    names.reserve(qsizetype(sections_.size()));
    for (const Section& section : sections_)
        names << section.name;
    return names;
}

bool KeyedFile::hasSection(const QString& section) const {
    return find(section) != nullptr;
}

QStringList KeyedFile::keys(const QString& section) const {
    QStringList names;
    if (const Section* s = find(section)) {
        names.reserve(qsizetype(s->entries.size()));
        for (const Entry& entry : s->entries)
            names << entry.key;
    }
    return names;
}

qsizetype KeyedFile::keyCount(const QString& section) const {
    const Section* s = find(section);
    return s ? qsizetype(s->entries.size()) : 0;
}

QString KeyedFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    const Section* s = find(section);
    if (!s)
        return fallback;
    const auto it = s->index.constFind(folded(key));
    return it == s->index.cend() ? fallback : s->entries[size_t(*it)].value;
}

int KeyedFile::readInteger(const QString& section, const QString& key, int fallback) const {
    QString text = readString(section, key);
    bool ok = false;
    int value = 0;
    // Examples: "0x1F" gives 31, "$ff" gives 255, "12" gives 12, and "12abc" gives the fallback. A
    // missing key reads as empty text, which fails to parse and so also gives the fallback.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || text.startsWith(QLatin1Char('$'))) {
        text.remove(0, text.startsWith(QLatin1Char('$')) ? 1 : 2);
        value = text.toInt(&ok, 16);
    } else {
        value = text.toInt(&ok, 10);
    }
    return ok ? value : fallback;
}

void KeyedFile::writeString(const QString& section, const QString& key, const QString& value) {
    Section& s = obtain(section);
    const QString k = folded(key);
    const auto it = s.index.constFind(k);
    if (it != s.index.cend()) {
        s.entries[size_t(*it)].value = value;
        return;
    }
    s.index.insert(k, qsizetype(s.entries.size()));
    s.entries.push_back({key, value});
}

void KeyedFile::save() const {
    saveAs(path_);
}

void KeyedFile::saveAs(const QString& path) const {
    QSaveFile file(path);
    // Any failing step throws; an uncommitted QSaveFile leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes()) < 0 || !CommitWhole(file))
        throw UserError(QStringLiteral("Unable to write to %1").arg(path));
}
