/*
 * Runs espeak-ng on one worker thread per SynthesisWorker, over a single process-wide library
 * guarded by one mutex. submit queues jobs tagged with the current generation, and run takes them
 * one at a time. render sets voice, rate and volume and calls espeak_Synth, which calls onSamples
 * synchronously on the same thread. deliver records events, then writes samples to the job's
 * stream or appends them to a bounded byte queue that take drains. purge bumps the generation, so
 * callbacks for older jobs return 1 and espeak-ng abandons them.
 */
#include "SynthesisWorker.h"

#include "WaveFileStream.h"
#include "core/UserError.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

// Two seconds of speech ahead of the sink: enough to ride out a busy GUI thread, little to drop.
constexpr qsizetype kQueueSeconds = 2;
// Milliseconds of audio per callback; small, so the first samples come early and purge is quick.
constexpr int kBufferMilliseconds = 40;

struct Library {
    std::mutex mutex;                // held for every call into espeak-ng
    std::atomic<bool> ready = false; // set once, after sampleRate and voices
    int sampleRate = 0;
    QList<VoiceEntry> voices;
    QByteArray loadedVoice;
};

Library& library() {
    static Library instance;
    return instance;
}

QString statusText(espeak_ng_STATUS status) {
    char text[512] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return QString::fromLocal8Bit(text).trimmed();
}

void fail(espeak_ng_STATUS status) {
    throw UserError(QStringLiteral("语音引擎无法启动：%1").arg(statusText(status)));
}

// The worker whose job is rendering on this thread; espeak-ng calls back synchronously.
thread_local SynthesisWorker* renderingWorker = nullptr;
thread_local const SynthesisJob* renderingJob = nullptr;

} // namespace

namespace espeak_library {

void start() {
    Library& lib = library();
    // The worker holds the mutex while it waits for room in the queue; once started, callers
    // on the GUI thread must not wait for it.
    if (lib.ready.load())
        return;
    std::lock_guard lock(lib.mutex);
    // This second check under the lock stops two threads that both passed the first from
    // initialising twice.
    if (lib.ready.load())
        return;
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (context)
        espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK)
        fail(status);
    // In synchronous mode espeak_Synth hands audio to the callback in 40 ms buffers on the calling
    // thread instead of playing it.
    status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kBufferMilliseconds, nullptr);
    if (status != ENS_OK)
        fail(status);
    lib.sampleRate = espeak_ng_GetSampleRate();

    QList<VoiceEntry> voices;
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
        // The languages field begins with a priority byte, so the text starts one byte in; only
        // the first language in the list is read.
        const QString language = (*v)->languages ? QString::fromUtf8((*v)->languages + 1) : QString();
        voices.append({QString::fromUtf8((*v)->name), language, QByteArray((*v)->identifier)});
    }
    // voices and sampleRate are written before ready is set, so any thread that sees ready also
    // sees them complete.
    lib.voices = orderForLearners(voices);
    lib.ready = true;
}

int sampleRate() {
    start();
    return library().sampleRate;
}

QList<VoiceEntry> voices() {
    start();
    return library().voices; // written once, before ready
}

QString phonemes(const QString& text, const QString& language) {
    start();
    std::lock_guard lock(library().mutex);
    // The voice the reader speaks with is put back afterwards.
    const espeak_VOICE* current = espeak_GetCurrentVoice();
    // The name is copied before switching, since the current voice changes with the switch.
    const QByteArray speaking = current && current->name ? QByteArray(current->name) : QByteArray();
    if (espeak_SetVoiceByName(language.toUtf8().constData()) != EE_OK)
        return {};
    const QByteArray utf8 = text.toUtf8();
    const void* at = utf8.constData();
    QString ipa;
    // A clause per call: the pointer moves on until the text is used up.
    while (at) {
        // espeak_TextToPhonemes moves at past the clause it converts and sets it to null at the
        // end of the text.
        const char* clause = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        if (!clause)
            break;
        if (!ipa.isEmpty())
            ipa += QLatin1Char('_');
        ipa += QString::fromUtf8(clause).trimmed();
    }
    if (!speaking.isEmpty())
        espeak_SetVoiceByName(speaking.constData());
    return ipa;
}

} // namespace espeak_library

SynthesisWorker::SynthesisWorker(std::function<void()> dataArrived) : dataArrived_(std::move(dataArrived)) {
    espeak_library::start();
    {
        std::lock_guard lock(library().mutex);
        // The callback is process-wide; onSamples finds its worker through the thread-local
        // pointers set by render.
        espeak_SetSynthCallback([](short* samples, int count, espeak_EVENT* events) {
            return onSamples(samples, count, events);
        });
    }
    thread_ = std::thread([this] { run(); });
}

SynthesisWorker::~SynthesisWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // The new generation makes a job in progress abort at its next callback, and space_ wakes
        // a render blocked on a full queue, so join does not hang.
        ++generation_;
    }
    wake_.notify_all();
    space_.notify_all();
    thread_.join();
}

std::uint64_t SynthesisWorker::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void SynthesisWorker::submit(SynthesisJob job) {
    {
        std::lock_guard lock(mutex_);
        // The job keeps the generation current at submit; any later purge makes it stale.
        job.generation = generation_;
        jobs_.push_back(std::move(job));
        progress_ = 0;
    }
    wake_.notify_all();
}

void SynthesisWorker::purge() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        jobs_.clear();
        samples_.clear();
        queuedSincePurge_ = 0;
        // After a purge nothing is pending, so progress reads as complete.
        progress_ = 1.0;
    }
    space_.notify_all();
}

