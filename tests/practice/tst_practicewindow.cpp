// The practice window with real audio: the null sink plays, the sine source (440 Hz) records.
#include "practice/PracticeWindow.h"
#include "support/SoundServer.h"
#include "support/TestSupport.h"

#include "core/audio/AudioFileReader.h"
#include "core/practice/ReadAloud.h"
#include "core/practice/SpeechRendering.h"
#include "core/practice/YinPitch.h"
#include "support/SoundFiles.h"

#include "practice/WaveformView.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace practice;

namespace {

// Held at namespace scope, so it lives for the whole run of every test function.
const KeepSoundServer keep;
// Upper bound for each wait on the session returning to Idle, on playback ending and on the
// alignment finishing.
constexpr int kTimeout = 30000;

// Three sentences with matching translations and no recording file; several tests rely on index 2
// being the last one.
const PracticeDocument kDocument{QStringLiteral("Good morning. Nice to meet you! How are you today?"),
                                 QStringLiteral("早上好。很高兴见到你！你今天好吗？"), QString(), 0};

// Presses a control the way a screen reader does: its press action (the toggle action for a
// toggle button), which clicks it a moment later.
void Press(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible && accessible->actionInterface());
    const QStringList actions = accessible->actionInterface()->actionNames();
    // Uses the press action when the control offers one, and the toggle action otherwise.
    const QString action = actions.contains(QAccessibleActionInterface::pressAction())
                               ? QAccessibleActionInterface::pressAction()
                               : QAccessibleActionInterface::toggleAction();
    // On failure, prints the actions the control does offer.
    QVERIFY2(actions.contains(action), qPrintable(actions.join(u',')));
    accessible->actionInterface()->doAction(action);
    // The action clicks the control only a moment later, so the helper waits 250 ms before the
    // caller checks what the click did.
    QTest::qWait(250);
}

void WaitIdle(PracticeWindow& window) {
    QTRY_VERIFY_WITH_TIMEOUT(window.session().step() == PracticeSession::Step::Idle, kTimeout);
}

AudioClip Tone(double hz, double ms) {
    // 16 samples per millisecond at 16000 Hz; for example, 400 ms gives 6400 samples of a sine
    // with amplitude 0.3.
    AudioClip clip{std::vector<float>(size_t(ms * 16)), 16000};
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = float(0.3 * std::sin(2 * 3.14159265358979 * hz * double(i) / 16000));
    return clip;
}

} // namespace

class TestPracticeWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dialogs_ = ScriptedDialogs::install(); }
    void everyControlIsNamedAndPressable();
    void sentencesComeWithTheirTranslations();
    void recordingKeepsATakeAndComparesIt();
    void automaticPractisesEachSentence();
    void takesArePlayedDeletedAndExported();
    void recordingIsAlignedWhileTheWindowWorks();
    void recordingOfAnyFormatIsTheModel();

private:
    TestEnvironment env_; // takes go to its data folder
    std::shared_ptr<ScriptedDialogs> dialogs_;
};

// Every button, spin box, list and the waveform must have an accessible name. The seven main
// buttons must have keyboard shortcuts and appear in the order the captions give.
void TestPracticeWindow::everyControlIsNamedAndPressable() {
    PracticeWindow window(kDocument);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("跟读练习"));
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Only these control kinds are checked; labels and other widgets may stay unnamed.
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
            qobject_cast<QListWidget*>(control) || control == static_cast<QWidget*>(window.waveform))
            QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                     control->metaObject()->className());
    }
    QStringList captions;
    for (QAbstractButton* b : {window.btnModel, window.btnRecord, window.btnTake, window.btnCompare,
                               window.btnPrevious, window.btnNext, window.btnAuto}) {
        captions << b->text();
        QVERIFY(!b->shortcut().isEmpty());
    }
    QCOMPARE(captions.join(u' '), QStringLiteral("听原句 录音 听录音 对比 上一句 下一句 自动"));
    Press(window.btnNext);
    QCOMPARE(window.session().sentence(), 1);
    // A key shortcut also clicks a moment later, so the sentence index is polled rather than
    // compared at once.
    QTest::keyClick(&window, Qt::Key_Right, Qt::AltModifier); // a button's key clicks it a moment later
    QTRY_COMPARE(window.session().sentence(), 2);
    // Sentence 2 is the last of the three, so Next is disabled there.
    QVERIFY(!window.btnNext->isEnabled());
    Press(window.btnPrevious);
    QCOMPARE(window.session().sentence(), 1);
    // The model plays through the null sink and ends by itself.
    Press(window.btnModel);
    // The step is Model as soon as the model starts, and WaitIdle then proves the playback ends by
    // itself through the null sink.
    QCOMPARE(window.session().step(), PracticeSession::Step::Model);
    WaitIdle(window);
}

