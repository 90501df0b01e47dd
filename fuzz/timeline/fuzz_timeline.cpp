// Engine events onto a text: the first two bytes give the number of events, then come events
// of four bytes (kind, position, time), and the rest is the text (UTF-8). The timeline must stay
// inside the text, in order, and every timed file must come out of it.
#include "core/text/AnsiCodec.h"
#include "core/timeline/TimedExport.h"
#include "core/timeline/TimelineBuilder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t count = std::min<std::size_t>((data[0] | data[1] << 8) % 512, (size - 2) / 4);
    QList<EngineEvent> events;
    qint64 ms = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = data + 2 + i * 4;
        ms += e[3];
        events.append({EngineEvent::Kind(e[0] % 3), qint64(e[1] | e[2] << 8) - 8, ms});
    }
    const std::size_t used = 2 + count * 4;
    const QString pane =
        QString::fromUtf8(reinterpret_cast<const char*>(data + used), qsizetype(size - used));
    const QString spoken = ansi::toCrLf(pane);
    TimelineBuilder builder(pane, spoken, data[0] % 3);
    builder.add(events);
    builder.finish(ms);
    const SpeechTimeline& timeline = builder.timeline();
    qsizetype end = 0;
    for (const TimedSpan& w : timeline.words) {
        if (w.start < end || w.length <= 0 || w.end() > pane.size() || w.endMs < w.beginMs)
            std::abort();
        end = w.end();
    }
    end = 0;
    for (const TimedSpan& s : timeline.sentences) {
        if (s.start < end || s.length <= 0 || s.end() > pane.size() || s.endMs < s.beginMs)
            std::abort();
        end = s.end();
    }
    ToSrt(timeline, pane);
    ToWebVtt(timeline, pane);
    ToEnhancedLrc(timeline, pane);
    ToTimelineJson(timeline, pane);
    return 0;
}
