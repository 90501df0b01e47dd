/*
 * Keeps the word notebook in an SQLite file through a Qt SQL connection whose name is unique to
 * each instance. The constructor first opens an existing file read-only and classifies it with
 * examine(). It then keeps it read-only, refuses it, moves it aside, or reopens it read-write and
 * lets prepare() create the table and write the marks. Every change goes through write(), which
 * calls requireWritable() and wraps the caller's statements in one transaction. Failures reach the
 * caller as UserError, with a message that names the file.
 */
#include "Notebook.h"

#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace {

// entries() reads these columns by index and examine() probes for them, so the two depend on this
// order.
const QString kColumns = QStringLiteral("id, word, form, phonetic, chinese, sentence, title, added");

// Marks a file as a notebook of ours ("VbNb"), and the layout of its table.
constexpr qint64 kApplicationId = 0x56624E62;
// A file whose user_version is above this is opened read-only as Newer when its table still reads,
// and refused otherwise.
constexpr qint64 kSchemaVersion = 1;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Root may write anything, so the owner's write bit is what says a file was made read-only.
bool isWritableFile(const QFileInfo& info) {
    return info.isWritable() && (info.permissions() & QFileDevice::WriteOwner);
}

} // namespace

QString Notebook::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/verbaloom/notebook.sqlite");
}

