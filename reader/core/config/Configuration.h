#pragma once

#include <QString>

// Host names and contact values, from "verbaloom.ini" beside the executable (INI, UTF-8).
// VERBALOOM_CONFIG names another file (tests). A key that is absent gives the fallback.
namespace config {

QString value(const QString& key, const QString& fallback);

// The file the values come from; a helper program started by the reader reads the same one.
QString filePath();

// The values used by more than one subsystem.
// The maker's server as an address without a trailing slash. A configured path (absolute, or
// relative to the install folder) names a library on this machine and becomes a file address.
QString makerServer();
QString makerWebSite(); // the maker's home page
QString downloadPage(); // the product's download page
QString downloadSite(); // the download site with the material list and search

// The maker's Ed25519 public key (base64 of its 32 raw bytes); empty when none is configured.
QString updatePublicKey();

} // namespace config
