#include "RecordingFollower.h"

#include "panes/PaneMarks.h"

#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextCursor>
#include <QThread>
#include <QtConcurrent>

RecordingFollower::RecordingFollower(QPlainTextEdit& pane, Aligner aligner, QObject* parent)
    : QObject(parent), pane_(pane), aligner_(std::move(aligner)) {
    connect(&watcher_, &QFutureWatcher<practice::RecordingTimeline>::finished, this,
            &RecordingFollower::aligned);
    // Another text makes the alignment wrong: it is forgotten, and made again at the next play.
    connect(pane_.document(), &QTextDocument::contentsChanged, this, [this] {
        if (timeline_ && pane_.toPlainText() != alignedText_)
            forget();
    });
}

RecordingFollower::Aligner RecordingFollower::cachedAligner() {
    return [](const QString& text, const QByteArray& wave) {
        return practice::CachedRecordingTimeline(text, wave, practice::AlignmentCacheFolder());
    };
}

void RecordingFollower::follow(QMediaPlayer& player) {
    player_ = &player;
    connect(&player, &QMediaPlayer::playbackStateChanged, this, &RecordingFollower::stateChanged);
    connect(&player, &QMediaPlayer::positionChanged, this, &RecordingFollower::positionChanged);
    connect(&player, &QMediaPlayer::sourceChanged, this, &RecordingFollower::forget);
}

void RecordingFollower::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled)
        clearMark();
}

void RecordingFollower::stateChanged() {
    if (player_->playbackState() == QMediaPlayer::StoppedState) {
        clearMark();
        return;
    }
    if (player_->playbackState() != QMediaPlayer::PlayingState || timeline_ || watcher_.isRunning())
        return;
    // Only a wave file on this machine can be aligned; other recordings play without a mark.
    const QUrl source = player_->source();
    if (!source.isLocalFile() ||
        QFileInfo(source.toLocalFile()).suffix().compare(u"wav", Qt::CaseInsensitive))
        return;
    QFile file(source.toLocalFile());
    const QString text = pane_.toPlainText();
    if (text.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    alignedText_ = text;
    alignedSource_ = source.toString();
    watcher_.setFuture(QtConcurrent::run([aligner = aligner_, text, wave = file.readAll()] {
        // Only spare time: the player, the sound server and the reader itself come first.
        QThread* thread = QThread::currentThread();
        const QThread::Priority priority =
            thread->priority() == QThread::InheritPriority ? QThread::NormalPriority : thread->priority();
        thread->setPriority(QThread::IdlePriority);
        const auto restore = qScopeGuard([&] { thread->setPriority(priority); });
        try {
            return aligner(text, wave);
        } catch (...) {
            return practice::RecordingTimeline{}; // a recording we cannot read plays unmarked
        }
    }));
}

void RecordingFollower::aligned() {
    if (pane_.toPlainText() != alignedText_ || !player_ || player_->source().toString() != alignedSource_)
        return;
    timeline_ = watcher_.result();
    positionChanged(player_->position());
}

void RecordingFollower::positionChanged(qint64 ms) {
    if (!enabled_ || !timeline_ || player_->playbackState() == QMediaPlayer::StoppedState)
        return;
    const auto& sentences = timeline_->sentences;
    qsizetype heard = -1;
    for (qsizetype i = 0; i < sentences.size() && sentences.at(i).beginMs <= double(ms); ++i)
        heard = i;
    if (heard == marked_)
        return;
    marked_ = heard;
    if (heard < 0) {
        PaneMarks::of(pane_).clearLayer(PaneMarks::Heard);
        return;
    }
    const TextSpan span = sentences.at(heard).span;
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(pane_.document());
    mark.cursor.setPosition(int(std::min<qsizetype>(span.start, pane_.document()->characterCount() - 1)));
    mark.cursor.setPosition(
        int(std::min<qsizetype>(span.start + span.length, pane_.document()->characterCount() - 1)),
        QTextCursor::KeepAnchor);
    mark.format = PaneMarks::sentenceFormat(pane_);
    PaneMarks::of(pane_).setLayer(PaneMarks::Heard, {mark});
}

void RecordingFollower::forget() {
    timeline_.reset();
    clearMark();
}

void RecordingFollower::clearMark() {
    marked_ = -1;
    PaneMarks::of(pane_).clearLayer(PaneMarks::Heard);
}
