// Wiring of the learning tools of "跟读" that follow the voice.
#include "TfmMain.h"

#include "follow/RecordingFollower.h"
#include "follow/SentenceCommands.h"
#include "follow/WordFollower.h"
#include "platform/ErrorGuard.h"
#include "platform/speech/EspeakVoice.h"
#include "speech/MediaPlayerBar.h"
#include "speech/SpeechController.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

void TfmMain::wireFollow() {
    // Without an EspeakVoice under the speech controller, none of these follow tools are added.
    // wireParallel then also finds no "wordFollower" to connect.
    auto* voice = speech ? speech->findChild<EspeakVoice*>() : nullptr;
    if (!voice)
        return;
    // The follower and the sentence commands share this clock, so both time the text against the
    // same voice's events and played samples.
    const WordFollower::Clock clock{[voice] { return voice->lastEvents(); },
                                    [voice] { return voice->playedSamples(); }};
    auto* follower = new WordFollower(*MemMain, clock, this);
    // wireParallel finds the follower by this name, so it must run after this wiring.
    follower->setObjectName(QStringLiteral("wordFollower"));
    connect(voice, &EspeakVoice::tended, follower, &WordFollower::voiceTended);
    auto* sentences = new SentenceCommands(*MemMain, *voice, *follower, clock, this);

    // The helper makes a 跟读 item with an object name and a single-key shortcut.
    const auto item = [this](const QString& caption, const char* name, Qt::Key key) {
        QAction* action = menuFollow->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(QKeySequence(key));
        return action;
    };
    QAction* markWords = menuFollow->addAction(QStringLiteral("朗读时标示单词"));
    markWords->setObjectName(QStringLiteral("followMarkWords"));
    markWords->setCheckable(true);
    // Word marking starts on. The toggle switches the voice follower and, if it exists, the
    // recording follower together.
    markWords->setChecked(true);
    connect(markWords, &QAction::toggled, follower, &WordFollower::setEnabled);
    // A document's own recording lights up its sentences and words too, once it is aligned with
    // the text; while it plays, the sentence commands work on it.
    RecordingFollower* heard = nullptr;
    // The recording follower exists only when the player bar "wmp1" is found. Otherwise heard
    // stays null and every command falls back to the spoken sentences.
    if (auto* bar = findChild<MediaPlayerBar*>(QStringLiteral("wmp1"))) {
        heard = new RecordingFollower(*MemMain, RecordingFollower::cachedAligner(), this);
        heard->setObjectName(QStringLiteral("recordingFollower"));
        // Each player the bar makes is handed to the follower, so the follower keeps up with a
        // replaced player.
        connect(bar, &MediaPlayerBar::playerMade, heard,
                [heard](audio::MediaPlayer& player) { heard->follow(player); });
        connect(markWords, &QAction::toggled, heard, &RecordingFollower::setEnabled);
        showAlignmentProgress(*heard);
    }
    menuFollow->addSeparator();

    // Function keys: the pane's own keys and the reader's Ctrl keys stay as they are.
    const auto on = [sentences, heard](QAction* action, void (SentenceCommands::*command)(),
                                       void (RecordingFollower::*onRecording)()) {
        // A command goes to the recording only when heard exists, the command has a recording
        // counterpart and the recording is being followed. Otherwise it goes to the voice's
        // sentences.
        connect(action, &QAction::triggered, sentences, guard::slot([sentences, heard, command, onRecording] {
                    if (heard && onRecording && heard->isFollowing())
                        (heard->*onRecording)();
                    else
                        (sentences->*command)();
                }));
    };
    // 从光标处朗读 has no recording counterpart, so it always reads with the voice.
    on(item(QStringLiteral("从光标处朗读"), "followFromCaret", Qt::Key_F5), &SentenceCommands::readFromCaret,
       nullptr);
    on(item(QStringLiteral("上一句"), "followPrevious", Qt::Key_F6), &SentenceCommands::previous,
       &RecordingFollower::previous);
    on(item(QStringLiteral("下一句"), "followNext", Qt::Key_F7), &SentenceCommands::next,
       &RecordingFollower::next);
    on(item(QStringLiteral("重复本句"), "followRepeat", Qt::Key_F8), &SentenceCommands::repeat,
       &RecordingFollower::repeat);
    QAction* loop = item(QStringLiteral("循环本句"), "followLoop", Qt::Key_F9);
    loop->setCheckable(true);
    // The loop goes to the recording if it is already looping, so unchecking can stop it. It also
    // goes there when checked while the recording is followed. Example: checked during playback
    // calls heard->setLooping(true); later unchecked, heard->isLooping() is still true, so
    // heard->setLooping(false) is called.
    connect(loop, &QAction::toggled, sentences, guard::slot([sentences, heard, loop] {
                if (heard && (heard->isLooping() || (loop->isChecked() && heard->isFollowing())))
                    heard->setLooping(loop->isChecked());
                else
                    sentences->setLooping(loop->isChecked());
            }));
    // When either side ends its loop by itself, the item is unchecked to match.
    connect(sentences, &SentenceCommands::loopingEnded, loop, [loop] { loop->setChecked(false); });
    if (heard)
        connect(heard, &RecordingFollower::loopingEnded, loop, [loop] { loop->setChecked(false); });

    menuFollow->addSeparator();
    QAction* exportTimed = menuFollow->addAction(QStringLiteral("导出语音和字幕..."));
    exportTimed->setObjectName(QStringLiteral("followExport"));
    connect(exportTimed, &QAction::triggered, speech,
            guard::slot([target = speech] { target->ExportWithSubtitles(); }));
}

// The box is made once and shown again for each alignment run.
void TfmMain::showAlignmentProgress(RecordingFollower& heard) {
    // The first alignment of a long recording takes a while: its progress shows in the status
    // strip, with a button to give it up; the window stays usable throughout.
    auto* box = new QWidget(statusBar());
    box->setObjectName(QStringLiteral("alignmentProgress"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QProgressBar(box);
    bar->setObjectName(QStringLiteral("alignmentProgressBar"));
    bar->setRange(0, 100);
    bar->setFormat(QStringLiteral("对齐录音 %p%"));
    bar->setAccessibleName(QStringLiteral("对齐录音进度"));
    bar->setMaximumWidth(200);
    auto* cancel = new QPushButton(QStringLiteral("取消对齐"), box);
    cancel->setObjectName(QStringLiteral("alignmentCancel"));
    row->addWidget(bar);
    row->addWidget(cancel);
    // The box sits in the permanent right part of the status strip and stays hidden until an
    // alignment starts.
    statusBar()->addPermanentWidget(box);
    box->hide();
    connect(&heard, &RecordingFollower::alignmentStarted, box, [box, bar] {
        // Resetting to 0 on each start keeps the last run's value from showing.
        bar->setValue(0);
        box->show();
    });
    connect(&heard, &RecordingFollower::alignmentProgress, bar, &QProgressBar::setValue);
    connect(&heard, &RecordingFollower::alignmentEnded, box, &QWidget::hide);
    // Cancel only asks the follower to stop. The box hides on alignmentEnded.
    connect(cancel, &QPushButton::clicked, &heard, &RecordingFollower::cancelAlignment);
}
