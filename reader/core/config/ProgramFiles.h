#pragma once

#include <QString>

// The reader's caption and the files it keeps in its program folder, named in one place.
inline const QString kReaderTitle = QStringLiteral("蓝岸英语阅读器 2012 Build 0320");
// The installer's name on the maker's server and in the update folder.
inline const QString kInstallerName = QStringLiteral("VerbaloomSetup.exe");

// The article last fetched from the maker's server or the history.
QString CurrentArticlePath();
// The feed and the resource list as last downloaded.
QString FeedFilePath();
QString ResourceListPath();
// The folder a verified installer is staged in, with a trailing separator.
QString UpdateFolder();
QString StagedInstallerPath();
// False in a build whose updates come from the system's package manager: no installer is staged or run.
bool SelfUpdateEnabled();
