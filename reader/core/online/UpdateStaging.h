#pragma once

#include <QString>

// Where a newer installer waits while it downloads: beside the staged installer, under a name
// the start-up never runs.
QString InstallerDownloadPath(const QString& stagedInstaller);

// Puts a downloaded installer into place as the staged installer, executable, when its
// signature verifies against the maker's public key; otherwise removes the download and
// leaves no installer. Returns whether the installer was staged.
bool StageVerifiedInstaller(const QString& downloaded, const QString& stagedInstaller,
                            const QString& signature, const QString& publicKey);
