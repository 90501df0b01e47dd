/*
 * Checks an Ed25519 signature over a byte range with OpenSSL, after decoding the key and the
 * signature from base64 and requiring their exact raw sizes.
 */
#include "InstallerSignature.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

namespace {

// Deleters so that the OpenSSL key and context are freed on every return path.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::optional<QByteArray> decode(const QString& base64, qsizetype size) {
    // AbortOnBase64DecodingErrors makes any stray character fail the decode rather than be
    // skipped.
    auto result =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != size)
        return std::nullopt;
    return std::move(result.decoded);
}

} // namespace

bool VerifyInstallerSignature(QByteArrayView bytes, const QString& signature, const QString& publicKey) {
    const std::optional<QByteArray> key = decode(publicKey, 32);
    const std::optional<QByteArray> sig = decode(signature, 64);
    if (!key || !sig)
        return false;
    const std::unique_ptr<EVP_PKEY, KeyFree> pkey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->constData()), key->size()));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest, so the digest argument is null and the whole message goes
    // to the one-shot EVP_DigestVerify.
    if (!pkey || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(sig->constData()),
                            sig->size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                            bytes.size()) == 1;
}
