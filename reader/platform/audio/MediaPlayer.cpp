/*
 * Exposes a backend player engine as a QObject, turning each engine event callback into the
 * matching Qt signal.
 */
#include "MediaPlayer.h"

namespace audio {

MediaPlayer::MediaPlayer(QObject* parent)
    : MediaPlayer([](PlayerEvents events) { return Media().player(std::move(events)); }, parent) {}

MediaPlayer::MediaPlayer(const EngineMaker& makeEngine, QObject* parent) : QObject(parent) {
    PlayerEvents events;
    events.stateChanged = [this] { emit playbackStateChanged(); };
    events.sourceChanged = [this] { emit sourceChanged(); };
    events.statusChanged = [this] { emit mediaStatusChanged(); };
    events.positionChanged = [this](qint64 ms) { emit positionChanged(ms); };
    events.durationChanged = [this](qint64 ms) { emit durationChanged(ms); };
    // The events are filled in before the engine is made, so it reports through them from the
    // start; each lambda captures this, and engine_ is owned here, so the callbacks end with the
    // player.
    engine_ = makeEngine(std::move(events));
}

} // namespace audio
