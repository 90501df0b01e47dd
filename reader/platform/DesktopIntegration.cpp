/*
 * Registers the program with a freedesktop-style desktop: an autostart entry under the config
 * home, and a file type with its shared-mime-info package, icon, application entry and
 * mimeapps.list default under the data home. Each file goes through writeFile, which skips
 * unchanged content, writes through QSaveFile and throws UserError when it fails. When another
 * standard data folder holds an installed entry that starts this executable, no per-user type or
 * entry is written and the default points at the installed entry. The MIME and desktop databases
 * are rebuilt only when something was written or the type is not yet built.
 */
#include "DesktopIntegration.h"

#include "ErrorGuard.h"
#include "Messages.h"
#include "core/text/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kDesktopName = QStringLiteral("Lectern.desktop");
const QString kInstalledEntry = QStringLiteral("com.verbaloom.Lectern.desktop");
const QString kInstalledIcon = QStringLiteral("com.verbaloom.Lectern");

QString configHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Exec keys quote a path with spaces or special characters, escaping quote, backquote, dollar, backslash.
QString quoteExec(const QString& path) {
    // Backslashes are escaped first, so the ones added for other characters are not doubled: a"b
    // becomes "a\"b".
    QString escaped = path;
    for (const char* c : {"\\", "\"", "`", "$"})
        escaped.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The program an Exec value names: its first word, unquoted.
QString execProgram(const QString& exec) {
    // An unquoted value's program is the text before the first space.
    if (!exec.startsWith(QLatin1Char('"')))
        return exec.section(QLatin1Char(' '), 0, 0);
    QString program;
    // Inside quotes a backslash takes the next character as it is and the closing quote ends the
    // name: "/x y/a\"b" %f gives /x y/a"b.
    for (qsizetype i = 1; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == QLatin1Char('\\') && i + 1 < exec.size())
            program += exec[++i];
        else if (c == QLatin1Char('"'))
            break;
        else
            program += c;
    }
    return program;
}

// Desktop entry strings escape backslashes and line breaks.
QString entryValue(QString text) {
    // Backslashes first, so the ones added for line breaks are not escaped again.
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    text.replace(QLatin1String("\n"), QLatin1String("\\n"));
    return text;
}

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Writes the file unless it already holds the content; answers whether it wrote.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile current(path);
    // Sizes are compared before the file is read, so differing content skips the full read.
    if (current.open(QIODevice::ReadOnly) && current.size() == content.size() && current.readAll() == content)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !CommitWhole(file))
        throw UserError(QStringLiteral("Failed to set data for '%1'").arg(path));
    return true;
}

// Sets one key of mimeapps.list's [Default Applications], keeping every other line as it was.
QByteArray withDefaultApplication(const QByteArray& old, const QString& mimeType, const QString& entry) {
    // The final newline leaves an empty last item; dropping it keeps the rejoined file from
    // growing a blank line.
    QStringList lines = QString::fromUtf8(old).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    const QString header = QStringLiteral("[Default Applications]");
    const QString line = mimeType + QLatin1Char('=') + entry;
    qsizetype section = lines.indexOf(header);
    if (section < 0) {
        // Without the section, it and the line are appended at the end.
        lines << header << line;
    } else {
        qsizetype i = section + 1;
        // Only lines up to the next group header are searched, and keys match with spaces around
        // the = ignored.
        for (; i < lines.size() && !lines[i].startsWith(QLatin1Char('[')); ++i) {
            if (lines[i].section(QLatin1Char('='), 0, 0).trimmed() == mimeType) {
                lines[i] = line;
                return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
            }
        }
        // A key the section lacks goes at the section's end, before the next header.
        lines.insert(i, line);
    }
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// The Exec value of a desktop entry file's [Desktop Entry] group; empty when there is none.
QString entryExec(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inEntry = false;
    // Each header switches inEntry, so only the first Exec line of [Desktop Entry] counts,
    // whatever other groups hold.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return {};
}

// Whether exec's program, looked up in PATH when it has no folder, is the file exePath.
bool startsProgram(const QString& exec, const QString& exePath) {
    QString program = execProgram(exec);
    // A bare name is searched in PATH; both sides are resolved to canonical paths, so a symlink to
    // the executable matches, while a name not found or a missing file never matches.
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    const QString target = QFileInfo(exePath).canonicalFilePath();
    return !program.isEmpty() && !target.isEmpty() && QFileInfo(program).canonicalFilePath() == target;
}

void runIfInstalled(const QString& tool, const QString& folder) {
    const QString path = QStandardPaths::findExecutable(tool);
    // A missing tool is skipped; a found one starts detached and is not waited for.
    if (!path.isEmpty())
        QProcess::startDetached(path, {folder});
}

} // namespace

