/*
 * Finds, copies, opens and creates the SQLite word database. A look-up searches the current
 * folder, then the user's folder, then the installed one, and falls back to the current-folder
 * path. Before a change, EditableDictionary decides which file is written, and may copy the
 * installed file into the user's folder through a temporary ".part" name. ConnectDictionary opens
 * only an existing file, read-write, through a file URI. CreateDictionary builds a new file with
 * the word table and its index, and deletes the file if either statement fails.
 */
#include "DictionaryFile.h"

#include "DatabaseError.h"
#include "VerbaloomBuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

namespace glossa {

namespace {

QString fileIn(const QString& folder) {
    return QDir(folder).filePath(QString::fromUtf16(kDictionaryFileName));
}

// True only for a packaged build that has a QCoreApplication and whose cleaned program folder
// equals the build's bin folder exactly; the same build started from any other folder counts as
// not run from the package.
bool runsFromPackage() {
    return build::kPackaged && QCoreApplication::instance() &&
           QDir::cleanPath(QCoreApplication::applicationDirPath()) == QLatin1String(build::kBinDir);
}

// Empty when no QCoreApplication exists, because applicationDirPath needs one. Callers treat an
// empty folder as no folder.
QString programFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// SQLite writes its journal beside the file, so the folder must be writable as well.
bool canWrite(const QString& path) {
    const QFileInfo info(path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

} // namespace

// Empty folders are skipped. Example: with no file in the current folder and one in the user
// folder, the user's path is returned; with none anywhere, the current-folder path is returned, so
// opening it fails there.
QString LocateDictionary(const QString& currentFolder, const QString& userFolder,
                         const QString& installedFolder) {
    const QString here = fileIn(currentFolder);
    if (QFileInfo::exists(here))
        return here;
    for (const QString& folder : {userFolder, installedFolder}) {
        if (!folder.isEmpty() && QFileInfo::exists(fileIn(folder)))
            return fileIn(folder);
    }
    return here;
}

// Passes an empty user folder, so only the current folder and the program folder are searched.
QString LocateDictionary(const QString& currentFolder, const QString& programFolder) {
    return LocateDictionary(currentFolder, QString(), programFolder);
}

QString LocateDictionary() {
    return LocateDictionary(QDir::currentPath(), UserDictionaryFolder(), InstalledDictionaryFolder());
}

QString InstalledDictionaryFolder() {
    return runsFromPackage() ? QString::fromUtf8(build::kDataDir) : programFolder();
}

// The writable-location folder may not exist yet; EditableDictionary creates it with mkpath before
// copying.
QString UserDictionaryFolder() {
    const QString folder = programFolder();
    if (!runsFromPackage() && !folder.isEmpty() && QFileInfo(folder).isWritable())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1String("/verbaloom");
}

QString EditableDictionary(const QString& path, const QString& userFolder, const QString& installedFolder) {
    const QString copy = fileIn(userFolder);
    // Paths are compared in absolute form, so a relative and an absolute spelling of the user's
    // copy match. That copy is returned as it is, even when it cannot be written.
    const QString file = QFileInfo(path).absoluteFilePath();
    if (file == QFileInfo(copy).absoluteFilePath())
        return path;
    // When the user folder and the installed folder are the same directory, the file is not
    // treated as installed, and a writable file is then edited in place.
    const bool installed = QDir(userFolder) != QDir(installedFolder) &&
                           file == QFileInfo(fileIn(installedFolder)).absoluteFilePath();
    if (!installed && canWrite(path))
        return path;
    if (QFileInfo::exists(copy))
        throw DatabaseError(QStringLiteral("词典文件不能修改：%1\n另一份可以修改的词典已在 %2")
                                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(copy)));
    // The copy is made under a temporary name and then renamed, so a copy that fails never sits
    // under the real name. A stale ".part" file is removed first, because QFile::copy does not
    // overwrite.
    const QString partial = copy + QLatin1String(".part");
    QDir().mkpath(userFolder);
    QFile::remove(partial);
    if (!QFile::copy(path, partial) || !QFile::rename(partial, copy)) {
        QFile::remove(partial);
        throw DatabaseError(QStringLiteral("无法把词典复制到 %1").arg(QDir::toNativeSeparators(copy)));
    }
    // The installed copy is read-only; the user's copy is theirs to change.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

QSqlDatabase ConnectDictionary(const QString& path, const QString& connectionName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // mode=rw: a missing file is an error instead of a new, empty database.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
    // With QSQLITE_OPEN_URI the database name is read as a URI, so the path is made absolute and
    // percent-encoded as a file URL before the mode is appended.
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    if (!db.open()) {
        const DatabaseError error(DatabaseError::fromSql(db.lastError()).text() + QStringLiteral("\n") +
                                  QDir::toNativeSeparators(path));
        // The handle is dropped before removeDatabase so that no copy of the connection is still
        // in use, and the name can be registered again.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw error;
    }
    return db;
}

void CreateDictionary(const QString& path) {
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("文件已存在：%1").arg(QDir::toNativeSeparators(path)));
    // A fresh name on every call, so this connection never clashes with another registered one.
    const QString name =
        QStringLiteral("glossa-create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Declared first so the connection is removed after every query and handle on it is gone.
    struct Remove {
        QString name;
        ~Remove() { QSqlDatabase::removeDatabase(name); }
    } remove{name};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw DatabaseError::fromSql(db.lastError());
        QSqlQuery q(db);
        // NOCASE on the column makes both the exact and the partial look-up ignore (ASCII) letter case,
        // and the index then serves the exact look-up. An empty head word is refused.
        const QString statements[] = {
            QStringLiteral("CREATE TABLE 英语单词 ("
                           "单词 TEXT NOT NULL COLLATE NOCASE CHECK (length(trim(单词)) > 0), "
                           "音标 TEXT NOT NULL DEFAULT '', "
                           "解释 TEXT NOT NULL DEFAULT '')"),
            QStringLiteral("CREATE INDEX 英语单词_单词 ON 英语单词 (单词 COLLATE NOCASE)"),
        };
        // On failure the query is finished and the connection closed before the file is deleted,
        // so no half-built database is left behind; Remove then unregisters the connection.
        for (const QString& statement : statements) {
            if (!q.exec(statement)) {
                const DatabaseError error = DatabaseError::fromSql(q.lastError());
                q.finish();
                db.close();
                QFile::remove(path);
                throw error;
            }
        }
    }
}

} // namespace glossa
