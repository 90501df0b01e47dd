// The module liblectern-media.so: the media backend over Qt Multimedia. Only the reader's programs
// open it (see MediaBackend.h).
#include "MediaBackend.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>

#include <type_traits>

namespace audio {

namespace {

// A decoder that has made no progress for this long is stuck, not slow.
constexpr int kStallMs = 30000;

// The Qt form of a PCM format; an invalid format when the device cannot take it.
QAudioFormat QtFormat(const PcmFormat& format, const QAudioDevice& device) {
    // Every field is set first, and only then is the device asked whether it takes the result.
    QAudioFormat qt;
    qt.setSampleRate(format.sampleRate);
    qt.setChannelCount(format.channels);
    // Only 8 bits maps to unsigned samples; any other width is asked for as signed 16-bit, so 24
    // bits would also request Int16.
    qt.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    // A default QAudioFormat is invalid, and output() and input() test isValid() to return
    // nullptr.
    if (device.isNull() || !device.isFormatSupported(qt))
        return {};
    return qt;
}

// QAudioSink and QAudioSource share their interface but no base class.
template <class Stream> class QtPcmStream final : public PcmStream {
public:
    // The Qt stream is built with the device and the already checked format and is held by value,
    // so it lives and dies with this wrapper.
    QtPcmStream(const QAudioDevice& device, const QAudioFormat& format) : stream_(device, format) {}
    Stream& stream() { return stream_; }

    void setBufferSize(qsizetype bytes) override { stream_.setBufferSize(bytes); }
    QIODevice* start() override { return stream_.start(); }
    // Any error other than NoError counts as failed, whatever the state.
    bool failed() const override { return stream_.error() != QAudio::NoError; }
    // Only StoppedState counts; idle, active and suspended streams are all running.
    bool stopped() const override { return stream_.state() == QAudio::StoppedState; }
    void stop() override { stream_.stop(); }
    void reset() override { stream_.reset(); }
    void suspend() override { stream_.suspend(); }
    void resume() override { stream_.resume(); }
    qint64 bytesFree() const override {
        // Chosen at compile time: a sink reports its free buffer space, and a source always
        // reports 0 because nothing is written into it.
        if constexpr (std::is_same_v<Stream, QAudioSink>)
            return stream_.bytesFree();
        else
            return 0;
    }
    qint64 processedUSecs() const override { return stream_.processedUSecs(); }

private:
    Stream stream_;
};

// Adapts QMediaPlayer to PlayerEngine: each Qt signal is forwarded to the matching PlayerEvents
// callback, and a callback left empty is simply not called.
class QtPlayer final : public PlayerEngine {
public:
    explicit QtPlayer(PlayerEvents events) : events_(std::move(events)) {
        // Without an attached QAudioOutput the player would produce no sound; output_ is a member,
        // so it stays attached for the player's whole life.
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged,
                         [this] { call(events_.stateChanged); });
        QObject::connect(&player_, &QMediaPlayer::sourceChanged, [this] { call(events_.sourceChanged); });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged,
                         [this] { call(events_.statusChanged); });
        QObject::connect(&player_, &QMediaPlayer::positionChanged,
                         [this](qint64 ms) { call(events_.positionChanged, ms); });
        QObject::connect(&player_, &QMediaPlayer::durationChanged,
                         [this](qint64 ms) { call(events_.durationChanged, ms); });
    }
    // Cuts every connection in the body, before any member is destroyed, so no signal sent while
    // the player is torn down reaches the events.
    ~QtPlayer() override { QObject::disconnect(&player_, nullptr, nullptr, nullptr); }

    void setSource(const QUrl& source) override { player_.setSource(source); }
    QUrl source() const override { return player_.source(); }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    void setPosition(qint64 ms) override { player_.setPosition(ms); }
    qint64 position() const override { return player_.position(); }
    qint64 duration() const override { return player_.duration(); }
    // StoppedState and any state the switch does not list fall through to Stopped.
    PlaybackState state() const override {
        switch (player_.playbackState()) {
        case QMediaPlayer::PlayingState:
            return PlaybackState::Playing;
        case QMediaPlayer::PausedState:
            return PlaybackState::Paused;
        case QMediaPlayer::StoppedState:
            break;
        }
        return PlaybackState::Stopped;
    }
    // InvalidMedia and any status the switch does not list fall through to Invalid.
    MediaStatus status() const override {
        switch (player_.mediaStatus()) {
        case QMediaPlayer::NoMedia:
            return MediaStatus::NoMedia;
        case QMediaPlayer::LoadingMedia:
            return MediaStatus::Loading;
        case QMediaPlayer::LoadedMedia:
            return MediaStatus::Loaded;
        case QMediaPlayer::StalledMedia:
            return MediaStatus::Stalled;
        case QMediaPlayer::BufferingMedia:
            return MediaStatus::Buffering;
        case QMediaPlayer::BufferedMedia:
            return MediaStatus::Buffered;
        case QMediaPlayer::EndOfMedia:
            return MediaStatus::EndOfMedia;
        case QMediaPlayer::InvalidMedia:
            break;
        }
        return MediaStatus::Invalid;
    }
    bool failed() const override { return player_.error() != QMediaPlayer::NoError; }
    void setVolume(float volume) override { output_.setVolume(volume); }

private:
    // Arguments are taken by value and passed on, and an empty std::function is skipped rather
    // than called.
    template <class Event, class... Args> static void call(const Event& event, Args... args) {
        if (event)
            event(args...);
    }