namespace desktop {

QString autostartFile() {
    return configHome() + QStringLiteral("/autostart/") + kDesktopName;
}

bool IsAutoRunEnabled() {
    const QString exec = entryExec(autostartFile());
    // Autorun counts as on only when the entry's program equals this executable's path exactly,
    // with no canonical resolution.
    return !exec.isEmpty() && execProgram(exec) == QCoreApplication::applicationFilePath();
}

bool HasInstalledEntry(const QString& exePath) {
    const QString home = dataHome();
    // The user's own data home is skipped, so only entries in other standard data folders count as
    // installed.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (folder == home)
            continue;
        const QString exec = entryExec(folder + QStringLiteral("/applications/") + kInstalledEntry);
        if (!exec.isEmpty() && startsProgram(exec, exePath))
            return true;
    }
    return false;
}

void SetAutoRun(bool enable) {
    if (!enable) {
        QFile::remove(autostartFile());
        return;
    }
    const QString exe = QCoreApplication::applicationFilePath();
    // The installed package's icon name is used when its entry exists, else the per-user icon
    // name.
    const QString icon = HasInstalledEntry(exe) ? kInstalledIcon : QStringLiteral("lectern");
    const QString entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=%1\n"
                       "Comment=%2\n"
                       "Exec=%3\n"
                       "Icon=%4\n"
                       "Terminal=false\n"
                       "X-GNOME-Autostart-enabled=true\n")
            .arg(kApplicationTitle, QStringLiteral("英语阅读、朗读与查词"), quoteExec(exe), icon);
    try {
        writeFile(autostartFile(), entry.toUtf8());
    } catch (const UserError&) {
        // A folder that cannot be written leaves autorun off, without a message.
    }
}

// Dots become dashes under application/x-: a.b gives application/x-a-b.
QString mimeTypeFor(const QString& className) {
    QString name = className;
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    return QStringLiteral("application/x-") + name;
}

void RegisterFileAssociation(const QString& extension, const QString& className, const QString& description,
                             const QString& exePath, int iconIndex, bool notifyShell) {
    const QString mimeType = mimeTypeFor(className);
    const QString mimeApps = configHome() + QStringLiteral("/mimeapps.list");
    // The current mimeapps.list is read once for both branches; a missing file gives empty
    // content.
    QFile old(mimeApps);
    QByteArray content;
    if (old.open(QIODevice::ReadOnly))
        content = old.readAll();
    old.close();
    // The package installed the type, the icon and the entry system-wide: a second, per-user entry
    // would show the reader twice in the menu.
    if (HasInstalledEntry(exePath)) {
        writeFile(mimeApps, withDefaultApplication(content, mimeType, kInstalledEntry));
        return;
    }
    const QString icon =
        iconIndex == 0 ? QStringLiteral("lectern") : QStringLiteral("lectern-%1").arg(iconIndex);
    const QString package =
        dataHome() + QStringLiteral("/mime/packages/") + className + QStringLiteral(".xml");
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <icon name=\"%3\"/>\n"
                       "    <glob pattern=\"*%4\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(mimeType, xmlEscaped(description), icon, xmlEscaped(extension));
    // changed gathers every write with |=, so each writeFile still runs even after one has
    // reported a change.
    bool changed = writeFile(package, xml.toUtf8());

    // The icon the type and the entry name, from the program's own resources when it has one.
    const QString iconFile =
        dataHome() + QStringLiteral("/icons/hicolor/scalable/apps/") + icon + QStringLiteral(".svg");
    // Without the resource, no icon file is written and changed is left as it was.
    QFile resource(QStringLiteral(":/lectern/lectern.svg"));
    if (resource.open(QIODevice::ReadOnly))
        changed |= writeFile(iconFile, resource.readAll());

    const QString applications = dataHome() + QStringLiteral("/applications");
    const QString entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=%1\n"
                       "Comment=%2\n"
                       "Exec=%3 %f\n"
                       "Icon=%4\n"
                       "MimeType=%5;\n"
                       "Terminal=false\n"
                       "Categories=Education;Languages;\n")
            .arg(kApplicationTitle, entryValue(description), quoteExec(exePath), icon, mimeType);
    changed |= writeFile(applications + QLatin1Char('/') + kDesktopName, entry.toUtf8());

    changed |= writeFile(mimeApps, withDefaultApplication(content, mimeType, kDesktopName));

    // Every start registers again; the databases are rebuilt only when that changed something
    // or the type is missing from the built database.
    const bool built =
        QFile::exists(dataHome() + QStringLiteral("/mime/") + mimeType + QStringLiteral(".xml"));
    if (notifyShell && (changed || !built)) {
        runIfInstalled(QStringLiteral("update-mime-database"), dataHome() + QStringLiteral("/mime"));
        runIfInstalled(QStringLiteral("update-desktop-database"), applications);
    }
}

} // namespace desktop
