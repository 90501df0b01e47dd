#include "EspeakVoice.h"

#include "core/speech/FileVoice.h"
#include "core/speech/SynthesisWorker.h"
#include "platform/ErrorGuard.h"
#include "platform/audio/MediaBackend.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// Poll interval while speech streams into the sink; the sink's own buffer covers it many times.
constexpr int kFeedMilliseconds = 10;
// The sink's buffer: short, so stop and pause act promptly.
constexpr int kSinkBufferMilliseconds = 200;

} // namespace

EspeakVoice::EspeakVoice(QObject* parent) : QObject(parent) {
    feedTimer_.setInterval(kFeedMilliseconds);
    connect(&feedTimer_, &QTimer::timeout, this, &EspeakVoice::feed);
}

EspeakVoice::~EspeakVoice() {
    worker_.reset();
    dropSink();
}

void EspeakVoice::connectEngine() {
    if (!worker_)
        worker_ = std::make_unique<SynthesisWorker>(
            [this] { QMetaObject::invokeMethod(this, &EspeakVoice::feed, Qt::QueuedConnection); });
    connected_ = true;
}

QList<VoiceEntry> EspeakVoice::voiceEntries() {
    connectEngine();
    return espeak_library::voices();
}

QStringList EspeakVoice::voices() {
    QStringList names;
    for (const VoiceEntry& voice : voiceEntries())
        names.append(displayName(voice));
    return names;
}

void EspeakVoice::setVoice(int index) {
    const qsizetype count = voiceEntries().size();
    if (index < 0 || index >= count)
        throw UserError(QStringLiteral("没有编号为 %1 的语音。").arg(index));
    voice_ = index;
}

int EspeakVoice::voice() {
    connectEngine();
    return voice_;
}

void EspeakVoice::speak(const QString& text, int flags) {
    connectEngine();
    if (flags & PurgeBeforeSpeak)
        purge();
    SynthesisJob job = MakeSynthesisJob(text, voice_, rate_, volume_, output_);
    lastEvents_ = job.events;
    if (text.isEmpty()) {
        emit tended();
        return;
    }
    if (!output_ && !audio::Media().hasOutput())
        throw UserError(QStringLiteral("没有可用的音频输出设备，无法朗读。"));
    if (!output_ && std::exchange(sinkFailed_, false))
        throw UserError(QStringLiteral("音频输出设备出错，无法朗读。"));
    worker_->submit(std::move(job));
    emit tended();
    // Speech to the loudspeakers never blocks the caller; only a file is waited for.
    if (!(flags & Async) && output_)
        waitUntilDone(-1);
}

void EspeakVoice::pause() {
    connectEngine();
    paused_ = true;
    if (sink_)
        sink_->suspend();
}

void EspeakVoice::resume() {
    connectEngine();
    paused_ = false;
    if (sink_)
        sink_->resume();
    feed();
}

int EspeakVoice::rate() {
    connectEngine();
    return rate_;
}

void EspeakVoice::setRate(int rate) {
    connectEngine();
    rate_ = std::clamp(rate, kMinRate, kMaxRate);
}

int EspeakVoice::volume() {
    connectEngine();
    return volume_;
}

void EspeakVoice::setVolume(int volume) {
    connectEngine();
    volume_ = std::clamp(volume, kMinVolume, kMaxVolume);
}

void EspeakVoice::setOutput(WaveFileStream* stream) {
    connectEngine();
    // Speech under way belongs to the old output; it does not carry over.
    purge();
    output_ = stream;
}

bool EspeakVoice::waitUntilDone(int msecs) {
    connectEngine();
    if (output_)
        return worker_->waitIdle(msecs);
    // Speech to the sink needs this thread to feed it while waiting.
    QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(msecs));
    for (;;) {
        feed();
        if (worker_->idle() && !worker_->hasSamples() && pending_.isEmpty())
            return true;
        if (deadline.hasExpired())
            return false;
        worker_->waitIdle(kFeedMilliseconds);
    }
}

bool EspeakVoice::synthesisHeld() const {
    return worker_ && worker_->waitingForRoom();
}

double EspeakVoice::progress() {
    return worker_ ? worker_->progress() : 1.0;
}

void EspeakVoice::release() {
    if (worker_)
        purge();
    connected_ = false;
    paused_ = false;
    voice_ = -1;
    rate_ = 0;
    volume_ = kMaxVolume;
    output_ = nullptr;
}

void EspeakVoice::purge() {
    worker_->purge();
    dropSink();
}

void EspeakVoice::dropSink() {
    feedTimer_.stop();
    pending_.clear();
    if (sink_)
        sink_->stop();
    sink_.reset();
    sinkDevice_ = nullptr;
}

void EspeakVoice::feed() {
    if (!worker_ || paused_ || output_)
        return;
    if (!sink_) {
        if (!worker_->hasSamples())
            return;
        const int rate = espeak_library::sampleRate();
        sink_ = audio::Media().output({rate, 1, 16}, {});
        if (sink_) {
            sink_->setBufferSize(qsizetype(rate) * 2 * kSinkBufferMilliseconds / 1000);
            sinkDevice_ = sink_->start();
        }
    }
    // A working sink is idle, active or suspended; stopped means it could not start or the
    // sound server went away.
    if (!sinkDevice_ || sink_->stopped()) {
        sinkFailed_ = true;
        // No way to sound it: drop it rather than let the queue hold the synthesis.
        worker_->purge();
        dropSink();
        return;
    }
    const qint64 room = sink_->bytesFree() & ~qint64(1);
    if (pending_.size() < room)
        pending_ += worker_->take(room - pending_.size());
    if (!pending_.isEmpty() && room > 0) {
        const qint64 written =
            sinkDevice_->write(pending_.constData(), std::min<qint64>(room, pending_.size()));
        if (written > 0) {
            pending_.remove(0, written);
            handed_ += written;
            emit audioHanded(written);
        }
    }
    const bool more = !pending_.isEmpty() || worker_->hasSamples() || !worker_->idle();
    if (!more)
        feedTimer_.stop();
    else if (!feedTimer_.isActive())
        feedTimer_.start();
    emit tended();
}

qint64 EspeakVoice::playedSamples() const {
    if (!sink_ || !sinkDevice_)
        return -1;
    // What left the sink for the sound server. The sink's processed time in the Qt we build on
    // already leaves out what waits in its buffer: taking the queue off again put the mark 120 ms
    // behind the sound, and the queue, known only in the server's requests, moves in steps of
    // 80 ms. It is read from what the sink holds, without a round trip to the server.
    return sink_->processedUSecs() * espeak_library::sampleRate() / 1000000;
}
