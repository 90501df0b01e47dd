#pragma once

#include <functional>

// What the practice session asks of the sound side. Each step that starts successfully ends with
// one call of PracticeSession::stepEnded(), unless stopSound() cancels it first.
class PracticeDriver {
public:
    virtual ~PracticeDriver() = default;
    // Each returns false when the step cannot start (the driver has told the user why).
    virtual bool playModel(int sentence) = 0;
    virtual bool startRecording(int sentence) = 0;
    virtual bool playTake(int sentence) = 0;
    // Ends the recording early; the take is kept and the step ends as usual.
    virtual void finishRecording() = 0;
    // Silences whatever plays or records, without ending the step.
    virtual void stopSound() = 0;
};

// Shadowing, sentence by sentence: hear the model, record a take, hear both. In automatic mode
// each step starts the next, and each sentence the next, until the last sentence has been compared.
class PracticeSession {
public:
    enum class Step { Idle, Model, Recording, Take, CompareModel, CompareTake };

    PracticeSession(PracticeDriver& driver, int sentenceCount);

    // Called after every change of the sentence, the step or the automatic mode.
    void onChanged(std::function<void()> handler) { changed_ = std::move(handler); }

    int sentence() const { return sentence_; }
    int sentenceCount() const { return count_; }
    Step step() const { return step_; }
    bool automatic() const { return automatic_; }

    void listenModel();
    // While recording, ends the recording.
    void record();
    void listenTake();
    void compare();
    void previous();
    void next();
    void goTo(int sentence);
    // On: runs from the current sentence; off: stops.
    void setAutomatic(bool on);
    void stop();

    void stepEnded();

private:
    void changed() {
        if (changed_)
            changed_();
    }
    void begin(Step step);
    void manual();

    PracticeDriver& driver_;
    int count_;
    int sentence_ = 0;
    Step step_ = Step::Idle;
    bool automatic_ = false;
    std::function<void()> changed_;
};
