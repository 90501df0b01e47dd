/*
 * Tests the desktop:: autorun and file-association functions and the settings:: store against
 * files under the TestEnvironment's standard locations, checking the files they write. Where
 * desktop-file-validate or update-mime-database is installed, the written entries are run through
 * them; a missing update-mime-database skips the rest of that test. The helpers read and write
 * UTF-8 text and run a tool for at most 30 seconds.
 */
#include "core/config/SettingsStore.h"
#include "platform/DesktopIntegration.h"
#include "platform/ErrorGuard.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Returns an empty string when the file cannot be opened, so later contains() checks fail instead
// of crashing.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A failed open records a failure and returns from this helper only; the calling test goes on.
void writeText(const QString& path, const QString& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Returns -1 when the tool does not finish within 30 s, including when it never starts. Standard
// output is trimmed when asked for.
int runTool(const QString& tool, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitCode();
}

} // namespace

class DesktopIntegrationTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void autorunFollowsTheEntry() {
        // A fresh environment has no autostart entry.
        QVERIFY(!desktop::IsAutoRunEnabled());
        // Switching off when no entry exists must pass quietly.
        desktop::SetAutoRun(false); // nothing to delete: no error
        desktop::SetAutoRun(true);
        QVERIFY(desktop::IsAutoRunEnabled());
        const QString entry = readText(desktop::autostartFile());
        QVERIFY(entry.contains(QStringLiteral("Name=蓝岸英语阅读器")));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validator.isEmpty()) {
            QString out;
            QCOMPARE(runTool(validator, {desktop::autostartFile()}, &out), 0);
        }
        // Switching off removes the autostart file.
        desktop::SetAutoRun(false);
        QVERIFY(!QFile::exists(desktop::autostartFile()));
    }

    void autorunNamesThisExecutableExactly() {
        desktop::SetAutoRun(true);
        const QString exe = QCoreApplication::applicationFilePath();
        QString entry = readText(desktop::autostartFile());
        // The path in the entry is rewritten in upper case; the test expects it no longer to count
        // as this program.
        writeText(desktop::autostartFile(), entry.replace(exe, exe.toUpper()));
        QVERIFY(!desktop::IsAutoRunEnabled()); // another letter case is another program
        // Enabling again rewrites the entry with the exact path.
        desktop::SetAutoRun(true);
        QVERIFY(desktop::IsAutoRunEnabled());
    }

    void associationIsWhatTheDesktopReads() {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // An existing mimeapps.list with another default and an added association must survive
        // registration.
        writeText(
            config + QStringLiteral("/mimeapps.list"),
            QStringLiteral("[Default Applications]\ntext/plain=editor.desktop\n[Added Associations]\nx=y\n"));
        // The path contains a space, so Exec is expected quoted, with %f after it. The entry file
        // is named after the last path part, Lectern.
        const QString exe = QStringLiteral("/opt/my reader/Lectern");
        desktop::RegisterFileAssociation(QStringLiteral(".vbd"), QStringLiteral("verbaloom.vbd"),
                                         QStringLiteral("蓝岸英语阅读文件"), exe, 0, false);
        const QString mimeApps = readText(config + QStringLiteral("/mimeapps.list"));
        QVERIFY(mimeApps.contains(QStringLiteral("text/plain=editor.desktop")));
        QVERIFY(mimeApps.contains(QStringLiteral("[Added Associations]\nx=y")));
        // The type name comes from the key: "verbaloom.vbd" becomes application/x-verbaloom-vbd.
        QVERIFY(mimeApps.contains(QStringLiteral("application/x-verbaloom-vbd=Lectern.desktop")));
        const QString entryFile = data + QStringLiteral("/applications/Lectern.desktop");
        const QString entry = readText(entryFile);
        QVERIFY(entry.contains(QStringLiteral("Exec=\"/opt/my reader/Lectern\" %f")));
        QVERIFY(entry.contains(QStringLiteral("MimeType=application/x-verbaloom-vbd;")));
        const QString package = readText(data + QStringLiteral("/mime/packages/verbaloom.vbd.xml"));
        QVERIFY(package.contains(QStringLiteral("<comment>蓝岸英语阅读文件</comment>")));
        QVERIFY(package.contains(QStringLiteral("<glob pattern=\"*.vbd\"/>")));

        // Written again at the next start, the default is not duplicated.
        desktop::RegisterFileAssociation(QStringLiteral(".vbd"), QStringLiteral("verbaloom.vbd"),
                                         QStringLiteral("蓝岸英语阅读文件"), exe, 0, false);
        // Registering again, as at the next start, must leave the type named exactly once.
        QCOMPARE(readText(config + QStringLiteral("/mimeapps.list")).count(QStringLiteral("x-verbaloom-vbd")),
                 1);

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validator.isEmpty())
            QCOMPARE(runTool(validator, {entryFile}), 0);
        const QString updateMime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (updateMime.isEmpty())
            QSKIP("shared-mime-info not installed");
        QCOMPARE(runTool(updateMime, {data + QStringLiteral("/mime")}), 0);
        const QString doc = env.path(QStringLiteral("lesson.vbd"));
        // Detection should rest on the .vbd glob written into the package.
        writeText(doc, QStringLiteral("0ECBF5097ACD5C78\r\n"));
        // What a file manager sees: the shared MIME database of this user's data folder.
        QCOMPARE(QMimeDatabase().mimeTypeForFile(doc).name(), QStringLiteral("application/x-verbaloom-vbd"));
    }

    // Run from the package, the association names the packaged entry and writes no per-user entry.
    void installedEntryIsTheOnlyEntry() {
        // The packaged MIME xml and desktop entry must name the same type that mimeTypeFor gives.
        const QString source = qEnvironmentVariable("VERBALOOM_SOURCE_DIR") + QStringLiteral("/packaging/");
        const QString mimeType = desktop::mimeTypeFor(QStringLiteral("verbaloom.vbd"));
        QVERIFY(readText(source + QStringLiteral("verbaloom-vbd.xml"))
                    .contains(QStringLiteral("type=\"%1\"").arg(mimeType)));
        QString entry = readText(source + QStringLiteral("com.verbaloom.Lectern.desktop"));
        QVERIFY(entry.contains(QStringLiteral("MimeType=%1;").arg(mimeType)));
        QVERIFY(entry.contains(QStringLiteral("Exec=lectern %f")));

        const QString exe = QCoreApplication::applicationFilePath();
        // A fake system data folder holds the packaged entry, with Exec pointing at this test
        // executable.
        const QString system = env.root() + QStringLiteral("/system");
        QDir().mkpath(system + QStringLiteral("/applications"));
        writeText(system + QStringLiteral("/applications/com.verbaloom.Lectern.desktop"),
                  entry.replace(QStringLiteral("Exec=lectern"), QStringLiteral("Exec=") + exe));
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        // XDG_DATA_DIRS is pointed at the fake folder so lookups find that entry; the earlier
        // value is kept and restored at the end.
        qputenv("XDG_DATA_DIRS", system.toUtf8());
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // Any per-user entry left by an earlier test is removed, so its absence afterwards shows
        // that none was written.
        QFile::remove(data + QStringLiteral("/applications/Lectern.desktop"));

        // An installed entry counts only when its Exec names the given executable.
        QVERIFY(!desktop::HasInstalledEntry(QStringLiteral("/opt/other/Lectern")));
        QVERIFY(desktop::HasInstalledEntry(exe));
        desktop::RegisterFileAssociation(QStringLiteral(".vbd"), QStringLiteral("verbaloom.vbd"),
                                         QStringLiteral("蓝岸英语阅读文件"), exe, 0, true);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const QString mimeApps = readText(config + QStringLiteral("/mimeapps.list"));
        // The default names the packaged entry, once, and no per-user entry is written.
        QVERIFY(mimeApps.contains(mimeType + QStringLiteral("=com.verbaloom.Lectern.desktop")));
        QCOMPARE(mimeApps.count(mimeType), 1);
        QVERIFY(!QFile::exists(data + QStringLiteral("/applications/Lectern.desktop")));
        desktop::SetAutoRun(true);
        // The autostart entry uses the packaged icon name.
        QVERIFY(readText(desktop::autostartFile()).contains(QStringLiteral("Icon=com.verbaloom.Lectern\n")));
        desktop::SetAutoRun(false);
        qputenv("XDG_DATA_DIRS", dataDirs);
    }

    void settingsSurviveDamageAndUnreadableStores() {
        const QString file = settings::userSettingsFile();
        QDir().mkpath(QFileInfo(file).absolutePath());
        // The stored value 42 has no quotes but still reads back as the text "42". The unrelated
        // key must survive MarkFirstRunDone.
        writeText(file, QStringLiteral("[Verbaloom]\nmydict=42\nother=keep me\n"));
        QCOMPARE(settings::LoadExternalDictionaryPath(), QStringLiteral("42")); // a number reads as its text
        QVERIFY(!settings::FirstRunDone());
        settings::MarkFirstRunDone();
        QVERIFY(settings::FirstRunDone());
        QVERIFY(readText(file).contains(QStringLiteral("other=keep me")));

        // A machine store that cannot be written: the flag reads 0 and a write does nothing.
        const QString machine = settings::machineSettingsFile();
        // A value that is not a number reads as 0.
        writeText(machine, QStringLiteral("[Verbaloom]\nupdate=abc\n"));
        QCOMPARE(settings::ReadUpdateFlag(), 0);
        // The file is made owner-read-only; a process whose rights ignore permissions skips the
        // rest.
        QFile::setPermissions(machine, QFileDevice::ReadOwner);
        if (QFileInfo(machine).isWritable())
            QSKIP("running with rights that ignore file permissions");
        settings::WriteUpdateFlag(1);
        // The write is expected to leave the flag at 0.
        QCOMPARE(settings::ReadUpdateFlag(), 0);
    }
};

QTEST_GUILESS_MAIN(DesktopIntegrationTest)
#include "tst_desktopintegration.moc"
