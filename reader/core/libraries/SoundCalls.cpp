// libsndfile (sound files), libsoxr (resampling), libsonic (slower speech) and libgsm (the recorder's
// GSM wave files), each opened by its first use.
#include "LazyLibrary.h"

#include <gsm.h>
#include <sndfile.h>
#include <sonic.h>
#include <soxr.h>

namespace {

// Each of the four libraries has its own LazyLibrary, so using one opens only that one. A missing
// libgsm, for example, fails only calls to the gsm_ wrappers, and sound files still open.
LazyLibrary& Sndfile() {
    static LazyLibrary library("libsndfile.so.1");
    return library;
}

LazyLibrary& Soxr() {
    static LazyLibrary library("libsoxr.so.0");
    return library;
}

LazyLibrary& Sonic() {
    static LazyLibrary library("libsonic.so.0");
    return library;
}

LazyLibrary& Gsm() {
    static LazyLibrary library("libgsm.so.1");
    return library;
}

} // namespace

extern "C" {

// This is the only libsndfile entry for opening a file. The library reads through the caller's
// SF_VIRTUAL_IO callbacks and user_data, both of which pass through unchanged.
SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* sfvirtual, int mode, SF_INFO* sfinfo, void* user_data) {
    VERBALOOM_PASS_ON(Sndfile(), sf_open_virtual, sfvirtual, mode, sfinfo, user_data);
}
int sf_error(SNDFILE* sndfile) {
    VERBALOOM_PASS_ON(Sndfile(), sf_error, sndfile);
}
sf_count_t sf_readf_float(SNDFILE* sndfile, float* ptr, sf_count_t frames) {
    VERBALOOM_PASS_ON(Sndfile(), sf_readf_float, sndfile, ptr, frames);
}
int sf_close(SNDFILE* sndfile) {
    VERBALOOM_PASS_ON(Sndfile(), sf_close, sndfile);
}

// The error out-parameter and the three spec pointers go to the library untouched, so soxr's own
// error reporting still reaches the caller.
soxr_t soxr_create(double input_rate, double output_rate, unsigned num_channels, soxr_error_t* error,
                   soxr_io_spec_t const* io, soxr_quality_spec_t const* quality,
                   soxr_runtime_spec_t const* runtime) {
    VERBALOOM_PASS_ON(Soxr(), soxr_create, input_rate, output_rate, num_channels, error, io, quality,
                      runtime);
}
void soxr_delete(soxr_t resampler) {
    VERBALOOM_PASS_ON(Soxr(), soxr_delete, resampler);
}
// Returns a struct by value. decltype takes the whole function type, return type included, so the
// pointer is called with the exact signature the header declares and the struct comes back as the
// library built it.
soxr_io_spec_t soxr_io_spec(soxr_datatype_t itype, soxr_datatype_t otype) {
    VERBALOOM_PASS_ON(Soxr(), soxr_io_spec, itype, otype);
}
soxr_quality_spec_t soxr_quality_spec(unsigned long recipe, unsigned long flags) {
    VERBALOOM_PASS_ON(Soxr(), soxr_quality_spec, recipe, flags);
}
soxr_error_t soxr_process(soxr_t resampler, soxr_in_t in, size_t ilen, size_t* idone, soxr_out_t out,
                          size_t olen, size_t* odone) {
    VERBALOOM_PASS_ON(Soxr(), soxr_process, resampler, in, ilen, idone, out, olen, odone);
}
soxr_error_t soxr_oneshot(double input_rate, double output_rate, unsigned num_channels, soxr_in_t in,
                          size_t ilen, size_t* idone, soxr_out_t out, size_t olen, size_t* odone,
                          soxr_io_spec_t const* io, soxr_quality_spec_t const* quality,
                          soxr_runtime_spec_t const* runtime) {
    VERBALOOM_PASS_ON(Soxr(), soxr_oneshot, input_rate, output_rate, num_channels, in, ilen, idone, out, olen,
                      odone, io, quality, runtime);
}

// The stream handle from here is what the other sonic wrappers take, and all of them reach the
// same opened library.
sonicStream sonicCreateStream(int sampleRate, int numChannels) {
    VERBALOOM_PASS_ON(Sonic(), sonicCreateStream, sampleRate, numChannels);
}
void sonicDestroyStream(sonicStream stream) {
    VERBALOOM_PASS_ON(Sonic(), sonicDestroyStream, stream);
}
void sonicSetSpeed(sonicStream stream, float speed) {
    VERBALOOM_PASS_ON(Sonic(), sonicSetSpeed, stream, speed);
}
void sonicSetQuality(sonicStream stream, int quality) {
    VERBALOOM_PASS_ON(Sonic(), sonicSetQuality, stream, quality);
}
int sonicWriteFloatToStream(sonicStream stream, float* samples, int numSamples) {
    VERBALOOM_PASS_ON(Sonic(), sonicWriteFloatToStream, stream, samples, numSamples);
}
int sonicReadFloatFromStream(sonicStream stream, float* samples, int maxSamples) {
    VERBALOOM_PASS_ON(Sonic(), sonicReadFloatFromStream, stream, samples, maxSamples);
}
int sonicFlushStream(sonicStream stream) {
    VERBALOOM_PASS_ON(Sonic(), sonicFlushStream, stream);
}

// The gsm wrappers share one LazyLibrary. The handle made here is what gsm_option, gsm_encode and
// gsm_decode take.
gsm gsm_create(void) {
    VERBALOOM_PASS_ON(Gsm(), gsm_create);
}
void gsm_destroy(gsm handle) {
    VERBALOOM_PASS_ON(Gsm(), gsm_destroy, handle);
}
int gsm_option(gsm handle, int option, int* value) {
    VERBALOOM_PASS_ON(Gsm(), gsm_option, handle, option, value);
}
void gsm_encode(gsm handle, gsm_signal* source, gsm_byte* frame) {
    VERBALOOM_PASS_ON(Gsm(), gsm_encode, handle, source, frame);
}
int gsm_decode(gsm handle, gsm_byte* frame, gsm_signal* target) {
    VERBALOOM_PASS_ON(Gsm(), gsm_decode, handle, frame, target);
}

} // extern "C"
