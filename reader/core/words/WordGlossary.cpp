/*
 * Opens the dictionary database read-only through Qt's SQLite driver, under a connection named
 * uniquely per object, and answers look-ups with one prepared, reused query. The constructor
 * checks that the file exists, opens it, confirms the word table and prepares the look-up, and
 * tears the connection down again if any step throws. entry runs that query for one headword,
 * lookUp walks the WordForms candidates through entry, and headwords reads every word at once.
 * Driver errors go through fail, which throws a UserError naming the file.
 */
#include "WordGlossary.h"

#include "WordForms.h"
#include "core/UserError.h"
#include "core/config/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

namespace {

const QString kFileName = QStringLiteral("dict.mdb");

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The engine's codes say better than its text what went wrong with the file.
[[noreturn]] void fail(const QSqlError& error, const QString& path) {
    // The driver's native code picks one of a few fixed messages; any other code falls back to the
    // driver's own text.
    const QString code = error.nativeErrorCode();
    QString what;
    if (code == QLatin1String("5") || code == QLatin1String("6"))
        what = QStringLiteral("词典文件正被其他程序占用，请稍后再试");
    else if (code == QLatin1String("11"))
        what = QStringLiteral("词典文件已损坏，不能读取");
    else if (code == QLatin1String("26"))
        what = QStringLiteral("这不是词典文件，或文件已损坏");
    else if (code == QLatin1String("14"))
        what = QStringLiteral("无法打开词典文件");
    else
        what = QStringLiteral("读取词典文件出错（%1）").arg(error.text());
    throw UserError(QStringLiteral("%1：%2").arg(what, native(path)));
}

} // namespace

WordGlossary::WordGlossary(const QString& path)
    : path_(path),
      connection_(QStringLiteral("glossary-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    if (!QFileInfo(path).isFile())
        throw UserError(QStringLiteral("找不到词典文件：%1").arg(native(path)));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    // The busy timeout lets a locked file wait up to 2000 ms before failing; OPEN_URI lets the
    // name below carry its ?mode=ro query.
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    // mode=ro: never creates the file, never writes to it.
    db_.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                        QStringLiteral("?mode=ro"));
    try {
        if (!db_.open())
            fail(db_.lastError(), path);
        // Reading the schema is the first read of the file: a damaged or locked file shows here.
        QSqlQuery table(db_);
        if (!table.exec(QStringLiteral(
                "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '英语单词'")))
            fail(table.lastError(), path);
        if (!table.next() || table.value(0).toInt() == 0)
            throw UserError(QStringLiteral("这不是词典文件（没有单词表）：%1").arg(native(path)));
        entry_ = QSqlQuery(db_);
        entry_.setForwardOnly(true);
        // A failed prepare means the table lacks one of the columns. ORDER BY rowid LIMIT 1 picks
        // the earliest row when several match without regard to case.
        if (!entry_.prepare(
                QStringLiteral("SELECT 单词, 音标, 解释 FROM 英语单词 WHERE 单词 = ? COLLATE NOCASE "
                               "ORDER BY rowid LIMIT 1")))
            throw UserError(
                QStringLiteral("这不是词典文件（单词表缺少单词、音标或解释）：%1").arg(native(path)));
    } catch (...) {
        // The query and database handles are dropped before removeDatabase, which expects nothing
        // to still use the connection; the destructor keeps the same order. The rethrow passes the
        // original error on.
        entry_ = QSqlQuery();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        throw;
    }
}

WordGlossary::~WordGlossary() {
    entry_ = QSqlQuery();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

QString WordGlossary::locate() {
    // The current folder comes first. When nothing is found this same path is returned, so the
    // constructor reports it as missing.
    const QString here = QDir::current().filePath(kFileName);
    if (QFileInfo::exists(here))
        return here;
    // The user's own copy (Glossa makes one on its first change to an installed list), then the installed
    // one.
    for (const QString& folder : {ProgramFolder(), InstallFolder()}) {
        if (QFileInfo::exists(folder + kFileName))
            return folder + kFileName;
    }
    return here;
}

std::optional<GlossEntry> WordGlossary::entry(const QString& headword) {
    entry_.bindValue(0, headword);
    if (!entry_.exec())
        fail(entry_.lastError(), path_);
    std::optional<GlossEntry> found;
    if (entry_.next())
        found =
            GlossEntry{entry_.value(0).toString(), entry_.value(1).toString(), entry_.value(2).toString()};
    else if (entry_.lastError().isValid())
        fail(entry_.lastError(), path_);
    // finish releases the result so the shared statement can be bound and run again.
    entry_.finish();
    return found;
}

std::optional<GlossEntry> WordGlossary::lookUp(const QString& surface) {
    // A word over the limit throws here, where WordForms would only return an empty list.
    if (surface.size() > kMaxWordLength)
        throw UserError(QStringLiteral("这不是一个单词（%1 个字母），不能查词").arg(surface.size()));
    // Candidates are tried best first, one query each, until one has an entry.
    for (const QString& form : WordForms(surface))
        if (auto found = entry(form))
            return found;
    return std::nullopt;
}

QSet<QString> WordGlossary::headwords() {
    QSqlQuery all(db_);
    all.setForwardOnly(true);
    if (!all.exec(QStringLiteral("SELECT 单词 FROM 英语单词")))
        fail(all.lastError(), path_);
    QSet<QString> words;
    while (all.next())
        words.insert(all.value(0).toString().toLower());
    if (all.lastError().isValid())
        fail(all.lastError(), path_);
    return words;
}

QString ExplanationText(const QString& explanation) {
    QString text = explanation;
    // Only the two-character sequence backslash-n is replaced; real line breaks pass through
    // unchanged.
    return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}
