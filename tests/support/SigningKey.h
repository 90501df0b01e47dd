#pragma once

#include <QByteArrayView>
#include <QString>

#include <openssl/evp.h>

// An Ed25519 key pair made in memory for one test with libcrypto, as a maker signs installers.
class SigningKey {
public:
    SigningKey() {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        if (context && EVP_PKEY_keygen_init(context) == 1)
            EVP_PKEY_keygen(context, &key_);
        EVP_PKEY_CTX_free(context);
    }
    ~SigningKey() { EVP_PKEY_free(key_); }
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // Base64 of the raw 32-byte public key, as the configuration file carries it.
    QString publicKey() const {
        unsigned char raw[32];
        size_t size = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_, raw, &size);
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(raw), qsizetype(size)).toBase64());
    }

    // Base64 of the signature of exactly these bytes, as the feed carries it.
    QString sign(QByteArrayView bytes) const {
        unsigned char signature[64];
        size_t size = sizeof signature;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(context, signature, &size, reinterpret_cast<const unsigned char*>(bytes.data()),
                       size_t(bytes.size()));
        EVP_MD_CTX_free(context);
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(signature), qsizetype(size)).toBase64());
    }

private:
    EVP_PKEY* key_ = nullptr;
};
