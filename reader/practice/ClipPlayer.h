#pragma once

#include "core/practice/AudioClip.h"
#include "platform/audio/AudioOutput.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

// Plays clips one after the other through the recorder's audio output, then says so once.
class ClipPlayer : public QObject {
    Q_OBJECT
public:
    explicit ClipPlayer(QObject* parent = nullptr);

    // Throws UserError when the output cannot be opened.
    void play(const QList<practice::AudioClip>& clips);
    void stop();
    bool isPlaying() const { return output_.isOpen(); }

signals:
    // The last sample of the last clip has been played.
    void finished();

private:
    void startNext();
    void blockPlayed();

    audio::AudioOutput output_;
    QList<practice::AudioClip> queue_;
};

// 16-bit mono PCM bytes of a clip.
QByteArray PcmBytes(const practice::AudioClip& clip);