bool SynthesisWorker::waitIdle(int msecs) {
    std::unique_lock lock(mutex_);
    const auto isIdle = [this] { return !busy_ && jobs_.empty(); };
    if (msecs < 0) {
        done_.wait(lock, isIdle);
        return true;
    }
    return done_.wait_for(lock, std::chrono::milliseconds(msecs), isIdle);
}

bool SynthesisWorker::idle() const {
    std::lock_guard lock(mutex_);
    return !busy_ && jobs_.empty();
}

double SynthesisWorker::progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

bool SynthesisWorker::waitingForRoom() const {
    std::lock_guard lock(mutex_);
    return waitingForRoom_;
}

QByteArray SynthesisWorker::take(qsizetype max) {
    QByteArray out;
    {
        std::lock_guard lock(mutex_);
        // The byte count is rounded down to even so no 16-bit sample is split: max 7 takes 6
        // bytes.
        out = samples_.left(max & ~qsizetype(1));
        samples_.remove(0, out.size());
    }
    space_.notify_all();
    return out;
}

bool SynthesisWorker::hasSamples() const {
    std::lock_guard lock(mutex_);
    return !samples_.isEmpty();
}

void SynthesisWorker::run() {
    for (;;) {
        SynthesisJob job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // busy_ is set before unlocking, so waitIdle never sees idle between taking a job and
            // rendering it.
            busy_ = true;
        }
        render(job);
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            // Progress stays below 1 while later jobs still wait.
            if (jobs_.empty())
                progress_ = 1.0;
        }
        done_.notify_all();
    }
}

void SynthesisWorker::render(const SynthesisJob& job) {
    if (job.utf8.isEmpty()) {
        if (job.events)
            job.events->finish();
        return;
    }
    Library& lib = library();
    // The library mutex is held for the whole synthesis, including any wait for room in the sample
    // queue.
    std::lock_guard lock(lib.mutex);
    // A failed voice load leaves loadedVoice unchanged, and the job is spoken with whatever voice
    // was loaded.
    if (job.voice != lib.loadedVoice && espeak_ng_SetVoiceByFile(job.voice.constData()) == ENS_OK)
        lib.loadedVoice = job.voice;
    espeak_SetParameter(espeakRATE, job.wordsPerMinute, 0);
    espeak_SetParameter(espeakVOLUME, job.amplitude, 0);
    renderingWorker = this;
    renderingJob = &job;
    // The size includes the terminating NUL; event positions are counted in characters.
    espeak_Synth(job.utf8.constData(), static_cast<size_t>(job.utf8.size()) + 1, 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8, nullptr, nullptr);
    // Clearing the pointers makes onSamples abort any callback outside a render.
    renderingWorker = nullptr;
    renderingJob = nullptr;
    if (job.events)
        job.events->finish();
}

int SynthesisWorker::onSamples(short* samples, int count, void* events) {
    // Returning 1 asks espeak-ng to stop synthesising.
    if (!renderingWorker || !renderingJob)
        return 1;
    return renderingWorker->deliver(*renderingJob, samples, count, events);
}

int SynthesisWorker::deliver(const SynthesisJob& job, short* samples, int count, void* events) {
    const int rate = library().sampleRate;
    std::unique_lock lock(mutex_);
    if (job.generation != generation_)
        return 1;
    for (auto* e = static_cast<const espeak_EVENT*>(events); e && e->type != espeakEVENT_LIST_TERMINATED;
         ++e) {
        if (e->type == espeakEVENT_WORD || e->type == espeakEVENT_SENTENCE)
            progress_ =
                std::clamp(double(e->text_position) / std::max<qsizetype>(job.characters, 1), 0.0, 1.0);
        if (job.events && (e->type == espeakEVENT_WORD || e->type == espeakEVENT_SENTENCE))
            job.events->record(e->type == espeakEVENT_WORD ? EngineEvent::Word : EngineEvent::Sentence,
                               e->text_position, e->audio_position);
        else if (job.events && e->type == espeakEVENT_END)
            job.events->record(EngineEvent::End, e->text_position, e->audio_position);
    }
    // A callback with events but no audio still continues synthesis.
    if (!samples || count <= 0)
        return 0;
    if (job.events)
        job.events->addSamples(samples, count);
    if (job.stream) {
        // Writing outside the worker lock keeps callers of progress, purge and waitIdle from
        // waiting on the file.
        lock.unlock();
        job.stream->write(reinterpret_cast<const std::int16_t*>(samples), static_cast<std::size_t>(count),
                          rate);
        return 0;
    }
    // The capacity is in bytes: two seconds of 16-bit audio at 22050 Hz is 88200 bytes.
    const qsizetype capacity = kQueueSeconds * rate * 2;
    waitingForRoom_ = samples_.size() >= capacity;
    // The wait releases mutex_ but not the library mutex; a purge also ends it.
    space_.wait(lock, [&] { return samples_.size() < capacity || job.generation != generation_; });
    waitingForRoom_ = false;
    if (job.generation != generation_)
        return 1;
    const bool wasEmpty = samples_.isEmpty();
    if (job.events)
        job.events->setStreamOffset(queuedSincePurge_);
    queuedSincePurge_ += count;
    samples_.append(reinterpret_cast<const char*>(samples), qsizetype(count) * 2);
    lock.unlock();
    // The sink is woken only when the queue goes from empty to holding data, and outside the lock.
    if (wasEmpty && dataArrived_)
        dataArrived_();
    return 0;
}
