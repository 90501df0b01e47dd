#pragma once

#include <QSqlDatabase>
#include <QString>

namespace glossa {

inline constexpr char16_t kDictionaryFileName[] = u"dict.mdb";
inline constexpr char16_t kWordTable[] = u"英语单词";
inline constexpr char16_t kWordColumn[] = u"单词";
inline constexpr char16_t kPhoneticColumn[] = u"音标";
inline constexpr char16_t kExplanationColumn[] = u"解释";

// The database file: in the current folder when it is there, otherwise the user's own copy, otherwise
// the installed one, so the dictionary started from another program's folder still finds its word
// list. When none exists the current-folder path is returned and opening it fails with the engine's
// message.
QString LocateDictionary(const QString& currentFolder, const QString& userFolder,
                         const QString& installedFolder);
QString LocateDictionary(const QString& currentFolder, const QString& programFolder);
QString LocateDictionary(); // the current directory and the folders below

// The installed word list: beside the program, or /usr/share/verbaloom when run from the package.
QString InstalledDictionaryFolder();
// Where the user's own copy goes: $XDG_DATA_HOME/verbaloom when run from the package or when the
// program folder cannot be written, otherwise the program folder itself.
QString UserDictionaryFolder();

// The file a change is written to: path itself when it can be written and is not the installed list
// (a package's files are never changed, not even by root), otherwise a copy of it made in userFolder
// now. Throws DatabaseError when no copy can be made, or when userFolder already holds another copy,
// which is never overwritten.
QString EditableDictionary(const QString& path, const QString& userFolder, const QString& installedFolder);

// Opens an existing database file for reading and writing; never creates it. Throws DatabaseError.
// The connection is registered under connectionName; remove it with QSqlDatabase::removeDatabase.
QSqlDatabase ConnectDictionary(const QString& path, const QString& connectionName);

// Creates a new, empty word database at path (the file must not exist). Throws DatabaseError.
void CreateDictionary(const QString& path);

} // namespace glossa
