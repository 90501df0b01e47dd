/*
 * A relative address is prefixed with the maker's server and a slash; other addresses are returned
 * untrimmed.
 */
#include "LibraryAddress.h"

#include "Configuration.h"

#include <QUrl>

QString ResolveLibraryAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('/')) || !QUrl(trimmed).scheme().isEmpty())
        return address;
    return config::makerServer() + QLatin1Char('/') + trimmed;
}
