#pragma once

#include "MediaBackend.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace audio {

// A media player with its own audio output, over the media module; made, it opens the module.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // Throws UserError when the media module cannot be opened.
    explicit MediaPlayer(QObject* parent = nullptr);
    // Over an engine of the caller's, made with the events it is to report through.
    using EngineMaker = std::function<std::unique_ptr<PlayerEngine>(PlayerEvents)>;
    explicit MediaPlayer(const EngineMaker& makeEngine, QObject* parent = nullptr);

    void setSource(const QUrl& source) { engine_->setSource(source); }
    QUrl source() const { return engine_->source(); }
    void play() { engine_->play(); }
    void pause() { engine_->pause(); }
    void stop() { engine_->stop(); }
    void setPosition(qint64 ms) { engine_->setPosition(ms); }
    qint64 position() const { return engine_->position(); }
    qint64 duration() const { return engine_->duration(); }
    PlaybackState playbackState() const { return engine_->state(); }
    MediaStatus mediaStatus() const { return engine_->status(); }
    bool failed() const { return engine_->failed(); }
    void setVolume(float volume) { engine_->setVolume(volume); }

signals:
    void playbackStateChanged();
    void sourceChanged();
    void mediaStatusChanged();
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);

private:
    std::unique_ptr<PlayerEngine> engine_;
};

} // namespace audio
