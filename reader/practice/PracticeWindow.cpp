/*
 * Runs the sentence-by-sentence speaking practice dialog. It shows each left-column sentence with
 * its translation and plays a model clip, first synthesised and then cut from an aligned recording
 * once alignment succeeds. It records the learner's take and compares it with the model by
 * waveform, pitch, measures and per-word hints. Buttons drive a PracticeSession, which calls
 * refresh() on every change and is told when a step ends by the clip player and the recorder.
 * Alignment, model reading and hints run through QtConcurrent, and their watchers bring results
 * back to the GUI thread, where results for a sentence no longer shown are dropped.
 */
#include "PracticeWindow.h"

#include "PronunciationHintsView.h"
#include "WaveformView.h"
#include "core/UserError.h"
#include "core/audio/AudioFileReader.h"
#include "core/practice/SpeechAnalysis.h"
#include "core/practice/TakeComparison.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Room after the model's length for a learner who speaks more slowly.
constexpr double kRecordingMarginMs = 2000;
// The floor on recording length: a 800 ms model gives 800 + 2000 = 2800, raised to 3000 ms, while
// a 4000 ms model gives 6000 ms.
constexpr double kMinRecordingMs = 3000;

// Shown while alignment runs; refresh() puts it back when the session goes idle during alignment.
const QString kAligning = QStringLiteral("正在对齐录音……对齐之前，原句用合成语音。");

const QString kNoInput =
    QStringLiteral("没有找到可用的录音设备（麦克风），无法录音。听原句、听录音和对比仍可使用。");

// The tooltip joins the help text with the key in its native form, while the accessible
// description carries only the help text.
QPushButton* Button(const QString& caption, const QKeySequence& key, const QString& help, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setShortcut(key);
    button->setToolTip(QStringLiteral("%1（%2）").arg(help, key.toString(QKeySequence::NativeText)));
    button->setAccessibleDescription(help);
    return button;
}

// A missing value reads as "cannot measure"; Duration shows as a ratio with two decimals, Pauses
// as a whole count, and any other kind as a plain number with two decimals.
QString MeasureValue(const practice::Measure& m) {
    if (!m.value)
        return QStringLiteral("无法测量");
    switch (m.kind) {
    case practice::Measure::Duration:
        return QStringLiteral("%1 倍").arg(*m.value, 0, 'f', 2);
    case practice::Measure::Pauses:
        return QStringLiteral("%1 次").arg(int(*m.value));
    default:
        return QString::number(*m.value, 'f', 2);
    }
}

} // namespace

// The store's folder is derived from the left document, and the session is told the sentence count
// up front; widgets are built before wire() connects them.
PracticeWindow::PracticeWindow(const PracticeDocument& document, QWidget* parent)
    : QDialog(parent), material_(std::make_unique<practice::PracticeMaterial>(document.left, document.right)),
      store_(practice::TakeStore::folderFor(document.left)), session_(*this, material_->count()) {
    setWindowTitle(QStringLiteral("跟读练习"));
    setAccessibleName(QStringLiteral("跟读练习"));
    buildControls();
    wire();
    material_->setVoice(document.voice, 175);
    // Alignment starts only when a recording file was given; until it ends the synthesised voice
    // is the model.
    if (!document.recordingFile.isEmpty())
        alignRecording(document.recordingFile);
    if (material_->count() == 0)
        say(QStringLiteral("左栏没有可以练习的英文句子。"));
    // The takes list is filled before refresh() shows the first sentence and its measures.
    refreshTakes();
    refresh();
}

// Sound and recording stop first, then both background jobs are waited for, so none is still
// running once the window is gone.
PracticeWindow::~PracticeWindow() {
    player_.stop();
    recorder_.cancel();
    hintsWatcher_.waitForFinished();
    modelReading_.waitForFinished(); // it works with the process's one recogniser
}

void PracticeWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    lblPosition = new QLabel(this);
    lblSentence = new QLabel(this);
    lblTranslation = new QLabel(this);
    for (QLabel* label : {lblSentence, lblTranslation}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    lblSentence->setFont(fonts::scaled(lblSentence->font(), 1.4));
    lblPosition->setAccessibleDescription(QStringLiteral("句子位置"));
    lblSentence->setAccessibleDescription(QStringLiteral("原句"));
    lblTranslation->setAccessibleDescription(QStringLiteral("译文"));
    layout->addWidget(lblPosition);
    layout->addWidget(lblSentence);
    layout->addWidget(lblTranslation);

    auto* buttons = new QHBoxLayout;
    btnModel = Button(QStringLiteral("听原句"), Qt::Key_F5, QStringLiteral("播放这一句的原句"), this);
    btnRecord =
        Button(QStringLiteral("录音"), Qt::Key_F6, QStringLiteral("录下你的跟读；录音时再按一次结束"), this);
    btnTake = Button(QStringLiteral("听录音"), Qt::Key_F7, QStringLiteral("播放你这一句最新的录音"), this);
    btnCompare = Button(QStringLiteral("对比"), Qt::Key_F8, QStringLiteral("先放原句，再放你的录音"), this);
    btnPrevious = Button(QStringLiteral("上一句"), QKeySequence(Qt::ALT | Qt::Key_Left),
                         QStringLiteral("转到上一句"), this);
    btnNext = Button(QStringLiteral("下一句"), QKeySequence(Qt::ALT | Qt::Key_Right),
                     QStringLiteral("转到下一句"), this);
    btnAuto =
        Button(QStringLiteral("自动"), Qt::Key_F9, QStringLiteral("每一句依次：听原句、录音、对比"), this);
    btnAuto->setCheckable(true);
    for (QPushButton* b : {btnModel, btnRecord, btnTake, btnCompare, btnPrevious, btnNext, btnAuto})
        buttons->addWidget(b);
    auto* speedLabel = new QLabel(QStringLiteral("速度"), this);
    spnSpeed = new QDoubleSpinBox(this);
    spnSpeed->setRange(0.5, 1.0);
    spnSpeed->setSingleStep(0.05);
    spnSpeed->setDecimals(2);
    spnSpeed->setValue(1.0);
    spnSpeed->setSuffix(QStringLiteral(" 倍"));
    spnSpeed->setAccessibleName(QStringLiteral("原句速度"));
    spnSpeed->setAccessibleDescription(QStringLiteral("0.5 到 1 倍；放慢录音时音高不变"));
    speedLabel->setBuddy(spnSpeed);
    buttons->addStretch();
    buttons->addWidget(speedLabel);
    buttons->addWidget(spnSpeed);
    layout->addLayout(buttons);

    waveform = new WaveformView(this);
    layout->addWidget(waveform, 1);
    lblMeasures = new QLabel(this);
    lblMeasures->setWordWrap(true);
    lblMeasures->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblMeasures->setAccessibleDescription(QStringLiteral("比较结果"));
    layout->addWidget(lblMeasures);
    hintsView = new PronunciationHintsView(this);
    layout->addWidget(hintsView);

    auto* takesRow = new QHBoxLayout;
    lstTakes = new QListWidget(this);
    lstTakes->setAccessibleName(QStringLiteral("录音记录"));
    lstTakes->setMaximumHeight(110);
    takesRow->addWidget(lstTakes, 1);
    auto* takeButtons = new QVBoxLayout;
    btnPlayTake = new QPushButton(QStringLiteral("播放"), this);
    btnDeleteTake = new QPushButton(QStringLiteral("删除"), this);
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    btnPlayTake->setAccessibleName(QStringLiteral("播放选中的录音"));
    btnDeleteTake->setAccessibleName(QStringLiteral("删除选中的录音"));
    btnExport->setAccessibleName(QStringLiteral("导出原句和录音"));
    for (QPushButton* b : {btnPlayTake, btnDeleteTake, btnExport})
        takeButtons->addWidget(b);
    takeButtons->addStretch();
    takesRow->addLayout(takeButtons);
    layout->addLayout(takesRow);

    lblStatus = new QLabel(this);
    lblStatus->setWordWrap(true);
    lblStatus->setAccessibleDescription(QStringLiteral("状态"));
    layout->addWidget(lblStatus);
    barAlignment = new QProgressBar(this);
    // Setting both ends of the range to 0 makes the bar show an indeterminate busy state.
    barAlignment->setRange(0, 0); // busy: the alignment cannot tell how far it is
    barAlignment->setAccessibleName(QStringLiteral("正在对齐录音"));
    barAlignment->hide();
    layout->addWidget(barAlignment);
    resize(760, 600);
}