void TestPracticeWindow::sentencesComeWithTheirTranslations() {
    PracticeWindow window(kDocument);
    QCOMPARE(window.lblSentence->text(), QStringLiteral("Good morning."));
    QCOMPARE(window.lblTranslation->text(), QStringLiteral("早上好。"));
    QCOMPARE(window.lblPosition->text(), QStringLiteral("第 1 句，共 3 句"));
    window.session().goTo(2);
    QCOMPARE(window.lblSentence->text(), QStringLiteral("How are you today?"));
    QCOMPARE(window.lblTranslation->text(), QStringLiteral("你今天好吗？"));

    // A document with no English text disables Model and Automatic and says why in the status
    // line.
    PracticeWindow empty(PracticeDocument{QString(), QString(), QString(), 0});
    QVERIFY(!empty.btnModel->isEnabled() && !empty.btnAuto->isEnabled());
    QCOMPARE(empty.lblStatus->text(), QStringLiteral("左栏没有可以练习的英文句子。"));
}

void TestPracticeWindow::recordingKeepsATakeAndComparesIt() {
    PracticeWindow window(kDocument);
    // Removing every take kept by earlier runs leaves sentence 0 with exactly the one recorded
    // here.
    for (const Take& take : window.takes().all())
        window.takes().remove(take);
    Press(window.btnRecord);
    QCOMPARE(window.session().step(), PracticeSession::Step::Recording);
    // 1.5 s of recording; the duration check below allows 1 s to 3 s around it.
    QTest::qWait(1500);
    Press(window.btnRecord); // a second press ends the take
    WaitIdle(window);
    const QList<Take> takes = window.takes().of(0);
    QCOMPARE(takes.size(), 1);
    QCOMPARE(window.lstTakes->count(), 1);
    const AudioClip take = audio::ReadAudioFile(takes[0].fileName);
    QVERIFY2(take.durationMs() > 1000 && take.durationMs() < 3000,
             qPrintable(QString::number(take.durationMs())));
    // It is the sine source we heard.
    std::vector<float> pitch = YinPitch(Resampled(take, kAnalysisRate).samples);
    // nth_element puts the median of the pitch track in the middle slot, so a few stray frames
    // cannot move it away from the 440 Hz source.
    std::nth_element(pitch.begin(), pitch.begin() + std::ptrdiff_t(pitch.size() / 2), pitch.end());
    QVERIFY2(std::abs(pitch[pitch.size() / 2] - 440) < 5,
             qPrintable(QString::number(pitch[pitch.size() / 2])));
    QVERIFY2(window.lblMeasures->text().startsWith(QStringLiteral("时长：")),
             qPrintable(window.lblMeasures->text()));
    QVERIFY(window.lblMeasures->text().contains(QStringLiteral("语调：")));

    Press(window.btnTake);
    QCOMPARE(window.session().step(), PracticeSession::Step::Take);
    WaitIdle(window);
    Press(window.btnCompare);
    // The comparison plays the model first (CompareModel) and then the take (CompareTake) before
    // returning to Idle.
    QCOMPARE(window.session().step(), PracticeSession::Step::CompareModel);
    QTRY_VERIFY_WITH_TIMEOUT(window.session().step() == PracticeSession::Step::CompareTake, kTimeout);
    WaitIdle(window);

    // A sentence without a take says so.
    window.session().goTo(1);
    // Sentence 1 has no take, so the press leaves the session Idle and only changes the status
    // text.
    Press(window.btnTake);
    QCOMPARE(window.session().step(), PracticeSession::Step::Idle);
    QCOMPARE(window.lblStatus->text(), QStringLiteral("这一句还没有录音。"));
}

void TestPracticeWindow::automaticPractisesEachSentence() {
    PracticeWindow window(PracticeDocument{QStringLiteral("Hello. Thank you."),
                                           QStringLiteral("你好。谢谢你。"), QString(), 0});
    for (const Take& take : window.takes().all())
        window.takes().remove(take);
    // Half speed slows the model.
    window.spnSpeed->setValue(0.5);
    Press(window.btnAuto);
    QVERIFY(window.btnAuto->isChecked());
    // The sine never falls silent, so each take runs to its limit; the run then ends by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!window.session().automatic(), 60000);
    QVERIFY2(!window.btnAuto->isChecked(), qPrintable(window.lblStatus->text()));
    // The run stops on sentence 1, the last of the two, after saving one take for each sentence.
    QCOMPARE(window.session().sentence(), 1);
    QCOMPARE(window.takes().of(0).size(), 1);
    QCOMPARE(window.takes().of(1).size(), 1);
}

