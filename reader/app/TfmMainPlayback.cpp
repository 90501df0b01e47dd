// Wiring of the read button and the recorded-voice player.
#include "TfmMain.h"

#include "core/online/Download.h"
#include "documents/DocumentCommands.h"
#include "platform/ErrorGuard.h"
#include "speech/MediaPlayerBar.h"
#include "speech/RecordedVoice.h"

#include <QLayout>
#include <QPushButton>
#include <QToolButton>

// Puts a new MediaPlayerBar into playerHost's layout, then gives RecordedVoice the window, both
// edits and that bar, along with a download callback that forwards to DownloadFile.
void TfmMain::wirePlayback() {
    auto* wmp1 = new MediaPlayerBar(playerHost);
    playerHost->layout()->addWidget(wmp1);
    playback = new RecordedVoice(
        {*this, *Edit1, *Edit2, *wmp1},
        [](const QString& url, const QString& path) { return DownloadFile(url, path); }, this);
    connect(BtnRead, &QPushButton::clicked, this, guard::slot([this] { BtnReadClick(); }));
    // playback is the context object, so these connections end when the player is destroyed.
    connect(SpeedButton1, &QToolButton::clicked, playback,
            guard::slot([p = playback] { p->SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, playback,
            guard::slot([p = playback] { p->SpeedButton2Click(); }));
}

void TfmMain::stopPlayback() {
    // Guards against a call made before wirePlayback has set playback.
    if (playback)
        playback->StopPlayback();
}

// The button's label picks the action. With kReadTts it clicks ToolButton4, which wireSpeech
// connects to SpeechController::N20Click; otherwise it plays the recording.
void TfmMain::BtnReadClick() {
    if (BtnRead->text() == kReadTts)
        ToolButton4->click();
    else if (playback)
        playback->PlayRecording();
}
