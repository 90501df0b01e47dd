/*
 * Runs the practice steps for one sentence at a time through a driver. Each learner command calls
 * manual(), which stops any sound and ends an automatic run. begin() then asks the driver to start
 * the step and falls back to Idle if the driver refuses. stepEnded advances an automatic run from
 * Model to Recording, to CompareModel, to CompareTake, and then to the next sentence's model.
 * changed() is called once the state settles.
 */
#include "PracticeSession.h"

#include <algorithm>

PracticeSession::PracticeSession(PracticeDriver& driver, int sentenceCount)
    : driver_(driver), count_(std::max(0, sentenceCount)) {}

void PracticeSession::begin(Step step) {
    step_ = step;
    bool started = false;
    switch (step) {
    case Step::Model:
    case Step::CompareModel:
        started = driver_.playModel(sentence_);
        break;
    case Step::Recording:
        started = driver_.startRecording(sentence_);
        break;
    case Step::Take:
    case Step::CompareTake:
        started = driver_.playTake(sentence_);
        break;
    case Step::Idle:
        started = true;
        break;
    }
    // A refused step also ends an automatic run, so the run halts at this sentence.
    if (!started) {
        step_ = Step::Idle;
        automatic_ = false;
    }
    changed();
}

// A command of the learner silences what was going on and ends the automatic run.
void PracticeSession::manual() {
    const bool wasBusy = step_ != Step::Idle;
    step_ = Step::Idle;
    automatic_ = false;
    if (wasBusy)
        driver_.stopSound();
}

void PracticeSession::listenModel() {
    if (count_ == 0)
        return;
    manual();
    begin(Step::Model);
}

void PracticeSession::record() {
    if (count_ == 0)
        return;
    // Recording while already recording asks the driver to finish the take rather than start
    // again.
    if (step_ == Step::Recording) {
        driver_.finishRecording();
        return;
    }
    manual();
    begin(Step::Recording);
}

void PracticeSession::listenTake() {
    if (count_ == 0)
        return;
    manual();
    begin(Step::Take);
}

void PracticeSession::compare() {
    if (count_ == 0)
        return;
    manual();
    begin(Step::CompareModel);
}

void PracticeSession::previous() {
    goTo(sentence_ - 1);
}

void PracticeSession::next() {
    goTo(sentence_ + 1);
}

void PracticeSession::goTo(int sentence) {
    if (count_ == 0)
        return;
    manual();
    // Clamped, so previous on the first sentence and next on the last keep the current one.
    sentence_ = std::clamp(sentence, 0, count_ - 1);
    changed();
}

void PracticeSession::setAutomatic(bool on) {
    if (on == automatic_)
        return;
    manual();
    // Turning the run on starts at the current sentence's model; turning it off only stops and
    // reports.
    if (on && count_ > 0) {
        automatic_ = true;
        begin(Step::Model);
    } else {
        changed();
    }
}

void PracticeSession::stop() {
    manual();
    changed();
}

void PracticeSession::stepEnded() {
    switch (step_) {
    case Step::Idle:
        return;
    case Step::Model:
        if (automatic_)
            return begin(Step::Recording);
        break;
    case Step::Recording:
        if (automatic_)
            return begin(Step::CompareModel);
        break;
    case Step::CompareModel:
        // A comparison plays the model and then the take, whether or not the run is automatic.
        return begin(Step::CompareTake);
    case Step::CompareTake:
        // After the last sentence's take the automatic run ends rather than wrapping to the first.
        if (automatic_ && sentence_ + 1 < count_) {
            ++sentence_;
            return begin(Step::Model);
        }
        automatic_ = false;
        break;
    case Step::Take:
        break;
    }
    step_ = Step::Idle;
    changed();
}
