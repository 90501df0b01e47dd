/*
 * Renders a text into a wave file by pointing the engine at a stream and speaking asynchronously.
 * It polls in 50 ms steps so the caller can follow progress or cancel.
 */
#include "SpeechExport.h"

#include "SpeechEngine.h"
#include "WaveFileStream.h"

#include <QScopeGuard>

namespace {
constexpr int kStepMilliseconds = 50;
}

bool ExportSpeech(SpeechEngine& engine, const QString& text, const QString& fileName,
                  const std::function<bool(double)>& step) {
    WaveFileStream stream;
    stream.setFormatType(WaveFileStream::k32kHz8BitMono);
    stream.open(fileName);
    engine.speak(QString(), SpeechEngine::PurgeBeforeSpeak);
    engine.setOutput(&stream);
    // The guard restores the loudspeakers on every exit, including a throw.
    const auto restore = qScopeGuard([&] { engine.setOutput(nullptr); });
    engine.speak(text, SpeechEngine::Async);
    while (!engine.waitUntilDone(kStepMilliseconds)) {
        if (step && !step(engine.progress())) {
            engine.speak(QString(), SpeechEngine::PurgeBeforeSpeak);
            // The purge is waited out before the stream is cancelled.
            engine.waitUntilDone(-1);
            stream.cancel();
            return false;
        }
    }
    stream.close();
    return true;
}