void PracticeWindow::wire() {
    connect(btnModel, &QPushButton::clicked, this, [this] { session_.listenModel(); });
    connect(btnRecord, &QPushButton::clicked, this, [this] { session_.record(); });
    connect(btnTake, &QPushButton::clicked, this, [this] { session_.listenTake(); });
    connect(btnCompare, &QPushButton::clicked, this, [this] { session_.compare(); });
    connect(btnPrevious, &QPushButton::clicked, this, [this] { session_.previous(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { session_.next(); });
    // Toggled, not clicked: a screen reader's toggle action toggles without clicking.
    connect(btnAuto, &QPushButton::toggled, this, [this](bool on) { session_.setAutomatic(on); });
    // Every session change goes through refresh(), which also starts the hints on the CompareModel
    // step.
    session_.onChanged([this] { refresh(); });
    // Ends are reported from the event loop, never from inside the call that started the sound.
    connect(
        &player_, &ClipPlayer::finished, this, [this] { session_.stepEnded(); }, Qt::QueuedConnection);
    // A finished take is saved, shown and then reported to the session as the end of its step.
    connect(&recorder_, &TakeRecorder::finished, this, &PracticeWindow::takeRecorded);
    // Setting shownSentence_ to -1 forces showSentence() to rebuild the model at the new speed;
    // the comma joins the two statements into one expression.
    connect(spnSpeed, &QDoubleSpinBox::valueChanged, this, [this] { shownSentence_ = -1, showSentence(); });
    connect(btnPlayTake, &QPushButton::clicked, this, &PracticeWindow::playSelectedTake);
    connect(btnDeleteTake, &QPushButton::clicked, this, &PracticeWindow::deleteSelectedTake);
    connect(btnExport, &QPushButton::clicked, this, &PracticeWindow::exportTakes);
    connect(&hintsWatcher_, &QFutureWatcher<practice::TakeHints>::finished, this,
            &PracticeWindow::hintsReady);
    connect(hintsView, &PronunciationHintsView::wordPressed, this, &PracticeWindow::playWord);
    connect(&alignment_, &QFutureWatcher<AlignedRecording>::finished, this,
            &PracticeWindow::recordingAligned);
}

// A long recording takes a while to align: the window works meanwhile, with the voice as the model.
void PracticeWindow::alignRecording(const QString& waveFile) {
    barAlignment->show();
    say(kAligning);
    // The job captures copies of the text and file name, not the window, and turns a UserError
    // into the QString alternative of the result.
    alignment_.setFuture(QtConcurrent::run([text = material_->leftText(), waveFile]() -> AlignedRecording {
        try {
            return practice::ReadTimedRecording(text, waveFile);
        } catch (const UserError& error) {
            return error.text();
        }
    }));
}

// Runs on the GUI thread when the alignment future ends; on error the synthesised model stays in
// use.
void PracticeWindow::recordingAligned() {
    barAlignment->hide();
    const AlignedRecording result = alignment_.result();
    if (const auto* error = std::get_if<QString>(&result)) {
        say(*error + QStringLiteral(" 原句改用合成语音。"));
        return;
    }
    // After this, model() cuts from the recording, so the forced redraw below replaces the
    // synthesised waveform.
    material_->setRecording(std::get<practice::TimedRecording>(result));
    say(QStringLiteral("录音已对齐，原句改用文章的录音。"));
    shownSentence_ = -1;
    showSentence();
}

void PracticeWindow::say(const QString& text) {
    lblStatus->setText(text);
}

// The model is built at the spin box's speed; a UserError is shown in the status line and becomes
// nullopt, which callers treat as "no model".
std::optional<practice::AudioClip> PracticeWindow::model(int sentence) {
    try {
        return material_->model(sentence, spnSpeed->value());
    } catch (const UserError& error) {
        say(error.text());
        return std::nullopt;
    }
}

// Wraps one clip in a list; false means the output could not be opened and the reason is already
// shown.
bool PracticeWindow::play(const practice::AudioClip& clip) {
    try {
        player_.play({clip});
        return true;
    } catch (const UserError& error) {
        say(QStringLiteral("无法播放：") + error.text());
        return false;
    }
}

bool PracticeWindow::playModel(int sentence) {
    const auto clip = model(sentence);
    return clip && play(*clip);
}

// Recording still starts without a model, with the length falling back to the 3000 ms floor; any
// UserError from start() is reported as the missing-input message, whatever its own text says.
bool PracticeWindow::startRecording(int sentence) {
    const auto clip = model(sentence);
    try {
        recorder_.start(std::max(kMinRecordingMs, (clip ? clip->durationMs() : 0) + kRecordingMarginMs));
        return true;
    } catch (const UserError&) {
        say(kNoInput);
        return false;
    }
}

// Plays the first take store_.of lists for the sentence; an unreadable file is reported and gives
// false.
bool PracticeWindow::playTake(int sentence) {
    const QList<practice::Take> takes = store_.of(sentence);
    if (takes.isEmpty()) {
        say(QStringLiteral("这一句还没有录音。"));
        return false;
    }
    try {
        return play(audio::ReadAudioFile(takes.first().fileName));
    } catch (const UserError& error) {
        say(error.text());
        return false;
    }
}

void PracticeWindow::finishRecording() {
    recorder_.finish();
}

void PracticeWindow::stopSound() {
    player_.stop();
    recorder_.cancel();
}

// A failed save is reported but the list, the display and the session still move on, so automatic
// mode is not stuck on the step.
void PracticeWindow::takeRecorded(const practice::AudioClip& take) {
    try {
        store_.save(session_.sentence(), take);
    } catch (const UserError& error) {
        say(QStringLiteral("录音没有保存：") + error.text());
    }
    refreshTakes();
    shownSentence_ = -1;
    showSentence();
    session_.stepEnded();
}

void PracticeWindow::refresh() {
    const int count = material_->count();
    const int index = session_.sentence();
    // Positions are shown 1-based, and the label is emptied when there are no sentences.
    lblPosition->setText(count ? QStringLiteral("第 %1 句，共 %2 句").arg(index + 1).arg(count) : QString());
    btnPrevious->setEnabled(index > 0);
    btnNext->setEnabled(index + 1 < count);
    for (QPushButton* b : {btnModel, btnRecord, btnTake, btnCompare, btnAuto})
        b->setEnabled(count > 0);
    btnAuto->setChecked(session_.automatic());
    using Step = PracticeSession::Step;
    // Each active step puts its own progress message in the status line.
    switch (session_.step()) {
    case Step::Model:
        say(QStringLiteral("正在播放原句……"));
        break;
    case Step::Recording:
        say(QStringLiteral("正在录音……说完后停一会儿会自动结束，也可以再按“录音”结束。"));
        break;
    case Step::Take:
        say(QStringLiteral("正在播放你的录音……"));
        break;
    case Step::CompareModel:
        startHints();
        say(QStringLiteral("对比：先放原句，再放你的录音……"));
        break;
    case Step::CompareTake:
        say(QStringLiteral("对比：先放原句，再放你的录音……"));
        break;
    // On Idle the status is cleared only when it still holds a progress message, those beginning
    // with the words for "now" or "compare", so errors and notices stay visible.
    case Step::Idle:
        if (lblStatus->text().startsWith(QStringLiteral("正在")) ||
            lblStatus->text().startsWith(QStringLiteral("对比")))
            say(alignment_.isRunning() ? kAligning : QString());
        break;
    }
    // Called on every refresh; it does work only when the sentence has changed or has been forced.
    showSentence();
}

void PracticeWindow::showSentence() {
    const int index = session_.sentence();
    // Callers force a rebuild by setting shownSentence_ to -1 first.
    if (material_->count() == 0 || index == shownSentence_)
        return;
    shownSentence_ = index;
    // Resetting this lets startHints() compute hints again for the newly shown sentence.
    hintsSentence_ = -1;
    hintsView->showMessage(QStringLiteral("按“对比”后，这里会标出可能读错的词。"));
    const practice::PracticeSentence& s = material_->sentence(index);
    lblSentence->setText(s.text);
    lblTranslation->setText(s.translation.isEmpty() ? QStringLiteral("（没有对应的译文）") : s.translation);

    const auto clip = model(index);
    // So that the hints come soon after a take, the model's side of them is worked out now.
    if (clip)
        modelReading(index, *clip);
    // With no model, an empty clip is analysed and drawn, so the view still resets.
    const practice::SpeechAnalysis modelAnalysis = practice::Analyse(clip.value_or(practice::AudioClip{}));
    waveform->setModel(clip.value_or(practice::AudioClip{}), modelAnalysis.pitchHz);
    const QList<practice::Take> takes = store_.of(index);
    if (takes.isEmpty()) {
        waveform->setTake({}, {});
        lblMeasures->setText(QStringLiteral("录音后，这里会列出你的录音与原句的比较。"));
        return;
    }
    try {
        const practice::AudioClip take = audio::ReadAudioFile(takes.first().fileName);
        const practice::SpeechAnalysis takeAnalysis = practice::Analyse(take);
        waveform->setTake(take, takeAnalysis.pitchHz);
        QStringList lines;
        // One line per measure: caption, formatted value and explanation.
        for (const practice::Measure& m : practice::CompareTake(modelAnalysis, takeAnalysis).measures())
            lines << QStringLiteral("%1：%2。%3").arg(m.caption, MeasureValue(m), m.explanation);
        lblMeasures->setText(lines.join(u'\n'));
    } catch (const UserError& error) {
        lblMeasures->setText(error.text());
    }
}

// Works out word hints for the current sentence's first listed take against its model in the
// background; nothing happens without a take or a model, or when hints for this sentence are
// already under way.
void PracticeWindow::startHints() {
    const int index = session_.sentence();
    const QList<practice::Take> takes = store_.of(index);
    const auto clip = model(index);
    if (takes.isEmpty() || !clip || hintsSentence_ == index)
        return;
    try {
        // Kept in a member, as hintsModel_ is, so playWord() can cut the same audio the hints were
        // timed on.
        hintsTake_ = audio::ReadAudioFile(takes.first().fileName);
    } catch (const UserError& error) {
        hintsView->showMessage(error.text());
        return;
    }
    hintsSentence_ = index;
    hintsModel_ = *clip;
    hints_ = {};
    hintsView->showMessage(QStringLiteral("正在听你的录音……"));
    const QString text = material_->sentence(index).text;
    hintsWatcher_.setFuture(
        QtConcurrent::run([text, take = hintsTake_, reading = modelReading(index, *clip)] {
            try {
                return practice::HintTakeBesideModel(text, 0, text.size(), take, reading.result());
            } catch (const UserError& error) {
                return practice::TakeHints{{}, error.text(), {}};
            }
        }));
}

// Keeps one model reading, keyed by sentence and sample count, and starts a new one only when
// either changes; the future returned may still be running.
QFuture<practice::ModelReading> PracticeWindow::modelReading(int sentence, const practice::AudioClip& clip) {
    // Another speed makes another model.
    if (sentence != modelReadingSentence_ || clip.samples.size() != modelReadingSamples_) {
        modelReadingSentence_ = sentence;
        modelReadingSamples_ = clip.samples.size();
        const QString text = material_->sentence(sentence).text;
        modelReading_ = QtConcurrent::run([text, clip] {
            try {
                return practice::ReadModel(text, 0, text.size(), clip);
            } catch (const UserError&) {
                // The hints themselves say what is missing.
                return practice::ModelReading{};
            }
        });
    }
    // The caller may get a future that has not finished, and it waits on it only off the GUI
    // thread.
    return modelReading_;
}

// Runs on the GUI thread when the hints future ends.
void PracticeWindow::hintsReady() {
    // Hints for a sentence or take no longer shown are dropped.
    if (hintsSentence_ != session_.sentence() || hintsWatcher_.isCanceled())
        return;
    hints_ = hintsWatcher_.result();
    hintsView->showHints(material_->sentence(hintsSentence_).text, hints_);
}

// Plays the model's and the take's renderings of one hinted word, in that order; an index outside
// the hints is ignored.
void PracticeWindow::playWord(int index) {
    if (index < 0 || index >= hints_.words.size())
        return;
    session_.stop();
    // A little room either side, so that no word starts or ends clipped.
    constexpr double kMarginMs = 40;
    const recognition::WordHint& said = hints_.words[index];
    QList<practice::AudioClip> clips;
    // The model's word is included only when modelWords reaches this index; otherwise the take's
    // word plays alone.
    if (index < hints_.modelWords.size()) {
        const TimedSpan& w = hints_.modelWords[index];
        // Each slice is widened by 40 ms on both sides, so a word timed at 1200–1500 ms is cut
        // from 1160 to 1540 ms.
        clips.append(hintsModel_.slice(double(w.beginMs) - kMarginMs, double(w.endMs) + kMarginMs));
    }
    clips.append(hintsTake_.slice(double(said.beginMs) - kMarginMs, double(said.endMs) + kMarginMs));
    try {
        player_.play(clips);
    } catch (const UserError& error) {
        say(QStringLiteral("无法播放：") + error.text());
    }
}

// Rebuilds the list from every stored take: the file name is kept under UserRole and the sentence
// under UserRole + 1 for the play and delete actions.
void PracticeWindow::refreshTakes() {
    lstTakes->clear();
    for (const practice::Take& take : store_.all()) {
        auto* item =
            new QListWidgetItem(QStringLiteral("第 %1 句  %2")
                                    .arg(take.sentence + 1)
                                    .arg(take.recorded.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                                lstTakes);
        item->setData(Qt::UserRole, take.fileName);
        item->setData(Qt::UserRole + 1, take.sentence);
    }
    btnPlayTake->setEnabled(lstTakes->count() > 0);
    btnDeleteTake->setEnabled(lstTakes->count() > 0);
    btnExport->setEnabled(lstTakes->count() > 0);
    // The first row is made current, so Play and Delete act at once without a click.
    if (lstTakes->count() > 0)
        lstTakes->setCurrentRow(0);
}

void PracticeWindow::playSelectedTake() {
    const QListWidgetItem* item = lstTakes->currentItem();
    if (!item)
        return;
    session_.stop();
    try {
        play(audio::ReadAudioFile(item->data(Qt::UserRole).toString()));
    } catch (const UserError& error) {
        say(error.text());
    }
}

// Rebuilds a Take from the item's stored file and sentence, with its recorded time left empty, and
// asks the store to remove it.
void PracticeWindow::deleteSelectedTake() {
    const QListWidgetItem* item = lstTakes->currentItem();
    if (!item)
        return;
    session_.stop();
    const practice::Take take{item->data(Qt::UserRole + 1).toInt(), item->data(Qt::UserRole).toString(), {}};
    if (!store_.remove(take))
        say(QStringLiteral("无法删除录音文件 %1。").arg(take.fileName));
    refreshTakes();
    // Forced, so the measures and waveform reflect whatever take is now first for the sentence.
    shownSentence_ = -1;
    showSentence();
}

// Exports every stored take beside its model into one wave file chosen by the user; takes that
// cannot be read are skipped and named in the status line.
void PracticeWindow::exportTakes() {
    const QList<practice::Take> takes = store_.all();
    if (takes.isEmpty())
        return;
    session_.stop();
    FileDialogRequest request;
    request.title = QStringLiteral("导出原句和录音");
    request.filter = QStringLiteral("Wave files(*.wav)|*.wav");
    request.defaultSuffix = QStringLiteral("wav");
    request.overwritePrompt = true;
    request.mustExist = false;
    const std::optional<QString> file = dialogs::provider().saveFile(this, request);
    if (!file)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QList<practice::SkippedTake> skipped = practice::ExportTakes(
            takes,
            [this](int sentence) { return sentence < material_->count() ? model(sentence) : std::nullopt; },
            *file);
        QString done = QStringLiteral("已导出到 %1").arg(*file);
        if (!skipped.isEmpty()) {
            QStringList names;
            for (const practice::SkippedTake& s : skipped)
                names << QFileInfo(s.take.fileName).fileName();
            // The count and every skipped file name are listed, but only the first skipped take's
            // reason is shown.
            done += QStringLiteral("。%1 个录音无法读取，没有导出：%2（%3）")
                        .arg(skipped.size())
                        .arg(names.join(QStringLiteral("、")), skipped.first().reason);
        }
        say(done);
    } catch (const UserError& error) {
        say(QStringLiteral("导出失败：") + error.text());
    }
    QApplication::restoreOverrideCursor();
}