    // Declared before player_, so events_ and output_ are constructed before the player that uses
    // them and destroyed after it.
    PlayerEvents events_;
    QAudioOutput output_;
    QMediaPlayer player_;
};

// Mixes each decoded frame down to one float by averaging its channels' normalized values; a
// stereo frame of 0.5 and -0.1 becomes 0.2.
void AppendMono(const QAudioBuffer& buffer, practice::AudioClip& clip) {
    const QAudioFormat format = buffer.format();
    const int channels = format.channelCount();
    const int width = format.bytesPerSample();
    // A buffer whose format has no channels or no sample width adds nothing.
    if (channels < 1 || width < 1)
        return;
    // The clip's rate is taken from the first buffer that arrives while it is still empty; later
    // buffers are appended without checking their rate.
    if (clip.samples.empty())
        clip.sampleRate = format.sampleRate();
    const auto* data = buffer.constData<char>();
    const qsizetype frames = buffer.frameCount();
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += format.normalizedSampleValue(data + (f * channels + c) * width);
        clip.samples.push_back(sum / float(channels));
    }
}

// The one backend over Qt Multimedia: it hands out PCM output and input streams on the default
// devices, player engines, and a synchronous file decoder.
class QtMediaBackend final : public MediaBackend {
public:
    // Output needs a default device, while input counts as present when any input device is
    // listed.
    bool hasOutput() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }
    bool hasInput() const override { return !QMediaDevices::audioInputs().isEmpty(); }

    // Opens the default output in the requested format, or returns nullptr when the device rejects
    // it; ranDry, if set, is called whenever the sink goes idle.
    std::unique_ptr<PcmStream> output(const PcmFormat& format, std::function<void()> ranDry) override {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        const QAudioFormat qt = QtFormat(format, device);
        if (!qt.isValid())
            return nullptr;
        auto stream = std::make_unique<QtPcmStream<QAudioSink>>(device, qt);
        // The connection has no context object, so it lasts as long as the sink does; the copy of
        // ranDry lives inside the lambda.
        QObject::connect(&stream->stream(), &QAudioSink::stateChanged, [ranDry](QAudio::State state) {
            if (state == QAudio::IdleState && ranDry)
                ranDry();
        });
        return stream;
    }

    // Unlike output(), an input stream gets no idle callback.
    std::unique_ptr<PcmStream> input(const PcmFormat& format) override {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        const QAudioFormat qt = QtFormat(format, device);
        if (!qt.isValid())
            return nullptr;
        return std::make_unique<QtPcmStream<QAudioSource>>(device, qt);
    }

    // The engine takes the events by move and keeps them for its lifetime.
    std::unique_ptr<PlayerEngine> player(PlayerEvents events) override {
        return std::make_unique<QtPlayer>(std::move(events));
    }

    // Decodes a whole file to one mono clip before returning, spinning a local event loop until
    // the decoder finishes, reports an error or stalls; any failure gives nullopt.
    std::optional<practice::AudioClip> decode(const QString& fileName, const QByteArray& bytes) override {
        QAudioDecoder decoder;
        if (!decoder.isSupported())
            return std::nullopt;
        QBuffer device;
        // An empty file name means decode the bytes in memory through the QBuffer; otherwise the
        // named local file is read and bytes is unused.
        if (fileName.isEmpty()) {
            device.setData(bytes);
            device.open(QIODevice::ReadOnly);
            decoder.setSourceDevice(&device);
        } else {
            decoder.setSource(QUrl::fromLocalFile(fileName));
        }
        // The rate starts at 0, so a clip that never received a buffer is caught by the check
        // after the loop.
        practice::AudioClip clip{{}, 0};
        bool failed = false;
        QEventLoop loop;
        // Single-shot and restarted at every buffer, so only kStallMs with no progress at all
        // fails the decode, however long the whole file takes.
        QTimer stall;
        stall.setSingleShot(true);
        stall.setInterval(kStallMs);
        QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
            failed = true;
            loop.quit();
        });
        // Drains every buffer that is available, not just one, before restarting the stall timer.
        QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
            while (decoder.bufferAvailable())
                AppendMono(decoder.read(), clip);
            stall.start();
        });
        // A normal finish quits the loop while failed stays false.
        QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
        QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, [&] {
            failed = true;
            loop.quit();
        });
        decoder.start();
        // start() can fail at once, before any signal is sent, so the error is checked before
        // entering the loop.
        if (decoder.error() != QAudioDecoder::NoError)
            return std::nullopt;
        stall.start();
        loop.exec();
        // Stopped before the local device and decoder leave scope.
        decoder.stop();
        // No samples, or a rate that is not positive, also counts as failure, so the caller gets
        // nullopt rather than an empty clip.
        if (failed || clip.samples.empty() || clip.sampleRate <= 0)
            return std::nullopt;
        return clip;
    }
};

} // namespace

} // namespace audio

// Exported with C linkage and default visibility so the module can be looked up by name; it
// returns a base MediaBackend pointer to one function-local static backend, which is built on the
// first call.
extern "C" __attribute__((visibility("default"))) void* verbaloom_media_backend() {
    // Constructed on the first call and kept until the module is unloaded or the process exits.
    static audio::QtMediaBackend backend;
    return static_cast<audio::MediaBackend*>(&backend);
}
