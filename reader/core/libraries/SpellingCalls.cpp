// Hunspell (spelling suggestions), opened by its first use.
#include "LazyLibrary.h"

#include <hunspell/hunspell.h>

namespace {

// The file name fixes the library's series as well as its major version, and the loader opens only
// that exact file. If only another series is installed, LazyLibrary throws its UserError.
LazyLibrary& Speller() {
    static LazyLibrary library("libhunspell-1.7.so.0");
    return library;
}

} // namespace

extern "C" {

Hunhandle* Hunspell_create(const char* affpath, const char* dpath) {
    VERBALOOM_PASS_ON(Speller(), Hunspell_create, affpath, dpath);
}
void Hunspell_destroy(Hunhandle* pHunspell) {
    VERBALOOM_PASS_ON(Speller(), Hunspell_destroy, pHunspell);
}
int Hunspell_spell(Hunhandle* pHunspell, const char* word) {
    VERBALOOM_PASS_ON(Speller(), Hunspell_spell, pHunspell, word);
}
// The library allocates the list written to *slst. It is handed back through Hunspell_free_list,
// which reaches the same opened library.
int Hunspell_suggest(Hunhandle* pHunspell, char*** slst, const char* word) {
    VERBALOOM_PASS_ON(Speller(), Hunspell_suggest, pHunspell, slst, word);
}
void Hunspell_free_list(Hunhandle* pHunspell, char*** slst, int n) {
    VERBALOOM_PASS_ON(Speller(), Hunspell_free_list, pHunspell, slst, n);
}

} // extern "C"
