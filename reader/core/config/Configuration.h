#pragma once

#include <QString>

// Host names and contact values (INI, UTF-8): the user's $XDG_CONFIG_HOME/verbaloom/verbaloom.ini
// overrides the installation's verbaloom.ini key by key; VERBALOOM_CONFIG names the one file to
// read instead (tests). A key that is absent or empty everywhere gives the fallback.
namespace config {

QString value(const QString& key, const QString& fallback);
QString userFile();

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
