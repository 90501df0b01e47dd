/*
 * Builds the paths of the files the reader caches. Each path starts from CacheFolder, which
 * creates the cache folder, but not the update folder. SelfUpdateEnabled only reports the build
 * constant.
 */
#include "ProgramFiles.h"

#include "ProgramFolder.h"
#include "VerbaloomBuild.h"

QString CurrentArticlePath() {
    return CacheFolder() + QStringLiteral("curwz.vbd");
}

QString FeedFilePath() {
    return CacheFolder() + QStringLiteral("info.dat");
}

QString ResourceListPath() {
    return CacheFolder() + QStringLiteral("article.dat");
}

QString UpdateFolder() {
    return CacheFolder() + QStringLiteral("update/");
}

QString StagedInstallerPath() {
    return UpdateFolder() + kInstallerName;
}

bool SelfUpdateEnabled() {
    return build::kSelfUpdate;
}
