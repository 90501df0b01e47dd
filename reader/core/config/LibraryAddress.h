#pragma once

#include <QString>

// Addresses in the maker's library (feed, resource list, documents) may be relative to the
// library, so that one library serves from a web server and from a folder wherever it is
// installed. A relative address is appended to the maker's server; an address with a scheme,
// an absolute path and an empty text are kept as they are.
QString ResolveLibraryAddress(const QString& address);
