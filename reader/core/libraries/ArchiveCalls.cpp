// libzip, opened by the first e-book.
#include "LazyLibrary.h"

#include <zip.h>

namespace {

// One LazyLibrary serves every wrapper below. The first call of any of them opens libzip, and each
// wrapper then looks up its own function once and keeps it in a static.
LazyLibrary& Zip() {
    static LazyLibrary library("libzip.so.4");
    return library;
}

} // namespace

extern "C" {

// These definitions carry libzip's own names with C linkage, so the program's calls to those names
// land here and go on to the library's function.
zip_t* zip_open(const char* path, int flags, int* error) {
    VERBALOOM_PASS_ON(Zip(), zip_open, path, flags, error);
}
void zip_discard(zip_t* archive) {
    VERBALOOM_PASS_ON(Zip(), zip_discard, archive);
}
void zip_stat_init(zip_stat_t* stat) {
    VERBALOOM_PASS_ON(Zip(), zip_stat_init, stat);
}
int zip_stat(zip_t* archive, const char* name, zip_flags_t flags, zip_stat_t* stat) {
    VERBALOOM_PASS_ON(Zip(), zip_stat, archive, name, flags, stat);
}
zip_file_t* zip_fopen(zip_t* archive, const char* name, zip_flags_t flags) {
    VERBALOOM_PASS_ON(Zip(), zip_fopen, archive, name, flags);
}
zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t length) {
    VERBALOOM_PASS_ON(Zip(), zip_fread, file, buffer, length);
}
int zip_fclose(zip_file_t* file) {
    VERBALOOM_PASS_ON(Zip(), zip_fclose, file);
}

} // extern "C"
