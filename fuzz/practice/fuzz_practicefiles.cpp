// Feeds arbitrary bytes to what practice reads from disk: a recording or take (the first byte
// even), analysed when it reads; or a cached alignment (odd) against a short text.
#include "core/UserError.h"
#include "core/audio/AudioFileReader.h"
#include "core/practice/RecordingAlignment.h"
#include "core/practice/SpeechAnalysis.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    try {
        if (data[0] % 2 == 0) {
            practice::AudioClip clip = audio::ReadAudioBytes(bytes);
            clip = clip.slice(0, 2000);
            const practice::SpeechAnalysis analysis = practice::Analyse(clip);
            if (analysis.pitchHz.size() != analysis.energyDb.size())
                __builtin_trap();
        } else {
            const QString text = QStringLiteral("One sentence. And another one.");
            if (const auto timeline = practice::TimelineFromJson(text, bytes))
                for (const TimedSpan& s : timeline->sentences)
                    if (s.start < 0 || s.end() > text.size())
                        __builtin_trap();
        }
    } catch (const UserError&) {
    }
    return 0;
}
