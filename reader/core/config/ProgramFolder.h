#pragma once

#include <QString>

// Folders of the running installation (see InstallLayout.h), each with a trailing separator.

// Where the reader keeps its data files (history, the recording); created when missing.
QString ProgramFolder();
// Where downloads and the update folder go; the program folder in the one-folder install.
QString CacheFolder();

// Where the files installed with the programs are (Readme.htm, the library, dict.mdb).
QString InstallFolder();
// Where the installation's verbaloom.ini is.
QString SystemConfigFolder();
