/*
 * When the player starts playing a local recording, the pane's text is aligned with it once on a
 * pool thread. The resulting timeline turns each position report into a sentence mark and a word
 * mark. The job record is shared with the worker: the GUI sets its cancel flag and polls its
 * percent, and aligned() keeps the result only if the text and source are still the ones it
 * started from. The sentence commands seek through playSentence. They use stopAt_ for a single
 * replay, and loopSentence_ with the loopGap_ silence for a loop.
 */
#include "RecordingFollower.h"

#include "panes/PaneMarks.h"
#include "platform/audio/MediaPlayer.h"

#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextCursor>
#include <QThread>
#include <QtConcurrent>

namespace {

// How often the progress of an alignment is looked at.
constexpr int kProgressMs = 100;

} // namespace

RecordingFollower::RecordingFollower(QPlainTextEdit& pane, Aligner aligner, QObject* parent)
    : QObject(parent), pane_(pane), aligner_(std::move(aligner)) {
    connect(&watcher_, &QFutureWatcher<std::optional<SpeechTimeline>>::finished, this,
            &RecordingFollower::aligned);
    // The worker only stores its percent in the shared job; this timer reads it every 100 ms and
    // reports it on the GUI thread.
    progressTimer_.setInterval(kProgressMs);
    connect(&progressTimer_, &QTimer::timeout, this, [this] {
        if (job_)
            emit alignmentProgress(job_->percent.load());
    });
    loopGap_.setSingleShot(true);
    connect(&loopGap_, &QTimer::timeout, this, &RecordingFollower::loopGapEnded);
    // Another text makes the alignment wrong: it is forgotten, and made again at the next play.
    connect(pane_.document(), &QTextDocument::contentsChanged, this, [this] {
        // Only a change of the plain text forgets the timeline; an edit that leaves the text equal
        // to the aligned text keeps it.
        if (timeline_ && pane_.toPlainText() != alignedText_)
            forget();
    });
}

RecordingFollower::~RecordingFollower() {
    // The worker stops at its next step; its result goes nowhere.
    if (job_)
        job_->cancelled = true;
}

RecordingFollower::Aligner RecordingFollower::cachedAligner() {
    return [](const QString& text, const QString& file, const practice::AlignmentProgress& progress) {
        return practice::CachedRecordingTimeline(text, file, practice::AlignmentCacheFolder(), progress);
    };
}

void RecordingFollower::follow(audio::MediaPlayer& player) {
    player_ = &player;
    connect(&player, &audio::MediaPlayer::playbackStateChanged, this, &RecordingFollower::stateChanged);
    connect(&player, &audio::MediaPlayer::positionChanged, this, &RecordingFollower::positionChanged);
    connect(&player, &audio::MediaPlayer::sourceChanged, this, &RecordingFollower::forget);
}

void RecordingFollower::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled)
        clearMarks();
    else if (player_)
        positionChanged(player_->position());
}

bool RecordingFollower::isFollowing() const {
    return timeline_ && !timeline_->sentences.isEmpty() && player_ &&
           player_->playbackState() != audio::PlaybackState::Stopped;
}

