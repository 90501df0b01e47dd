#pragma once

#include <QString>

// Where the installed files are and where the user's files go, each folder with a trailing separator.
// The one-folder install keeps everything in the program folder (VERBALOOM_PROGRAM_FOLDER moves it)
// and falls back to $XDG_DATA_HOME/verbaloom when that folder cannot be written. A program that runs
// from the packaged programs folder reads /usr/share and /etc and writes only XDG folders.
struct InstallLayout {
    QString installed;    // Readme.htm, the sample library, dict.mdb
    QString systemConfig; // the installation's verbaloom.ini and machine.ini
    QString userData;     // history, the recording, the user's copy of dict.mdb
    QString userCache;    // downloads and the update folder
    bool packaged = false;
};

// The folders a package installs to; empty in a build that makes no package.
struct PackageFolders {
    QString programs;
    QString data;
    QString config;
    QString privateFolder; // helper programs, which share the programs' layout
};

// exeFolder: the running executable's folder; movedFolder: VERBALOOM_PROGRAM_FOLDER (or empty).
// Creates no folder.
InstallLayout ResolveLayout(const QString& exeFolder, const QString& movedFolder,
                            const PackageFolders& package);
InstallLayout CurrentLayout();
