/*
 * Declares the recorder window. Its controls and click handlers are public so other code can drive
 * it directly, and recorderState, recordedFile and panelText read back what it shows.
 */
#pragma once

#include "Recorder.h"
#include "platform/audio/Oscilloscope.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

// The recorder's window: its buttons drive a Recorder, which records into one scratch file and
// plays it back; the window picks the format and saves copies.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    using RecorderState = recorder::RecorderState;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    Recorder* recorder;
    // These three point into the recorder's members and share its lifetime.
    audio::AudioInput* deAudioIn;
    audio::AudioConvertor* RecordConvert;
    audio::AudioOutput* deAudioOut;
    audio::AudioControlSource* deAudioControlSource;
    audio::Oscilloscope* deOscilloscope1;
    QListWidget* lbSteps;
    QPushButton* btnRecord;
    QPushButton* btnStop;
    QPushButton* btnPlay;
    QPushButton* btnFormat;
    QPushButton* suiButton1;
    QPushButton* suiButton2;
    QStatusBar* sbStatus;
    QProgressBar* pbPlayback;
    QTimer* tmStatusBar;

    RecorderState recorderState() const { return recorder->state(); }
    const QString& recordedFile() const { return recorder->recordedFile(); }
    // panel must be 0 (state text) or 1 (format description); the index is not checked.
    QString panelText(int panel) const;

    void suitempbtnRecordClick();
    void suitempbtnStopClick();
    void suitempbtnPlayClick();
    void suitempbtnFormatClick();
    void suiButton1Click();
    void suiButton2Click();

private:
    void tmStatusBarTimer();
    void UpdateButtons();
    void UpdateStatus();
    void showSteps(RecorderState forState, const QStringList& formats);
    void buildControls();
    void wire();

    // Set on each record or play click; only the Recording status reads it.
    QDateTime StartTime;
    QLabel* statusPanels_[2];
};
