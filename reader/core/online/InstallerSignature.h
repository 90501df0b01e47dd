#pragma once

#include <QByteArrayView>
#include <QString>

// Whether signature (base64 of a 64-byte Ed25519 signature) was made over exactly these bytes
// by the holder of publicKey (base64 of the raw 32-byte Ed25519 public key). Anything that does
// not decode, or has the wrong size, does not verify.
bool VerifyInstallerSignature(QByteArrayView bytes, const QString& signature, const QString& publicKey);
