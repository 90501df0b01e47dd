#pragma once

#include "ResourceList.h"

#include <QString>
#include <QStringList>

#include <optional>

// The reading material the maker's server lists: the list is fetched into the program folder and
// read by category there; a chosen article is fetched as the current-article file.
class ResourceLibrary {
public:
    // Fetches the list again; false when it could not be fetched. An earlier copy stays readable.
    bool refresh();
    QStringList categories() const;
    QList<Article> articles(const QString& category) const;
    // Fetches the article at an address from the list; its full address when that worked.
    std::optional<QString> fetchArticle(const QString& listAddress) const;
};
