/*
 * Reads the resource list. Its sections are the categories, and each key of a section pairs an
 * article title with the address stored under it.
 */
#include "ResourceList.h"

#include "core/text/KeyedFile.h"

QStringList Categories(const KeyedFile& list) {
    return list.sections();
}

QList<Article> ArticlesOf(const KeyedFile& list, const QString& category) {
    QList<Article> articles;
    for (const QString& title : list.keys(category))
        articles.append({title, list.readString(category, title)});
    return articles;
}