void RecordingFollower::stateChanged() {
    if (player_->playbackState() == audio::PlaybackState::Stopped) {
        clearMarks();
        // A stop while the loop's silence runs leaves the loop on, so the sentence plays again
        // when the silence ends.
        if (!loopGap_.isActive())
            setLooping(false);
        return;
    }
    // An alignment starts only on Playing, and only when there is no timeline yet (an empty,
    // failed one counts as one) and none is running.
    if (player_->playbackState() != audio::PlaybackState::Playing || timeline_ || watcher_.isRunning())
        return;
    const QUrl source = player_->source();
    const QString text = pane_.toPlainText();
    if (!source.isLocalFile() || text.trimmed().isEmpty())
        return;
    alignedText_ = text;
    alignedSource_ = source.toString();
    job_ = std::make_shared<Job>();
    watcher_.setFuture(QtConcurrent::run([aligner = aligner_, text, file = source.toLocalFile(), job = job_] {
        // Only spare time: the player, the sound server and the reader itself come first.
        QThread* thread = QThread::currentThread();
        // Qt does not accept InheritPriority in setPriority, so that case is restored as
        // NormalPriority. The guard gives the pool thread back its priority however the alignment
        // ends.
        const QThread::Priority priority =
            thread->priority() == QThread::InheritPriority ? QThread::NormalPriority : thread->priority();
        thread->setPriority(QThread::IdlePriority);
        const auto restore = qScopeGuard([&] { thread->setPriority(priority); });
        try {
            return aligner(text, file, [job](double share) {
                // A share of 0.375 is stored as 37 percent; returning false asks the aligner to
                // stop once the job is cancelled.
                job->percent = int(share * 100);
                return !job->cancelled.load();
            });
        } catch (...) {
            return std::optional<SpeechTimeline>(); // a recording we cannot align plays unmarked
        }
    }));
    progressTimer_.start();
    emit alignmentStarted();
}

void RecordingFollower::cancelAlignment() {
    if (job_)
        job_->cancelled = true;
}

void RecordingFollower::aligned() {
    progressTimer_.stop();
    const bool cancelled = job_ && job_->cancelled;
    job_.reset();
    emit alignmentEnded();
    // alignmentEnded has already been emitted for every outcome. The result is dropped if the job
    // was cancelled, or if the text or source changed while it ran.
    if (cancelled || pane_.toPlainText() != alignedText_ || !player_ ||
        player_->source().toString() != alignedSource_)
        return;
    // A recording that could not be aligned plays unmarked, and is not tried again until it changes.
    timeline_ = watcher_.result().value_or(SpeechTimeline{});
    positionChanged(player_->position());
}

void RecordingFollower::positionChanged(qint64 ms) {
    if (!timeline_ || !player_ || player_->playbackState() == audio::PlaybackState::Stopped)
        return;
    // For a moment after a seek the player may still report where it was; those reports would end
    // the sentence at once.
    if (seekTo_ >= 0) {
        // Reports far from the seek target are ignored for 1.5 seconds. After a seek to 10000, a
        // report of 4200 is skipped, while 9800 or 10900 is taken and ends the guard.
        if ((ms < seekTo_ - 250 || ms > seekTo_ + 1000) && seekClock_.elapsed() < 1500)
            return;
        seekTo_ = -1;
    }
    // A sentence played again ends where it does.
    if (stopAt_ >= 0 && ms >= stopAt_ && player_->playbackState() == audio::PlaybackState::Playing) {
        stopAt_ = -1;
        player_->pause();
        return;
    }
    if (loopSentence_ >= 0 && !loopGap_.isActive() &&
        player_->playbackState() == audio::PlaybackState::Playing) {
        const TimedSpan& looped = timeline_->sentences.at(loopSentence_);
        if (ms >= looped.endMs) {
            player_->pause();
            // The player pauses at the sentence's end, and the silence lasts as long as the
            // sentence, at least 500 ms: a sentence from 1200 to 2000 gives 800 ms, and a 300 ms
            // sentence gives 500 ms.
            loopGap_.start(int(std::max<qint64>(looped.endMs - looped.beginMs, 500)));
            return;
        }
    }
    // Between sentences the last one heard stays marked; between words no word is.
    qsizetype sentence = -1;
    // A linear scan finds the last sentence beginning at or before ms, stopping at the first later
    // one; before the first sentence the result stays -1.
    for (qsizetype i = 0; i < timeline_->sentences.size() && timeline_->sentences.at(i).beginMs <= ms; ++i)
        sentence = i;
    // Updated even while marks are off, so the sentence commands still know where the recording
    // is.
    heardSentence_ = sentence;
    if (!enabled_)
        return;
    const qsizetype word = timeline_->wordAt(ms);
    if (sentence != markedSentence_) {
        markedSentence_ = sentence;
        mark(PaneMarks::Heard, sentence >= 0 ? &timeline_->sentences.at(sentence) : nullptr,
             PaneMarks::sentenceFormat(pane_));
    }
    if (word != markedWord_) {
        markedWord_ = word;
        mark(PaneMarks::Word, word >= 0 ? &timeline_->words.at(word) : nullptr, PaneMarks::wordFormat(pane_));
    }
}

