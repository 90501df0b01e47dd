/*
 * Builds the recorder window around a Recorder child that owns the sound input, the record
 * conversion chain and the sound output. Button clicks and a one-second timer call the handlers.
 * The recorder's stateChanged refreshes the buttons and status, stepsChanged fills the step list
 * and playProgress moves the bar. Record and play point the oscilloscope's control source at the
 * input or the output before they start.
 */
#include "TForm1.h"

#include "core/config/ProgramFolder.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using audio::WaveFormat;

namespace {

// Every button gets the same fixed 66 by 25 size. Auto-default is turned off because a QDialog
// makes its push buttons auto-default, so Enter would otherwise click whichever one has focus.
QPushButton* makeButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setFixedSize(66, 25);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Controls must exist before wiring. The first UpdateButtons and UpdateStatus run by hand because
// no stateChanged has been sent yet. Record and Format start enabled, and Play too if a recording
// file already exists.
TForm1::TForm1(QWidget* parent) : QDialog(parent) {
    buildControls();
    wire();
    UpdateButtons();
    UpdateStatus();
}

// Destroying the recorder, a child, completes a running recording, and closing the sound input
// runs the event loop: by then this window is half destroyed and must hear neither it nor the timer.
TForm1::~TForm1() {
    // findChildren searches recursively, so this cuts every connection from the recorder, the
    // timer, the buttons and any deeper child to this window.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void TForm1::buildControls() {
    setWindowTitle(QStringLiteral("蓝岸英语阅读器 - 录音机"));
    resize(490, 352);
    setMinimumWidth(130);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    setStyleSheet(
        QStringLiteral("TForm1 { background: rgb(231, 231, 231); border: 1px solid rgb(127, 127, 127); }"));

    // The next three pointers refer to objects inside the recorder, so they are valid only as long
    // as the recorder, which this window owns.
    recorder = new Recorder(ProgramFolder() + QStringLiteral("Recorded.wav"), this);
    deAudioIn = &recorder->input();
    RecordConvert = &recorder->recordConvert();
    deAudioOut = &recorder->output();
    deAudioControlSource = new audio::AudioControlSource(this);

    deOscilloscope1 = new audio::Oscilloscope(this);
    deOscilloscope1->setFixedHeight(114);
    deOscilloscope1->setMinimumWidth(100);
    deOscilloscope1->setNumberOfPoints(200);
    deOscilloscope1->setAccessibleName(QStringLiteral("波形"));
    deOscilloscope1->setAudioControlSource(deAudioControlSource);

    lbSteps = new QListWidget(this);
    lbSteps->setFixedHeight(105);
    lbSteps->setAccessibleName(QStringLiteral("转换步骤"));

    btnRecord = makeButton(QStringLiteral("录制"), this);
    btnStop = makeButton(QStringLiteral("停止"), this);
    btnPlay = makeButton(QStringLiteral("播放"), this);
    btnFormat = makeButton(QStringLiteral("格式"), this);
    suiButton1 = makeButton(QStringLiteral("保存"), this);
    suiButton2 = makeButton(QStringLiteral("关闭"), this);

    sbStatus = new QStatusBar(this);
    sbStatus->setSizeGripEnabled(false);
    for (auto*& panel : statusPanels_) {
        panel = new QLabel(sbStatus);
        panel->setAccessibleDescription(QStringLiteral("状态"));
    }
    statusPanels_[0]->setFixedWidth(120);
    statusPanels_[1]->setMinimumWidth(50);
    sbStatus->addWidget(statusPanels_[0]);
    sbStatus->addWidget(statusPanels_[1], 1);

    pbPlayback = new QProgressBar(this);
    pbPlayback->setRange(0, 100);
    pbPlayback->setTextVisible(false);
    pbPlayback->setFixedHeight(12);

    tmStatusBar = new QTimer(this);
    tmStatusBar->setInterval(1000);
    tmStatusBar->setTimerType(Qt::PreciseTimer); // a coarse tick may come early and show a second too few

    auto* buttons = new QHBoxLayout;
    for (auto* button : {btnRecord, btnStop, btnPlay, btnFormat, suiButton1, suiButton2})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 0);
    layout->addWidget(deOscilloscope1);
    layout->addWidget(lbSteps);
    layout->addLayout(buttons);
    layout->addStretch();
    layout->addWidget(sbStatus);
    layout->addWidget(pbPlayback);

