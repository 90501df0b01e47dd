#pragma once

#include "SpeechTimeline.h"

#include <QByteArray>
#include <QString>

// Subtitles and lyrics from a timeline of text (the text its spans index).
// SubRip and WebVTT: one cue per sentence.
QString ToSrt(const SpeechTimeline& timeline, QStringView text);
QString ToWebVtt(const SpeechTimeline& timeline, QStringView text);
// Enhanced LRC: a line per sentence, [mm:ss.xx] at its start and <mm:ss.xx> before each word.
QString ToEnhancedLrc(const SpeechTimeline& timeline, QStringView text);
// {"words": [...], "sentences": [...]}, each {"text", "start", "length", "begin_ms", "end_ms"}
// with start and length in Unicode characters of text.
QByteArray ToTimelineJson(const SpeechTimeline& timeline, QStringView text);

// Files to write beside a wave; an empty name is skipped.
struct TimedFiles {
    QString srt;
    QString vtt;
    QString lrc;
    QString json;
    bool any() const { return !srt.isEmpty() || !vtt.isEmpty() || !lrc.isEmpty() || !json.isEmpty(); }
};

// Writes each named file (UTF-8) in full or not at all. Throws UserError.
void WriteTimedFiles(const SpeechTimeline& timeline, QStringView text, const TimedFiles& files);