void TestPracticeWindow::takesArePlayedDeletedAndExported() {
    PracticeWindow window(kDocument);
    for (const Take& take : window.takes().all())
        window.takes().remove(take);
    // Two 400 ms tones, for sentences 0 and 2, with distinct pitches.
    window.takes().save(0, Tone(300, 400));
    window.takes().save(2, Tone(500, 400));
    // Reopened, the window lists what is kept.
    PracticeWindow again(kDocument);
    QCOMPARE(again.lstTakes->count(), 2);
    // The list is ordered by sentence, and the caption numbers sentences from 1, so index 2 reads
    // "第 3 句".
    QVERIFY(again.lstTakes->item(1)->text().startsWith(QStringLiteral("第 3 句")));

    Press(again.btnPlayTake);
    QTRY_VERIFY_WITH_TIMEOUT(!again.player().isPlaying(), kTimeout);

    const QString exported = env_.path(QStringLiteral("export.wav"));
    dialogs_->answerFile(exported);
    Press(again.btnExport);
    const AudioClip all = audio::ReadAudioFile(exported);
    QFile::remove(exported);
    // Each take follows its model, 0.6 s of silence after each.
    QVERIFY2(all.durationMs() > 2 * 400 + 4 * 600, qPrintable(QString::number(all.durationMs())));
    QVERIFY(again.lblStatus->text().startsWith(QStringLiteral("已导出到 ")));

    again.lstTakes->setCurrentRow(0);
    Press(again.btnDeleteTake);
    QCOMPARE(again.lstTakes->count(), 1);
    QCOMPARE(again.takes().all().size(), 1);
    QCOMPARE(again.takes().all().first().sentence, 2);

    // A take that cannot be read is left out; the others are exported.
    QFile damaged(QDir(again.takes().folder()).filePath(QStringLiteral("s0001-20261212-100000-000.wav")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a wave");
    damaged.close();
    dialogs_->answerFile(exported);
    Press(again.btnExport);
    // The export still succeeds, and the status line counts the one file it could not read.
    QVERIFY(QFile::exists(exported));
    QVERIFY2(again.lblStatus->text().contains(QStringLiteral("1 个录音无法读取")),
             qPrintable(again.lblStatus->text()));
    QFile::remove(exported);
    QFile::remove(damaged.fileName());
}

void TestPracticeWindow::recordingIsAlignedWhileTheWindowWorks() {
    const QString wave = env_.path(QStringLiteral("reading.wav"));
    // A synthesized reading of the whole document, written as the recording to align.
    WriteWaveFile(RenderSpeech(kDocument.left, 0, 150), wave);
    PracticeDocument document = kDocument;
    document.recordingFile = wave;
    PracticeWindow window(document);
    window.show();
    // The window is up before the alignment ends, shows that it works, and answers meanwhile.
    QVERIFY(window.barAlignment->isVisible());
    QCOMPARE(window.barAlignment->accessibleName(), QStringLiteral("正在对齐录音"));
    QVERIFY2(window.lblStatus->text().startsWith(QStringLiteral("正在对齐录音")),
             qPrintable(window.lblStatus->text()));
    // Navigation works while the alignment runs.
    Press(window.btnNext);
    QCOMPARE(window.session().sentence(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!window.barAlignment->isVisible(), kTimeout);
    // Once the bar hides, the status line says the document's recording now serves as the model.
    QCOMPARE(window.lblStatus->text(), QStringLiteral("录音已对齐，原句改用文章的录音。"));

    // A recording that cannot be read leaves the voice as the model, and says why.
    const QString bad = env_.path(QStringLiteral("bad.wav"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a wave at all");
    file.close();
    document.recordingFile = bad;
    PracticeWindow other(document);
    // isVisibleTo() is used because this window is never shown, so isVisible() would be false
    // whether the bar had been hidden or not.
    QTRY_VERIFY_WITH_TIMEOUT(!other.barAlignment->isVisibleTo(&other), kTimeout);
    QVERIFY2(other.lblStatus->text().endsWith(QStringLiteral("原句改用合成语音。")),
             qPrintable(other.lblStatus->text()));
}

// An MP3 of the document is cut into its sentences; a file nothing reads is named, and the voice
// speaks instead.
void TestPracticeWindow::recordingOfAnyFormatIsTheModel() {
    const QString wave = env_.path(QStringLiteral("reading.wav"));
    WriteWaveFile(testsignal::ReadAloud(kDocument.left, QStringLiteral("en-us"), 140, {500, 700, 600}).audio,
                  wave);
    const QString mp3 = env_.path(QStringLiteral("课文.mp3"));
    // Sox converts the wave file to MP3 under a non-ASCII name, and the window must align that MP3
    // the same way.
    QVERIFY(soundfiles::Sox(wave, {}, mp3));
    PracticeWindow window(PracticeDocument{kDocument.left, kDocument.right, mp3, 0});
    QTRY_COMPARE_WITH_TIMEOUT(window.lblStatus->text(), QStringLiteral("录音已对齐，原句改用文章的录音。"),
                              kTimeout);

    const QString junk = env_.path(QStringLiteral("junk.mp3"));
    QFile file(junk);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("no sound here") > 0);
    file.close();
    PracticeWindow fallback(PracticeDocument{kDocument.left, kDocument.right, junk, 0});
    QTRY_COMPARE_WITH_TIMEOUT(fallback.lblStatus->text(),
                              QStringLiteral("无法读取音频文件：%1 原句改用合成语音。").arg(junk), kTimeout);
}

QTEST_MAIN(TestPracticeWindow)
#include "tst_practicewindow.moc"
