#include "ProgramFiles.h"

#include "ProgramFolder.h"

QString CurrentArticlePath() {
    return ProgramFolder() + QStringLiteral("curwz.vbd");
}

QString FeedFilePath() {
    return ProgramFolder() + QStringLiteral("info.dat");
}

QString ResourceListPath() {
    return ProgramFolder() + QStringLiteral("article.dat");
}

QString UpdateFolder() {
    return ProgramFolder() + QStringLiteral("update/");
}

QString StagedInstallerPath() {
    return UpdateFolder() + kInstallerName;
}
