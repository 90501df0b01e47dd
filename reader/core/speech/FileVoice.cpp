/*
 * Renders speech through espeak-ng into a wave stream only. MakeSynthesisJob packs the text, the
 * voice identifier, the scaled rate and volume and a fresh event log into a job. FileVoice keeps
 * these settings and hands each job to its own worker. It purges the worker whenever the output
 * changes or the engine is released.
 */
#include "FileVoice.h"

#include "EngineScale.h"
#include "core/UserError.h"

#include <algorithm>

SynthesisJob MakeSynthesisJob(const QString& text, int voice, int rate, int volume, WaveFileStream* stream) {
    const QList<VoiceEntry> entries = espeak_library::voices();
    SynthesisJob job;
    job.utf8 = text.toUtf8();
    job.characters = text.size();
    job.stream = stream;
    if (!entries.isEmpty())
        job.voice = entries.at(std::clamp<qsizetype>(voice, 0, entries.size() - 1)).identifier;
    job.wordsPerMinute = engine_scale::wordsPerMinute(rate);
    job.amplitude = engine_scale::amplitude(volume);
    job.events = std::make_shared<SpeechEventLog>(text, espeak_library::sampleRate());
    // speak never submits an empty text, so its log is finished here instead of by the worker.
    if (text.isEmpty())
        job.events->finish();
    return job;
}

// The data-arrived callback does nothing, because every submitted job carries a stream and no
// samples go to the sink queue.
FileVoice::FileVoice() : worker_(std::make_unique<SynthesisWorker>([] {})) {}

FileVoice::~FileVoice() = default;

QList<VoiceEntry> FileVoice::voiceEntries() {
    return espeak_library::voices();
}

QStringList FileVoice::voices() {
    QStringList names;
    for (const VoiceEntry& entry : voiceEntries())
        names.append(displayName(entry));
    return names;
}

void FileVoice::setVoice(int index) {
    if (index < 0 || index >= voiceEntries().size())
        throw UserError(QStringLiteral("没有编号为 %1 的语音。").arg(index));
    voice_ = index;
}

void FileVoice::speak(const QString& text, int flags) {
    if (flags & PurgeBeforeSpeak)
        worker_->purge();
    SynthesisJob job = MakeSynthesisJob(text, voice_, rate_, volume_, output_);
    // lastEvents_ is replaced even for an empty text, so it always belongs to the latest call.
    lastEvents_ = job.events;
    if (text.isEmpty())
        return;
    if (!output_)
        throw UserError(QStringLiteral("no output file to speak into"));
    worker_->submit(std::move(job));
    // Without Async the call blocks until every queued job is rendered.
    if (!(flags & Async))
        worker_->waitIdle(-1);
}

void FileVoice::setRate(int rate) {
    rate_ = std::clamp(rate, kMinRate, kMaxRate);
}

void FileVoice::setVolume(int volume) {
    volume_ = std::clamp(volume, kMinVolume, kMaxVolume);
}

void FileVoice::setOutput(WaveFileStream* stream) {
    // Jobs still bound to the old stream are dropped before the pointer changes.
    worker_->purge();
    output_ = stream;
}

void FileVoice::release() {
    worker_->purge();
    voice_ = -1;
    rate_ = 0;
    volume_ = kMaxVolume;
    output_ = nullptr;
}
