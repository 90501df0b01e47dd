// PocketSphinx and its sphinxbase, opened when the recogniser is first made.
#include "LazyLibrary.h"

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>

#include <array>
#include <cstdarg>

namespace {

// The sphinxbase functions below (cmd_ln_*, cmn_live_set, err_set_logfp) are also looked up
// through this handle. dlsym through a handle searches the libraries it depends on as well, so
// libpocketsphinx is the only file named.
LazyLibrary& Sphinx() {
    static LazyLibrary library("libpocketsphinx.so.3"); // sphinxbase comes with it
    return library;
}

} // namespace

extern "C" {

// The library takes name-value pairs up to a null. They are passed on padded with nulls, which it
// never reads: a variadic call cannot be forwarded as it stands.
cmd_ln_t* cmd_ln_init(cmd_ln_t* inout_cmdln, arg_t const* defn, int32 strict, ...) {
    // VERBALOOM_PASS_ON cannot be used here because it forwards a fixed argument list. The lookup
    // still happens only once, through the static.
    static const auto real = Sphinx().function<decltype(cmd_ln_init)>("cmd_ln_init");
    // Value-initialised, so every slot the loop never reaches is null. a[47] is never written and
    // stays null.
    std::array<const char*, 48> a{};
    va_list arguments;
    va_start(arguments, strict);
    // Reads at most 47 strings, into a[0] to a[46], and stops after storing the first null. For
    // example, "-hmm", dir, "-dict", file, null fills a[0] to a[3], puts the null in a[4] and
    // breaks, leaving a[5] to a[46] null as well.
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        if (!(a[i] = va_arg(arguments, const char*)))
            break;
    va_end(arguments);
    // A non-null a[46] means 47 strings were read with no null among them. The longest list passed
    // on is therefore 46 strings, or 23 name-value pairs.
    if (a[a.size() - 2])
        return nullptr; // more options than this passes on
    // The closing literal nullptr stands for a[47], so the library always meets a terminator
    // however short the caller's list was.
    return real(inout_cmdln, defn, strict, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23],
                a[24], a[25], a[26], a[27], a[28], a[29], a[30], a[31], a[32], a[33], a[34], a[35], a[36],
                a[37], a[38], a[39], a[40], a[41], a[42], a[43], a[44], a[45], a[46], nullptr);
}

// The remaining wrappers have fixed parameter lists and go through VERBALOOM_PASS_ON like those of
// the other libraries.
int cmd_ln_free_r(cmd_ln_t* cmdln) {
    VERBALOOM_PASS_ON(Sphinx(), cmd_ln_free_r, cmdln);
}
char const* cmd_ln_str_r(cmd_ln_t* cmdln, char const* name) {
    VERBALOOM_PASS_ON(Sphinx(), cmd_ln_str_r, cmdln, name);
}
void cmd_ln_set_float_r(cmd_ln_t* cmdln, char const* name, double fv) {
    VERBALOOM_PASS_ON(Sphinx(), cmd_ln_set_float_r, cmdln, name, fv);
}
void cmn_live_set(cmn_t* cmn, mfcc_t const* vec) {
    VERBALOOM_PASS_ON(Sphinx(), cmn_live_set, cmn, vec);
}
void err_set_logfp(FILE* stream) {
    VERBALOOM_PASS_ON(Sphinx(), err_set_logfp, stream);
}

arg_t const* ps_args(void) {
    VERBALOOM_PASS_ON(Sphinx(), ps_args);
}
ps_decoder_t* ps_init(cmd_ln_t* config) {
    VERBALOOM_PASS_ON(Sphinx(), ps_init, config);
}
int ps_free(ps_decoder_t* ps) {
    VERBALOOM_PASS_ON(Sphinx(), ps_free, ps);
}
int ps_add_word(ps_decoder_t* ps, char const* word, char const* phones, int update) {
    VERBALOOM_PASS_ON(Sphinx(), ps_add_word, ps, word, phones, update);
}
char* ps_lookup_word(ps_decoder_t* ps, const char* word) {
    VERBALOOM_PASS_ON(Sphinx(), ps_lookup_word, ps, word);
}
int ps_set_jsgf_string(ps_decoder_t* ps, const char* name, const char* jsgf_string) {
    VERBALOOM_PASS_ON(Sphinx(), ps_set_jsgf_string, ps, name, jsgf_string);
}
int ps_set_allphone(ps_decoder_t* ps, const char* name, ngram_model_t* lm) {
    VERBALOOM_PASS_ON(Sphinx(), ps_set_allphone, ps, name, lm);
}
int ps_set_search(ps_decoder_t* ps, const char* name) {
    VERBALOOM_PASS_ON(Sphinx(), ps_set_search, ps, name);
}
int ps_unset_search(ps_decoder_t* ps, const char* name) {
    VERBALOOM_PASS_ON(Sphinx(), ps_unset_search, ps, name);
}
feat_t* ps_get_feat(ps_decoder_t* ps) {
    VERBALOOM_PASS_ON(Sphinx(), ps_get_feat, ps);
}
int ps_start_stream(ps_decoder_t* ps) {
    VERBALOOM_PASS_ON(Sphinx(), ps_start_stream, ps);
}
int ps_start_utt(ps_decoder_t* ps) {
    VERBALOOM_PASS_ON(Sphinx(), ps_start_utt, ps);
}
int ps_process_raw(ps_decoder_t* ps, int16 const* data, size_t n_samples, int no_search, int full_utt) {
    VERBALOOM_PASS_ON(Sphinx(), ps_process_raw, ps, data, n_samples, no_search, full_utt);
}
int ps_end_utt(ps_decoder_t* ps) {
    VERBALOOM_PASS_ON(Sphinx(), ps_end_utt, ps);
}
char const* ps_get_hyp(ps_decoder_t* ps, int32* out_best_score) {
    VERBALOOM_PASS_ON(Sphinx(), ps_get_hyp, ps, out_best_score);
}
ps_seg_t* ps_seg_iter(ps_decoder_t* ps) {
    VERBALOOM_PASS_ON(Sphinx(), ps_seg_iter, ps);
}
ps_seg_t* ps_seg_next(ps_seg_t* seg) {
    VERBALOOM_PASS_ON(Sphinx(), ps_seg_next, seg);
}
char const* ps_seg_word(ps_seg_t* seg) {
    VERBALOOM_PASS_ON(Sphinx(), ps_seg_word, seg);
}
void ps_seg_frames(ps_seg_t* seg, int* out_sf, int* out_ef) {
    VERBALOOM_PASS_ON(Sphinx(), ps_seg_frames, seg, out_sf, out_ef);
}
int32 ps_seg_prob(ps_seg_t* seg, int32* out_ascr, int32* out_lscr, int32* out_lback) {
    VERBALOOM_PASS_ON(Sphinx(), ps_seg_prob, seg, out_ascr, out_lscr, out_lback);
}

} // extern "C"
