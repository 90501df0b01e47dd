/*
 * Synthesises text offline by submitting one job to a synthesis worker and draining its byte
 * output in chunks, turning each pair of bytes into a float sample divided by 32768.
 */
#include "SpeechRendering.h"

#include "core/speech/FileVoice.h"
#include "core/speech/SpeechEngine.h"
#include "core/speech/SynthesisWorker.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace practice {

AudioClip RenderSpeech(const QString& text, int voice, int wordsPerMinute) {
    espeak_library::start();
    AudioClip clip{{}, espeak_library::sampleRate()};
    if (text.isEmpty())
        return clip;
    SynthesisWorker worker([] {});
    SynthesisJob job = MakeSynthesisJob(text, voice, 0, SpeechEngine::kMaxVolume, nullptr);
    job.wordsPerMinute = wordsPerMinute;
    worker.submit(std::move(job));
    constexpr qsizetype kChunk = 1 << 16;
    for (;;) {
        // Idle is read before taking, so output that arrives after this check still gets another
        // pass; the loop ends only when a take comes back empty after the worker was already idle
        // and holds no samples.
        const bool finished = worker.idle();
        const QByteArray bytes = worker.take(kChunk);
        for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
            std::int16_t sample;
            std::memcpy(&sample, bytes.constData() + at, 2);
            clip.samples.push_back(sample / 32768.0f);
        }
        if (bytes.isEmpty()) {
            if (finished && !worker.hasSamples())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return clip;
}

} // namespace practice