    // Centres the 490 by 352 window on the primary screen's free area; without a primary screen
    // the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::wire() {
    // The handlers call into the recorder, which reports failures by throwing UserError. The
    // button and timer signals go through guard::connect, while the recorder's own signals use
    // plain connect.
    guard::connect(btnRecord, &QPushButton::clicked, this, &TForm1::suitempbtnRecordClick);
    guard::connect(btnStop, &QPushButton::clicked, this, &TForm1::suitempbtnStopClick);
    guard::connect(btnPlay, &QPushButton::clicked, this, &TForm1::suitempbtnPlayClick);
    guard::connect(btnFormat, &QPushButton::clicked, this, &TForm1::suitempbtnFormatClick);
    guard::connect(suiButton1, &QPushButton::clicked, this, &TForm1::suiButton1Click);
    guard::connect(suiButton2, &QPushButton::clicked, this, &TForm1::suiButton2Click);
    guard::connect(tmStatusBar, &QTimer::timeout, this, &TForm1::tmStatusBarTimer);
    connect(recorder, &Recorder::stateChanged, this, [this] {
        UpdateButtons();
        UpdateStatus();
    });
    connect(recorder, &Recorder::stepsChanged, this, &TForm1::showSteps);
    connect(recorder, &Recorder::playProgress, this, [this](qint64 position, qint64 size) {
        // QProgressBar takes int, so size and position are both capped at INT_MAX. For example,
        // position 44100 of size 88200 bytes sets range 0..88200 and value 44100, showing half.
        pbPlayback->setRange(0, static_cast<int>(std::min<qint64>(size, INT_MAX)));
        pbPlayback->setValue(static_cast<int>(std::min<qint64>(position, INT_MAX)));
    });
}

QString TForm1::panelText(int panel) const {
    return statusPanels_[panel]->text();
}

void TForm1::showSteps(RecorderState forState, const QStringList& formats) {
    const bool recording = forState == RecorderState::Recording;
    lbSteps->clear();
    lbSteps->addItem(recording ? QStringLiteral("录制转换步骤：") : QStringLiteral("播放转换步骤："));
    // The list starts with a header naming the chain and a rule of '=' signs, 23 after the record
    // header and 21 after the play header, then one line per format.
    lbSteps->addItem(QString(recording ? 23 : 21, QLatin1Char('=')));
    lbSteps->addItems(formats);
}

void TForm1::UpdateButtons() {
    const bool idle = recorder->state() == RecorderState::Idle;
    btnRecord->setEnabled(idle);
    btnStop->setEnabled(!idle);
    // Play stays enabled while playing so that a second click pauses or resumes, but it needs the
    // recorded file to exist on disk.
    btnPlay->setEnabled(recorder->state() != RecorderState::Recording && recorder->hasRecording());
    btnFormat->setEnabled(idle);
}

void TForm1::UpdateStatus() {
    switch (recorder->state()) {
    case RecorderState::Idle:
        statusPanels_[0]->setText(QStringLiteral("已停止"));
        break;
    case RecorderState::Recording:
        // Elapsed time is whole seconds since StartTime, which the record click sets; the
        // one-second timer calls this to advance it.
        statusPanels_[0]->setText(recorder::recordingStatus(StartTime.secsTo(QDateTime::currentDateTime())));
        statusPanels_[1]->setText(recorder->recordFormat().description());
        break;
    case RecorderState::Playing:
        statusPanels_[0]->setText(recorder::playingStatus(recorder->playPosition(), recorder->playSize()));
        statusPanels_[1]->setText(recorder->playFormat().description());
        break;
    }
}

void TForm1::suitempbtnRecordClick() {
    StartTime = QDateTime::currentDateTime();
    deAudioControlSource->setAudioSource(deAudioIn);
    recorder->startRecording();
    tmStatusBar->start();
}

void TForm1::suitempbtnPlayClick() {
    StartTime = QDateTime::currentDateTime();
    // Only a fresh start switches the oscilloscope; a click while playing pauses or resumes and
    // keeps the output as its source.
    if (recorder->state() != RecorderState::Playing)
        deAudioControlSource->setAudioSource(deAudioOut);
    recorder->play();
    tmStatusBar->start();
    // Refreshed here as well, since a pause or resume may not change the recorder's state and so
    // may send no stateChanged.
    UpdateStatus();
}

void TForm1::suitempbtnStopClick() {
    // The timer stops before the panels are reset so a later tick cannot redraw them. Within this
    // window, only this handler returns the bar to zero.
    tmStatusBar->stop();
    statusPanels_[0]->setText(QStringLiteral("已停止"));
    statusPanels_[1]->clear();
    recorder->stop();
    pbPlayback->setValue(0);
}

void TForm1::suitempbtnFormatClick() {
    // Cancelling the dialog yields an empty optional and leaves the format as it was; the button
    // is enabled only while idle.
    if (const auto format =
            dialogs::provider().waveFormat(this, recorder->recordFormat(), QStringLiteral("选择录制格式")))
        recorder->setRecordFormat(*format);
}

void TForm1::suiButton1Click() {
    if (!recorder->hasRecording())
        return;
    FileDialogRequest request;
    request.filter = QStringLiteral("wav音频文件(*.wav)|*.wav");
    request.defaultSuffix = QStringLiteral("wav");
    request.overwritePrompt = true;
    const auto target = dialogs::provider().saveFile(this, request);
    // A copy that cannot be made (the file is held open while recording or playing) reports nothing.
    if (target)
        recorder->saveCopy(*target);
}

void TForm1::suiButton2Click() {
    close();
}

void TForm1::tmStatusBarTimer() {
    UpdateStatus();
}
