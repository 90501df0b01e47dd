/*
 * Implements a transport strip around a media player that is made on first use: play, pause and
 * stop buttons, a position slider, a time label and a volume slider. The first call to player()
 * creates the player and copies the slider volume into it. It also announces the player through
 * playerMade and connects its duration, position, state and source signals back to the strip.
 * Until then the controls show an unloaded, stopped player. setURL turns text into an address with
 * MediaAddress and starts playback at once.
 */
#include "MediaPlayerBar.h"

#include "platform/audio/MediaPlayer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int kInitialVolume = 50;

// Truncates to whole seconds and never wraps into hours. For example, 3,725,000 ms is 3725 s and
// shows 62:05, while 1,999 ms shows 00:01.
QString clock(qint64 ms) {
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

enum class Shape { Play, Pause, Stop };

// Drawn here: the style's media icons go through an icon-theme search that took a sixth of the
// reader's start-up.
QIcon transportIcon(Shape shape) {
    constexpr int kSize = 16;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    switch (shape) {
    case Shape::Play:
        painter.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)}));
        break;
    case Shape::Pause:
        painter.drawRect(QRectF(3, 2, 3.5, 12));
        painter.drawRect(QRectF(9.5, 2, 3.5, 12));
        break;
    case Shape::Stop:
        painter.drawRect(QRectF(3, 3, 10, 10));
        break;
    }
    return QIcon(pixmap);
}

QToolButton* transportButton(QWidget* parent, Shape shape, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setIcon(transportIcon(shape));
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    return button;
}

} // namespace

QUrl MediaAddress(const QString& text) {
    // Blanks around a web address cannot belong to it; in a file name they can.
    const QUrl web(text.trimmed(), QUrl::StrictMode);
    // The scheme test ignores case. A path that begins with a drive letter, such as C:/a.mp3,
    // parses with scheme c, which is not listed, so it falls through to the file branch.
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"),  QStringLiteral("rtsp"),
                                        QStringLiteral("mms"),  QStringLiteral("file")};
    if (web.isValid() && schemes.contains(web.scheme().toLower()))
        return web;
    // The untrimmed text is used here, and QFileInfo resolves a relative path against the working
    // folder.
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

MediaPlayerBar::MediaPlayerBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("wmp1"));
    setAccessibleName(QStringLiteral("媒体播放器"));
    playButton = transportButton(this, Shape::Play, QStringLiteral("播放"));
    pauseButton = transportButton(this, Shape::Pause, QStringLiteral("暂停"));
    stopButton = transportButton(this, Shape::Stop, QStringLiteral("停止"));
    positionSlider = new QSlider(Qt::Horizontal, this);
    positionSlider->setAccessibleName(QStringLiteral("播放位置"));
    // An empty range keeps the slider still until the player reports a duration.
    positionSlider->setRange(0, 0);
    timeLabel = new QLabel(this);
    timeLabel->setAccessibleDescription(QStringLiteral("播放时间"));
    volumeSlider = new QSlider(Qt::Horizontal, this);
    volumeSlider->setAccessibleName(QStringLiteral("音量"));
    volumeSlider->setToolTip(volumeSlider->accessibleName());
    volumeSlider->setRange(0, 100);
    volumeSlider->setValue(kInitialVolume);
    volumeSlider->setFixedWidth(60);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(playButton);
    row->addWidget(pauseButton);
    row->addWidget(stopButton);
    row->addWidget(positionSlider, 1);
    row->addWidget(timeLabel);
    row->addWidget(volumeSlider);

    connect(playButton, &QToolButton::clicked, this, [this] { player().play(); });
    connect(pauseButton, &QToolButton::clicked, this, [this] { player().pause(); });
    connect(stopButton, &QToolButton::clicked, this, [this] { player().stop(); });
    // Before the player exists, only the slider holds the volume, and player() copies it over when
    // the player is made. The 0 to 100 slider maps to 0.0 to 1.0, so 50 gives 0.5.
    connect(volumeSlider, &QSlider::valueChanged, this, [this](int value) {
        if (player_)
            player_->setVolume(value / 100.0f);
    });
    connect(positionSlider, &QSlider::sliderMoved, this,
            [this](int position) { player().setPosition(position); });
    updateControls();
    updateTime();
}

audio::MediaPlayer& MediaPlayerBar::player() {
    if (player_)
        return *player_;
    // Made on first use: starting the media framework would hold up the reader's start.
    player_ = new audio::MediaPlayer(this);
    player_->setVolume(volumeSlider->value() / 100.0f);
    // Sent before the signals below are connected.
    emit playerMade(*player_);
    connect(player_, &audio::MediaPlayer::durationChanged, this, [this](qint64 duration) {
        // Milliseconds are narrowed to int, which holds about 24 days.
        positionSlider->setRange(0, int(duration));
        updateTime();
    });
    connect(player_, &audio::MediaPlayer::positionChanged, this, [this](qint64 position) {
        // Position reports are ignored while the thumb is held, so the player does not pull it
        // back mid-drag.
        if (!positionSlider->isSliderDown())
            positionSlider->setValue(int(position));
        updateTime();
    });
    connect(player_, &audio::MediaPlayer::playbackStateChanged, this, &MediaPlayerBar::updateControls);
    connect(player_, &audio::MediaPlayer::sourceChanged, this, &MediaPlayerBar::updateControls);
    return *player_;
}

void MediaPlayerBar::setURL(const QString& text) {
    url_ = text;
    // url_ keeps the raw text even when it is blank, so URL() then returns the blank text.
    if (text.trimmed().isEmpty()) {
        close();
        return;
    }
    // Stopping first makes the same address start again from its beginning.
    player().stop();
    // player() above has made the player, so player_ is non-null here.
    player_->setSource(MediaAddress(text));
    player_->play();
}

void MediaPlayerBar::close() {
    if (!player_)
        return; // never used: nothing to stop
    player_->stop();
    player_->setSource(QUrl());
}

void MediaPlayerBar::updateControls() {
    // loaded means a player exists and has a source. With no player at all, every button and the
    // slider end up disabled.
    const bool loaded = player_ && !player_->source().isEmpty();
    using audio::PlaybackState;
    const PlaybackState state = player_ ? player_->playbackState() : PlaybackState::Stopped;
    playButton->setEnabled(loaded && state != PlaybackState::Playing);
    pauseButton->setEnabled(state == PlaybackState::Playing);
    stopButton->setEnabled(state != PlaybackState::Stopped);
    positionSlider->setEnabled(loaded);
    // An unloaded player resets the slider and shows 00:00 / 00:00.
    if (!loaded) {
        positionSlider->setRange(0, 0);
        updateTime();
    }
}

void MediaPlayerBar::updateTime() {
    const bool loaded = player_ && !player_->source().isEmpty();
    timeLabel->setText(clock(loaded ? player_->position() : 0) + QStringLiteral(" / ") +
                       clock(loaded ? player_->duration() : 0));
}
