// Wiring of the learning tools of "跟读" that follow the voice.
#include "TfmMain.h"

#include "follow/WordFollower.h"
#include "platform/speech/EspeakVoice.h"
#include "speech/SpeechController.h"

#include <QAction>
#include <QMenu>

void TfmMain::wireFollow() {
    auto* voice = speech ? speech->findChild<EspeakVoice*>() : nullptr;
    if (!voice)
        return;
    auto* follower = new WordFollower(
        *MemMain, {[voice] { return voice->lastEvents(); }, [voice] { return voice->playedSamples(); }},
        this);
    follower->setObjectName(QStringLiteral("wordFollower"));
    connect(voice, &EspeakVoice::audioHanded, follower, &WordFollower::soundStarted);

    QAction* markWords = menuFollow->addAction(QStringLiteral("朗读时标示单词"));
    markWords->setObjectName(QStringLiteral("followMarkWords"));
    markWords->setCheckable(true);
    markWords->setChecked(true);
    connect(markWords, &QAction::toggled, follower, &WordFollower::setEnabled);
}