void RecordingFollower::mark(int layer, const TimedSpan* span, const QTextCharFormat& format) {
    if (!span) {
        PaneMarks::of(pane_).clearLayer(PaneMarks::Layer(layer));
        return;
    }
    // Span ends are clamped to the document's last position. characterCount includes a final
    // paragraph separator, so a document holding "Hi." gives 4 and a limit of 3.
    const qsizetype last = pane_.document()->characterCount() - 1;
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(pane_.document());
    selection.cursor.setPosition(int(std::min(span->start, last)));
    selection.cursor.setPosition(int(std::min(span->end(), last)), QTextCursor::KeepAnchor);
    selection.format = format;
    PaneMarks::of(pane_).setLayer(PaneMarks::Layer(layer), {selection});
}

qsizetype RecordingFollower::current() const {
    if (loopSentence_ >= 0)
        return loopSentence_;
    // The looped sentence wins; before any sentence is heard, the first one is current.
    return std::max<qsizetype>(0, heardSentence_);
}

void RecordingFollower::playSentence(qsizetype index) {
    const TimedSpan& sentence = timeline_->sentences.at(index);
    stopAt_ = -1;
    heardSentence_ = index;
    player_->setPosition(sentence.beginMs);
    player_->play();
    // The guard is cleared for this direct call so the new sentence is marked at once. It is then
    // set, so late reports of the old place are ignored.
    seekTo_ = -1;
    positionChanged(sentence.beginMs);
    seekTo_ = sentence.beginMs;
    seekClock_.start();
}

void RecordingFollower::previous() {
    if (!isFollowing())
        return;
    // Read before setLooping(false), which would clear the looped sentence that current() returns.
    const qsizetype at = current();
    setLooping(false);
    playSentence(std::max<qsizetype>(0, at - 1));
}

void RecordingFollower::next() {
    if (!isFollowing())
        return;
    const qsizetype at = current();
    setLooping(false);
    // Clamped to the last sentence: at the end, next plays the last one again from its start.
    playSentence(std::min(at + 1, timeline_->sentences.size() - 1));
}

void RecordingFollower::repeat() {
    if (!isFollowing())
        return;
    const qsizetype at = current();
    loopGap_.stop();
    // A loop restarts on this sentence at once. Otherwise stopAt_ is set after playSentence, which
    // clears it, so this one replay pauses at the sentence's end.
    playSentence(at);
    if (loopSentence_ >= 0)
        loopSentence_ = at;
    else
        stopAt_ = timeline_->sentences.at(at).endMs;
}

void RecordingFollower::setLooping(bool on) {
    if (on == isLooping())
        return;
    if (!on) {
        loopSentence_ = -1;
        loopGap_.stop();
        emit loopingEnded();
        return;
    }
    if (!isFollowing())
        return;
    loopSentence_ = current();
    playSentence(loopSentence_);
}

void RecordingFollower::loopGapEnded() {
    if (loopSentence_ >= 0 && player_ && timeline_)
        playSentence(loopSentence_);
}

void RecordingFollower::forget() {
    cancelAlignment();
    stopAt_ = -1;
    heardSentence_ = -1;
    timeline_.reset();
    loopSentence_ = -1;
    loopGap_.stop();
    clearMarks();
}

void RecordingFollower::clearMarks() {
    // The indices go back to -1, so the next position report draws both marks anew.
    markedSentence_ = -1;
    markedWord_ = -1;
    PaneMarks::of(pane_).clearLayer(PaneMarks::Heard);
    PaneMarks::of(pane_).clearLayer(PaneMarks::Word);
}
