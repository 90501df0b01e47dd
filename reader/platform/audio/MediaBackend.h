#pragma once

#include "core/practice/AudioClip.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

// The media framework (Qt Multimedia and the sound server behind it) lives in a module of its own,
// opened on first use: linked in the usual way, it and its two dozen libraries were loaded and
// bound before the reader's first window could show. Nothing here names a Qt Multimedia type.
namespace audio {

struct PcmFormat {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0; // 8 (unsigned) or 16 (signed)
};

// A stream of PCM to or from the default device.
class PcmStream {
public:
    virtual ~PcmStream() = default;
    virtual void setBufferSize(qsizetype bytes) = 0;
    // Where to write the sound or read it from; nullptr when the stream could not start.
    virtual QIODevice* start() = 0;
    virtual bool failed() const = 0;
    // Never started, stopped, or the sound server went away.
    virtual bool stopped() const = 0;
    virtual void stop() = 0;
    // Drops what waits in the stream's buffer.
    virtual void reset() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual qint64 bytesFree() const = 0;
    virtual qint64 processedUSecs() const = 0;
};

enum class PlaybackState { Stopped, Playing, Paused };
enum class MediaStatus { NoMedia, Loading, Loaded, Stalled, Buffering, Buffered, EndOfMedia, Invalid };

// What a player reports, called on the thread that made it.
struct PlayerEvents {
    std::function<void()> stateChanged;
    std::function<void()> sourceChanged;
    std::function<void()> statusChanged;
    std::function<void(qint64)> positionChanged;
    std::function<void(qint64)> durationChanged;
};

// A media player with its own audio output.
class PlayerEngine {
public:
    virtual ~PlayerEngine() = default;
    virtual void setSource(const QUrl& source) = 0;
    virtual QUrl source() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual PlaybackState state() const = 0;
    virtual MediaStatus status() const = 0;
    virtual bool failed() const = 0;
    virtual void setVolume(float volume) = 0; // 0..1
};

class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    virtual bool hasOutput() const = 0;
    virtual bool hasInput() const = 0;
    // nullptr when the default device is missing or cannot take the format. ranDry is called
    // whenever the device has played everything it was given.
    virtual std::unique_ptr<PcmStream> output(const PcmFormat& format, std::function<void()> ranDry) = 0;
    virtual std::unique_ptr<PcmStream> input(const PcmFormat& format) = 0;
    virtual std::unique_ptr<PlayerEngine> player(PlayerEvents events) = 0;
    // A sound file (or its bytes when the name is empty) mixed down to mono at its own rate;
    // nothing when it cannot be decoded. Waits in a local event loop.
    virtual std::optional<practice::AudioClip> decode(const QString& fileName, const QByteArray& bytes) = 0;
};

// The module's backend, opened on the first call from any thread. Throws UserError when the module
// cannot be found or opened.
MediaBackend& Media();

} // namespace audio

// The module's one entry point: its audio::MediaBackend, which lives as long as the process.
extern "C" void* verbaloom_media_backend();
