/*
 * Keeps the resource list as a local keyed file. refresh downloads it within the list size limit.
 * categories and articles read that file and return nothing while it is absent. fetchArticle
 * resolves an address taken from the list and downloads the article to the current-article path,
 * within the document limit.
 */
#include "ResourceLibrary.h"

#include "Download.h"
#include "core/config/Configuration.h"
#include "core/config/LibraryAddress.h"
#include "core/config/ProgramFiles.h"
#include "core/text/KeyedFile.h"

#include <QFile>

bool ResourceLibrary::refresh() {
    return DownloadFile(config::makerServer() + QStringLiteral("/softinfo/article.htm"), ResourceListPath(),
                        {download::kListLimit});
}

QStringList ResourceLibrary::categories() const {
    if (!QFile::exists(ResourceListPath()))
        return {};
    return Categories(KeyedFile(ResourceListPath()));
}

QList<Article> ResourceLibrary::articles(const QString& category) const {
    if (!QFile::exists(ResourceListPath()))
        return {};
    return ArticlesOf(KeyedFile(ResourceListPath()), category);
}

std::optional<QString> ResourceLibrary::fetchArticle(const QString& listAddress) const {
    const QString address = ResolveLibraryAddress(listAddress);
    if (!DownloadFile(address, CurrentArticlePath(), {download::kDocumentLimit}))
        return std::nullopt;
    // Returns the resolved address, not the one from the list.
    return address;
}
