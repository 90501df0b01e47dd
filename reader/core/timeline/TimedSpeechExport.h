#pragma once

#include "SpeechTimeline.h"
#include "TimedExport.h"

#include <QString>

#include <functional>
#include <optional>

class SpeechEngine;

// The wave export of the text, and in the same run the timed files of its words and sentences.
// text is the text as the user has it; the engine is given it with CR LF line breaks, as the
// wave export takes it. Returns the timeline, or nothing when cancelled (no file is then
// written). Errors are thrown.
std::optional<SpeechTimeline> ExportTimedSpeech(SpeechEngine& engine, const QString& text,
                                                const QString& wave, const TimedFiles& files,
                                                const std::function<bool(double)>& step = {});

// The timeline of a spoken text from the events the engine gave while speaking it.
SpeechTimeline TimelineOfSpeech(SpeechEngine& engine, const QString& text, const QString& spoken);
