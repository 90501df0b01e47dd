// OpenSSL's libcrypto, opened by the first signature checked.
#include "LazyLibrary.h"

#include <openssl/evp.h>

namespace {

// Opened by whichever wrapper runs first. Each wrapper keeps its looked-up function in a static of
// its own, so later calls skip dlsym.
LazyLibrary& Crypto() {
    static LazyLibrary library("libcrypto.so.3");
    return library;
}

} // namespace

extern "C" {

// When libcrypto cannot be opened, the UserError comes out of this first call rather than at
// start-up. The wrappers themselves never check the library's return values.
EVP_MD_CTX* EVP_MD_CTX_new(void) {
    VERBALOOM_PASS_ON(Crypto(), EVP_MD_CTX_new);
}
void EVP_MD_CTX_free(EVP_MD_CTX* ctx) {
    VERBALOOM_PASS_ON(Crypto(), EVP_MD_CTX_free, ctx);
}
EVP_PKEY* EVP_PKEY_new_raw_public_key(int type, ENGINE* e, const unsigned char* pub, size_t len) {
    VERBALOOM_PASS_ON(Crypto(), EVP_PKEY_new_raw_public_key, type, e, pub, len);
}
void EVP_PKEY_free(EVP_PKEY* pkey) {
    VERBALOOM_PASS_ON(Crypto(), EVP_PKEY_free, pkey);
}
int EVP_DigestVerifyInit(EVP_MD_CTX* ctx, EVP_PKEY_CTX** pctx, const EVP_MD* type, ENGINE* e,
                         EVP_PKEY* pkey) {
    VERBALOOM_PASS_ON(Crypto(), EVP_DigestVerifyInit, ctx, pctx, type, e, pkey);
}
int EVP_DigestVerify(EVP_MD_CTX* ctx, const unsigned char* sigret, size_t siglen, const unsigned char* tbs,
                     size_t tbslen) {
    VERBALOOM_PASS_ON(Crypto(), EVP_DigestVerify, ctx, sigret, siglen, tbs, tbslen);
}

} // extern "C"
