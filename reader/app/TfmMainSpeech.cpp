// Wiring of the speech commands.
#include "TfmMain.h"

#include "platform/Accessibility.h"
#include "platform/ErrorGuard.h"
#include "platform/speech/EspeakVoice.h"
#include "speech/SpeechController.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>

// Builds the speech controller from the editor, the engine box and the speech actions and buttons,
// gives it an EspeakVoice, and sends each command to one of its handlers.
void TfmMain::wireSpeech() {
    auto* voice = new EspeakVoice(this);
    speech = new SpeechController({*this, *MemMain, *cmbEngines, *N27, *ToolButton5, *N7, *N11, *N6}, *voice,
                                  this);
    // Created with the window as parent, the voice is then moved under speech, so it goes with the
    // controller; wireVocab finds it there with findChild.
    voice->setParent(speech);
    N27->setCheckable(true);
    N7->setCheckable(true);

    // Fixes speech as the receiver of guard::connect, so each line below names only the sender,
    // the signal and the handler.
    const auto on = [target = speech](auto* sender, auto signal, void (SpeechController::*handler)()) {
        guard::connect(sender, signal, target, handler);
    };
    // Several senders share a handler: N20, N6 and ToolButton4 go to N20Click, and N28, N8 and
    // ToolButton6 go to N28Click.
    for (QAction* read : {N20, N6})
        on(read, &QAction::triggered, &SpeechController::N20Click);
    on(ToolButton4, &QToolButton::clicked, &SpeechController::N20Click);
    on(N11, &QAction::triggered, &SpeechController::N11Click);
    on(N27, &QAction::triggered, &SpeechController::N27Click);
    on(ToolButton5, &QToolButton::clicked, &SpeechController::ToolButton5Click);
    accessibility::actLikeClick(*ToolButton5);
    on(N7, &QAction::triggered, &SpeechController::N7Click);
    for (QAction* stop : {N28, N8})
        on(stop, &QAction::triggered, &SpeechController::N28Click);
    on(ToolButton6, &QToolButton::clicked, &SpeechController::N28Click);
    on(N81, &QAction::triggered, &SpeechController::N81Click);
    on(N82, &QAction::triggered, &SpeechController::N82Click);
    on(N83, &QAction::triggered, &SpeechController::N83Click);
    on(N84, &QAction::triggered, &SpeechController::N84Click);
    on(N57, &QAction::triggered, &SpeechController::N57Click);
    // activated is emitted only when the user picks an entry, not when the index is set from code.
    on(cmbEngines, &QComboBox::activated, &SpeechController::suitempcmbEnginesChange);
}

// speech is used without a check, so wireSpeech must run first.
void TfmMain::initVoicesStep() {
    speech->InitVoices();
}
