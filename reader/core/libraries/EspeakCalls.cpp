// espeak-ng, opened by the first voice: at the reader's start that is a worker thread's task.
#include "LazyLibrary.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace {

// A worker thread and the main thread may make the first call at once. The once flag in
// LazyLibrary and each wrapper's function-local static both make the second caller wait, so the
// library is opened and each name looked up only once. A lookup that throws leaves its static
// uninitialised, so that wrapper tries again on its next call.
LazyLibrary& Espeak() {
    static LazyLibrary library("libespeak-ng.so.1");
    return library;
}

} // namespace

extern "C" {

// Each call is passed on as it comes. The order of initialisation is left to the caller, and the
// library opens on whichever call comes first.
void espeak_ng_InitializePath(const char* path) {
    VERBALOOM_PASS_ON(Espeak(), espeak_ng_InitializePath, path);
}
espeak_ng_STATUS espeak_ng_Initialize(espeak_ng_ERROR_CONTEXT* context) {
    VERBALOOM_PASS_ON(Espeak(), espeak_ng_Initialize, context);
}
espeak_ng_STATUS espeak_ng_InitializeOutput(espeak_ng_OUTPUT_MODE output_mode, int buffer_length,
                                            const char* device) {
    VERBALOOM_PASS_ON(Espeak(), espeak_ng_InitializeOutput, output_mode, buffer_length, device);
}
void espeak_ng_ClearErrorContext(espeak_ng_ERROR_CONTEXT* context) {
    VERBALOOM_PASS_ON(Espeak(), espeak_ng_ClearErrorContext, context);
}
void espeak_ng_GetStatusCodeMessage(espeak_ng_STATUS status, char* buffer, size_t length) {
    VERBALOOM_PASS_ON(Espeak(), espeak_ng_GetStatusCodeMessage, status, buffer, length);
}
int espeak_ng_GetSampleRate(void) {
    VERBALOOM_PASS_ON(Espeak(), espeak_ng_GetSampleRate);
}
espeak_ng_STATUS espeak_ng_SetVoiceByFile(const char* filename) {
    VERBALOOM_PASS_ON(Espeak(), espeak_ng_SetVoiceByFile, filename);
}

espeak_VOICE* espeak_GetCurrentVoice(void) {
    VERBALOOM_PASS_ON(Espeak(), espeak_GetCurrentVoice);
}
const espeak_VOICE** espeak_ListVoices(espeak_VOICE* voice_spec) {
    VERBALOOM_PASS_ON(Espeak(), espeak_ListVoices, voice_spec);
}
espeak_ERROR espeak_SetParameter(espeak_PARAMETER parameter, int value, int relative) {
    VERBALOOM_PASS_ON(Espeak(), espeak_SetParameter, parameter, value, relative);
}
// The callback pointer goes straight to the library, which later calls it from its own synthesis.
void espeak_SetSynthCallback(t_espeak_callback* SynthCallback) {
    VERBALOOM_PASS_ON(Espeak(), espeak_SetSynthCallback, SynthCallback);
}
espeak_ERROR espeak_SetVoiceByName(const char* name) {
    VERBALOOM_PASS_ON(Espeak(), espeak_SetVoiceByName, name);
}
// All eight arguments go on in the header's order. Several of them are unsigned ints, so swapping
// two of them would still compile.
espeak_ERROR espeak_Synth(const void* text, size_t size, unsigned int position,
                          espeak_POSITION_TYPE position_type, unsigned int end_position, unsigned int flags,
                          unsigned int* unique_identifier, void* user_data) {
    VERBALOOM_PASS_ON(Espeak(), espeak_Synth, text, size, position, position_type, end_position, flags,
                      unique_identifier, user_data);
}
const char* espeak_TextToPhonemes(const void** textptr, int textmode, int phonememode) {
    VERBALOOM_PASS_ON(Espeak(), espeak_TextToPhonemes, textptr, textmode, phonememode);
}

} // extern "C"
