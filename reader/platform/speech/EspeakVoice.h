#pragma once

#include "core/speech/SpeechEngine.h"
#include "core/speech/VoiceCatalog.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

class QIODevice;
class SynthesisWorker;
namespace audio {
class PcmStream;
}

// The speech engine over espeak-ng. Speech is rendered on a worker thread and streamed into a
// Qt Multimedia audio sink as it is produced; pause and resume act on the sink, purge cancels
// the synthesis and drops every queued sample. Lives on a thread with an event loop.
class EspeakVoice final : public QObject, public SpeechEngine {
    Q_OBJECT
public:
    explicit EspeakVoice(QObject* parent = nullptr);
    ~EspeakVoice() override;

    QStringList voices() override;
    void setVoice(int index) override;
    int voice() override;
    void speak(const QString& text, int flags) override;
    void pause() override;
    void resume() override;
    int rate() override;
    void setRate(int rate) override;
    int volume() override;
    void setVolume(int volume) override;
    void setOutput(WaveFileStream* stream) override;
    bool waitUntilDone(int msecs) override;
    double progress() override;
    void release() override;
    std::shared_ptr<const SpeechEventLog> lastEvents() const override { return lastEvents_; }
    // The sink's position in the sound played since the last purge, in samples at the engine's
    // rate. -1 without a sink.
    qint64 playedSamples() const;

    // The voices with their languages, in the order of voices().
    QList<VoiceEntry> voiceEntries();
    // Bytes written into the audio sink so far.
    qint64 bytesHandedToSink() const { return handed_; }
    bool isPaused() const { return paused_; }
    // Whether the synthesis waits for the sink to take samples from its full queue.
    bool synthesisHeld() const;

signals:
    // Some samples went into the audio sink.
    void audioHanded(qint64 bytes);
    // The voice woke to tend its sink (every few ms while sound streams) or took a new text.
    void tended();

private:
    void connectEngine();
    void purge();
    void feed();
    void dropSink();

    std::unique_ptr<SynthesisWorker> worker_;
    std::unique_ptr<audio::PcmStream> sink_;
    QIODevice* sinkDevice_ = nullptr;
    QByteArray pending_; // taken from the worker, not yet accepted by the sink
    QTimer feedTimer_;
    std::atomic<qint64> handed_{0};

    // The sink failed where no caller could be told; the next speech reports it.
    bool sinkFailed_ = false;
    bool connected_ = false;
    bool paused_ = false;
    int voice_ = -1;
    int rate_ = 0;
    int volume_ = kMaxVolume;
    WaveFileStream* output_ = nullptr;
    std::shared_ptr<SpeechEventLog> lastEvents_;
};
