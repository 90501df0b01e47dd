// uchardet, opened by the first text whose encoding must be guessed.
#include "LazyLibrary.h"

#include <uchardet/uchardet.h>

namespace {

// Shared by all five wrappers. The library opens on the first of them, which DecodeText reaches
// only after strict UTF-8 and the GB18030 test have both failed.
LazyLibrary& Uchardet() {
    static LazyLibrary library("libuchardet.so.0");
    return library;
}

} // namespace

extern "C" {

uchardet_t uchardet_new(void) {
    VERBALOOM_PASS_ON(Uchardet(), uchardet_new);
}
void uchardet_delete(uchardet_t ud) {
    VERBALOOM_PASS_ON(Uchardet(), uchardet_delete, ud);
}
// The library's status is passed back as is; DecodeText takes 0 as success.
int uchardet_handle_data(uchardet_t ud, const char* data, size_t len) {
    VERBALOOM_PASS_ON(Uchardet(), uchardet_handle_data, ud, data, len);
}
void uchardet_data_end(uchardet_t ud) {
    VERBALOOM_PASS_ON(Uchardet(), uchardet_data_end, ud);
}
const char* uchardet_get_charset(uchardet_t ud) {
    VERBALOOM_PASS_ON(Uchardet(), uchardet_get_charset, ud);
}

} // extern "C"
