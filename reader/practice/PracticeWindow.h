#pragma once

#include "ClipPlayer.h"
#include "TakeRecorder.h"
#include "core/practice/PracticeMaterial.h"
#include "core/practice/PracticeSession.h"
#include "core/practice/TakeStore.h"

#include "core/practice/TakeHints.h"

#include <QDialog>
#include <QFutureWatcher>

#include <memory>
#include <variant>

class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QProgressBar;
class PronunciationHintsView;
class QPushButton;
class WaveformView;

// What the practice window works on: the document's texts, its recording (a wave file, or empty)
// and the synthetic voice chosen in the main window.
struct PracticeDocument {
    QString left;
    QString right;
    QString recordingFile;
    int voice = 0;
};

// "跟读练习": hear a sentence, say it, compare, sentence by sentence.
class PracticeWindow : public QDialog, private PracticeDriver {
    Q_OBJECT
public:
    explicit PracticeWindow(const PracticeDocument& document, QWidget* parent = nullptr);
    ~PracticeWindow() override;

    QLabel* lblPosition;
    QLabel* lblSentence;
    QLabel* lblTranslation;
    QPushButton* btnModel;
    QPushButton* btnRecord;
    QPushButton* btnTake;
    QPushButton* btnCompare;
    QPushButton* btnPrevious;
    QPushButton* btnNext;
    QPushButton* btnAuto;
    QDoubleSpinBox* spnSpeed;
    WaveformView* waveform;
    QLabel* lblMeasures;
    PronunciationHintsView* hintsView;
    QListWidget* lstTakes;
    QPushButton* btnPlayTake;
    QPushButton* btnDeleteTake;
    QPushButton* btnExport;
    QLabel* lblStatus;
    QProgressBar* barAlignment; // shown while the document's recording is cut into sentences

    PracticeSession& session() { return session_; }
    practice::TakeStore& takes() { return store_; }
    ClipPlayer& player() { return player_; }
    TakeRecorder& recorder() { return recorder_; }

private:
    bool playModel(int sentence) override;
    bool startRecording(int sentence) override;
    bool playTake(int sentence) override;
    void finishRecording() override;
    void stopSound() override;

    void buildControls();
    void wire();
    void refresh();
    void showSentence();
    void refreshTakes();
    void takeRecorded(const practice::AudioClip& take);
    void playSelectedTake();
    void deleteSelectedTake();
    void exportTakes();
    void alignRecording(const QString& waveFile);
    void recordingAligned();
    std::optional<practice::AudioClip> model(int sentence);
    bool play(const practice::AudioClip& clip);
    void say(const QString& text);
    void startHints();
    QFuture<practice::ModelReading> modelReading(int sentence, const practice::AudioClip& clip);
    void hintsReady();
    void playWord(int index);

    std::unique_ptr<practice::PracticeMaterial> material_;
    practice::TakeStore store_;
    ClipPlayer player_;
    TakeRecorder recorder_;
    PracticeSession session_;
    int shownSentence_ = -1;
    // The recording with its sentences, or why it cannot serve as the model.
    using AlignedRecording = std::variant<practice::TimedRecording, QString>;
    QFutureWatcher<AlignedRecording> alignment_;

    // The hints on the take of hintsSentence_, with both clips, to play a word of each.
    QFutureWatcher<practice::TakeHints> hintsWatcher_;
    int hintsSentence_ = -1;
    practice::TakeHints hints_;
    practice::AudioClip hintsModel_;
    practice::AudioClip hintsTake_;
    // The model's side of the hints, worked out when a sentence is shown, for the model it had.
    QFuture<practice::ModelReading> modelReading_;
    int modelReadingSentence_ = -1;
    size_t modelReadingSamples_ = 0;
};