// The absolute path keeps the later URL and rename calls independent of the working directory. The
// UUID keeps instances from sharing a Qt connection name.
Notebook::Notebook(const QString& path)
    : path_(QFileInfo(path).absoluteFilePath()),
      connection_(QStringLiteral("notebook-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    const QFileInfo info(path_);
    if (!info.exists() && !QDir().mkpath(info.absolutePath()))
        throw UserError(QStringLiteral("无法建立生词本所在的文件夹：%1").arg(native(info.absolutePath())));
    // For a file not yet there, writability is judged by its folder, since that is where SQLite
    // must create it.
    const bool readOnly =
        info.exists() ? !isWritableFile(info) : !isWritableFile(QFileInfo(info.absolutePath()));
    if (!info.exists() && readOnly)
        throw UserError(
            QStringLiteral("无法建立生词本：文件夹不可写入：%1").arg(native(info.absolutePath())));
    // The connection is closed on every way out of here that throws: no destructor will run.
    const auto closeOnThrow = [this](auto step) {
        try {
            return step();
        } catch (const UserError&) {
            close();
            throw;
        }
    };
    if (info.exists()) {
        // A first look for reading only: a file that is not a notebook of ours is never written.
        open(true);
        // A UserError from examine(), such as one for a locked file, closes the read-only
        // connection before it propagates.
        switch (closeOnThrow([this] { return examine(); })) {
        case Kind::Ours:
            // A read-only notebook stays on the first connection with readOnly_ still true from
            // open(true). A writable one is closed and reopened read-write below.
            if (readOnly) {
                notice_ =
                    QStringLiteral("生词本文件是只读的，只能查看，不能添加或删除单词：%1").arg(native(path_));
                return;
            }
            close();
            break;
        // Newer keeps the read-only connection; newer_ only changes the message that
        // requireWritable() gives.
        case Kind::Newer:
            newer_ = true;
            notice_ = QStringLiteral("生词本由较新版本的程序建立，这里只能查看，不能添加或删除单词：%1")
                          .arg(native(path_));
            return;
        case Kind::Foreign:
            close();
            throw UserError(
                QStringLiteral("这个文件不是生词本，没有打开，也没有改动：%1").arg(native(path_)));
        // The file must be closed before it can be renamed. Once it is moved aside, open(false)
        // creates an empty notebook at the same path.
        case Kind::Damaged:
            close();
            moveAside();
            break;
        }
    }
    // Reached for a missing file, a writable notebook of ours, or a file just moved aside.
    open(false);
    closeOnThrow([this] { prepare(); });
}

Notebook::~Notebook() {
    close();
}

// The result of open() is not checked here: examine() tests isOpen(), and prepare() fails on its
// first statement.
void Notebook::open(bool readOnly) {
    readOnly_ = readOnly;
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    // QSQLITE_OPEN_URI makes the driver read the mode parameter of the file URL. The busy timeout
    // lets a briefly locked file wait for up to three seconds instead of failing at once.
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000") +
                          (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    // The path is percent-encoded, so characters such as ? or # in it are not read as URL syntax.
    // mode=ro never writes, and mode=rwc creates a missing file.
    db_.setDatabaseName(QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded) +
                        (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rwc")));
    db_.open();
}

void Notebook::close() {
    // Returns at once when no connection is held, so it can be called again after an earlier
    // close.
    if (!db_.isValid())
        return;
    db_.close();
    // db_ is reset before removeDatabase, so this object no longer holds the connection when Qt
    // removes it.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

// What the open file is. Throws UserError when it cannot be read for a reason other than damage,
// such as another program holding it locked: that file is not moved aside.
Notebook::Kind Notebook::examine() {
    const auto damaged = [this](const QSqlError& error) {
        const QString code = error.nativeErrorCode();
        if (code == QLatin1String("11") || code == QLatin1String("26"))
            return Kind::Damaged;
        throw UserError(QStringLiteral("无法打开生词本（%1）：%2").arg(error.text(), native(path_)));
    };
    if (!db_.isOpen())
        return damaged(db_.lastError());
    QSqlQuery q(db_);
    // A sound file gives the single row ok. Any other first row marks the file damaged without
    // further checks.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
        return damaged(q.lastError());
    if (q.value(0).toString() != QLatin1String("ok"))
        return Kind::Damaged;
    const auto number = [&](const QString& pragma) -> std::optional<qint64> {
        if (!q.exec(QStringLiteral("PRAGMA ") + pragma) || !q.next())
            return std::nullopt;
        return q.value(0).toLongLong();
    };
    const std::optional<qint64> application = number(QStringLiteral("application_id"));
    const std::optional<qint64> version = number(QStringLiteral("user_version"));
    if (!application || !version)
        return damaged(q.lastError());
    QStringList tables;
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        return damaged(q.lastError());
    while (q.next())
        tables << q.value(0).toString();
    // LIMIT 0 tests that every column in kColumns exists without fetching any row.
    const bool readable = q.exec(QStringLiteral("SELECT %1 FROM words LIMIT 0").arg(kColumns));
    // No active statement is left on a connection that the constructor may close next.
    q.finish();
    // For example, an unmarked file with the tables words and notes is Foreign. An empty database,
    // or one holding only a readable words table, is Ours.
    if (*application == 0 && *version == 0)
        // Empty, or a notebook from before files were marked: nothing but our table.
        return tables.isEmpty() || (tables == QStringList{QStringLiteral("words")} && readable)
                   ? Kind::Ours
                   : Kind::Foreign;
    if (*application != kApplicationId)
        return Kind::Foreign;
    if (*version > kSchemaVersion) {
        if (!readable)
            throw UserError(QStringLiteral("生词本由较新版本的程序建立，这个版本无法读取它，也没有改动它：%1")
                                .arg(native(path_)));
        return Kind::Newer;
    }
    // A marked file of a known version whose table cannot be read is Damaged. If it has no tables
    // at all, it is Ours, and prepare() creates the table.
    return readable || tables.isEmpty() ? Kind::Ours : Kind::Damaged;
}

// Makes sure the table is there and the file is marked as a notebook. Throws UserError.
void Notebook::prepare() {
    QSqlQuery q(db_);
    const auto fail = [&] {
        return UserError(QStringLiteral("无法建立生词本（%1）：%2").arg(q.lastError().text(), native(path_)));
    };
    // CREATE TABLE IF NOT EXISTS leaves an existing table and its rows as they are. The UNIQUE
    // NOCASE word column is what lets add() detect duplicates whatever their letter case.
    const QString statements[] = {
        QStringLiteral("PRAGMA synchronous = FULL"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS words (id INTEGER PRIMARY KEY, "
                       "word TEXT NOT NULL UNIQUE COLLATE NOCASE, form TEXT NOT NULL DEFAULT '', "
                       "phonetic TEXT NOT NULL DEFAULT '', chinese TEXT NOT NULL DEFAULT '', "
                       "sentence TEXT NOT NULL DEFAULT '', title TEXT NOT NULL DEFAULT '', "
                       "added TEXT NOT NULL)"),
    };
    for (const QString& statement : statements)
        if (!q.exec(statement))
            throw fail();
    // Both marks are written only while user_version differs from kSchemaVersion, so an unmarked
    // older notebook is marked here once.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw fail();
    // Marked once: a mark written again at every start would cost a write to the disk.
    if (q.value(0).toLongLong() != kSchemaVersion)
        for (const QString& mark : {QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId),
                                    QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)})
            if (!q.exec(mark))
                throw fail();
}

// The suffix adds the local date and time to the second, so an earlier damaged copy is kept unless
// another lands in the same second. The journal renames that follow are not checked, since those
// files need not exist.
void Notebook::moveAside() {
    const QString aside = path_ + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(path_, aside))
        throw UserError(QStringLiteral("生词本文件已损坏，也无法移到一旁：%1").arg(native(path_)));
    // A journal left beside the file belongs to it, not to the new notebook.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::rename(path_ + QLatin1String(suffix), aside + QLatin1String(suffix));
    notice_ =
        QStringLiteral("生词本文件已损坏，已改名保存为 %1；现在使用一个新的空生词本。").arg(native(aside));
}

// readOnly_ comes from the last open(), so a notebook left on its read-only first connection
// refuses every change here.
void Notebook::requireWritable() const {
    if (readOnly_)
        throw UserError((newer_ ? QStringLiteral("生词本由较新版本的程序建立，这个版本不能修改它：%1")
                                : QStringLiteral("生词本文件是只读的，不能修改：%1"))
                            .arg(native(path_)));
}

// change gets an unexecuted query on this connection and returns false on failure, and its
// lastError becomes the message. Every failure after the transaction begins rolls back before
// throwing, so earlier statements of the change are undone.
template <typename Change> void Notebook::write(Change change) {
    requireWritable();
    const auto failed = [this](const QSqlError& error) {
        db_.rollback();
        return UserError(QStringLiteral("无法写入生词本（%1）：%2").arg(error.text(), native(path_)));
    };
    if (!db_.transaction())
        throw failed(db_.lastError());
    QSqlQuery q(db_);
    if (!change(q))
        throw failed(q.lastError());
    if (!db_.commit())
        throw failed(db_.lastError());
}

bool Notebook::add(const NotebookEntry& entry) {
    bool added = false;
    write([&](QSqlQuery& q) {
        q.prepare(QStringLiteral("INSERT INTO words (word, form, phonetic, chinese, sentence, title, added) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (word) DO NOTHING"));
        const QDateTime when = entry.added.isValid() ? entry.added : QDateTime::currentDateTime();
        for (const QString& value : {entry.word.trimmed(), entry.form, entry.phonetic, entry.chinese,
                                     entry.sentence, entry.title, when.toString(Qt::ISODateWithMs)})
            q.addBindValue(value.isNull() ? QStringLiteral("") : value);
        if (!q.exec())
            return false;
        // A duplicate word affects zero rows under ON CONFLICT DO NOTHING, so added stays false
        // while the transaction still commits.
        added = q.numRowsAffected() == 1;
        return true;
    });
    return added;
}

// All ids are deleted in one transaction. An id that is not in the table affects no rows and is
// not an error.
void Notebook::remove(const QList<qint64>& ids) {
    write([&](QSqlQuery& q) {
        if (!q.prepare(QStringLiteral("DELETE FROM words WHERE id = ?")))
            return false;
        for (const qint64 id : ids) {
            q.bindValue(0, id);
            if (!q.exec())
                return false;
        }
        return true;
    });
}

QList<NotebookEntry> Notebook::entries(const QString& search, NotebookOrder order, bool descending) const {
    // Indexed by the value of NotebookOrder, so this order must follow the enum: Added, Word,
    // Title.
    static const QString orderBy[] = {QStringLiteral("added"), QStringLiteral("word COLLATE NOCASE"),
                                      QStringLiteral("title, word COLLATE NOCASE")};
    QString statement = QStringLiteral("SELECT %1 FROM words").arg(kColumns);
    // instr() and not LIKE, so % and _ in the search are plain characters.
    if (!search.isEmpty())
        statement += QStringLiteral(" WHERE instr(lower(word), lower(?)) OR instr(chinese, ?) "
                                    "OR instr(lower(sentence), lower(?)) OR instr(lower(title), lower(?))");
    // id is the last tie-breaker, so rows with equal keys come out in a fixed order.
    statement += QStringLiteral(" ORDER BY ") + orderBy[static_cast<int>(order)] +
                 (descending ? QStringLiteral(" DESC") : QString()) + QStringLiteral(", id");
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.prepare(statement);
    // The search is bound once for each of the four instr() placeholders; only chinese is matched
    // without lower().
    if (!search.isEmpty())
        for (int i = 0; i < 4; ++i)
            q.addBindValue(search);
    if (!q.exec())
        throw UserError(QStringLiteral("无法读取生词本（%1）：%2").arg(q.lastError().text(), native(path_)));
    QList<NotebookEntry> list;
    while (q.next())
        list.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                     q.value(6).toString(), QDateTime::fromString(q.value(7).toString(), Qt::ISODateWithMs)});
    return list;
}

// Reads every entry with the default search and order, then lower-cases each word so callers can
// test membership in lower case.
QSet<QString> Notebook::words() const {
    QSet<QString> set;
    for (const NotebookEntry& entry : entries())
        set.insert(entry.word.toLower());
    return set;
}
