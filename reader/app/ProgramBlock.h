#pragma once

#include <QStringList>

// The reader's process entry: the pending-update branch, or the windows and the message loop.
int RunProgramBlock(int argc, char** argv);

// Makes sure the update folder exists and returns the staged installer's path in it.
QString PrepareStagedInstallerPath();
// True when an installer was staged for this start: the flag is exactly 1 and the file exists.
bool UpdatePending(const QString& stagedInstaller);
// The pending-update branch: true when the staged installer was started and the reader ends.
// An installer that cannot be started is removed, and the reader starts normally.
bool RunPendingUpdate(const QString& stagedInstaller);

inline const QString kUpdateFound = QStringLiteral("发现新版本，请按照提示更新，谢谢！");
inline const QString kUpdateRemoved = QStringLiteral("新版本的安装程序无法运行，已将其删除。");
