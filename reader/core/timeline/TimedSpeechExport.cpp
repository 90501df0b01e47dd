/*
 * Runs the wave export and then builds the timeline of words and sentences from the events the
 * engine logged while speaking. The engine gets the CR LF form of the text. Tokens and spans are
 * measured in the user's own text.
 */
#include "TimedSpeechExport.h"

#include "TimelineBuilder.h"
#include "core/speech/SpeechEngine.h"
#include "core/speech/SpeechExport.h"
#include "core/text/AnsiCodec.h"

SpeechTimeline TimelineOfSpeech(SpeechEngine& engine, const QString& text, const QString& spoken) {
    TimelineBuilder builder(text, spoken);
    qint64 total = 0;
    // With no event log the builder still finishes, and all tokens share a span of zero
    // milliseconds.
    if (const auto log = engine.lastEvents()) {
        builder.add(log->events());
        total = log->totalMs();
    }
    builder.finish(total);
    return builder.timeline();
}

std::optional<SpeechTimeline> ExportTimedSpeech(SpeechEngine& engine, const QString& text,
                                                const QString& wave, const TimedFiles& files,
                                                const std::function<bool(double)>& step) {
    const QString spoken = ansi::toCrLf(text);
    if (!ExportSpeech(engine, spoken, wave, step))
        return std::nullopt;
    SpeechTimeline timeline = TimelineOfSpeech(engine, text, spoken);
    WriteTimedFiles(timeline, text, files);
    return timeline;
}
