/*
 * Checks how SpeechController connects a text editor, a voice combo box, three pause controls and
 * two read actions to a SpeechEngine, using FakeEngine, which logs every engine call as text so
 * tests can compare their order. init rebuilds the window, widgets, engine and controller for each
 * slot, so logs and toggles start fresh. Speak flags appear in the log as numbers: reads log 3,
 * stop and the purge before an export log 2, and the export's own speech logs 1. Exports write
 * through a WaveFileStream, and whileWaiting lets a slot issue controller commands from inside an
 * export's wait.
 */
#include "core/speech/SpeechEngine.h"
#include "core/speech/SpeechExport.h"
#include "core/speech/WaveFileStream.h"
#include "platform/ErrorGuard.h"
#include "speech/SpeechController.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <utility>

// Records every call, in order.
class FakeEngine final : public SpeechEngine {
public:
    // Two voices by default; a slot clears the list to check the empty case.
    QStringList names{QStringLiteral("English (America)"), QStringLiteral("German")};
    QStringList calls;
    // The defaults are the values release() restores.
    int rate_ = 0, volume_ = 100, voice_ = -1;
    WaveFileStream* output = nullptr;
    std::function<void()> whileWaiting; // runs once inside the next wait that is not yet done

    QStringList voices() override { return names; }
    void setVoice(int index) override {
        voice_ = index;
        calls << QStringLiteral("voice %1").arg(index);
    }
    int voice() override { return voice_; }
    void speak(const QString& text, int flags) override {
        calls << QStringLiteral("speak %1 [%2]").arg(flags).arg(text);
        // Samples are written only for non-empty text during an export, which is why an empty
        // export yields a bare header.
        if (output && !text.isEmpty()) {
            const std::int16_t samples[100] = {};
            // One hundred zero-valued 16-bit samples, given to the stream with a rate of 16000.
            output->write(samples, 100, 16000);
        }
    }
    void pause() override { calls << QStringLiteral("pause"); }
    void resume() override { calls << QStringLiteral("resume"); }
    int rate() override { return rate_; }
    void setRate(int r) override { rate_ = r; }
    int volume() override { return volume_; }
    void setVolume(int v) override { volume_ = v; }
    void setOutput(WaveFileStream* stream) override {
        output = stream;
        calls << (stream ? QStringLiteral("to file") : QStringLiteral("to speakers"));
    }
    // With no callback it is done at once; otherwise the callback is cleared before it runs, so
    // commands it issues cannot trigger it again, and false makes the caller wait once more.
    bool waitUntilDone(int) override {
        if (!whileWaiting)
            return true;
        std::exchange(whileWaiting, {})();
        return false;
    }
    double progress() override { return 1.0; }
    void release() override {
        calls << QStringLiteral("release");
        // Resets rate, volume and voice, so a slot that sees its settings after an export knows
        // the controller put them back.
        rate_ = 0, volume_ = 100, voice_ = -1;
    }
};

class SpeechControllerTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::unique_ptr<QWidget> window;
    QPlainTextEdit* left = nullptr;
    QComboBox* box = nullptr;
    QAction *menuPause = nullptr, *contextPause = nullptr, *readSelection = nullptr, *readContext = nullptr;
    QToolButton* toolPause = nullptr;
    std::unique_ptr<FakeEngine> engine;
    std::unique_ptr<SpeechController> controller;

    QList<bool> toggles() const {
        // Read in the order menu item, tool button, context item.
        return {menuPause->isChecked(), toolPause->isChecked(), contextPause->isChecked()};
    }
    void select(int from, int to) {
        QTextCursor cursor = left->textCursor();
        // The anchor goes to from and the cursor to to, selecting the span between them.
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        left->setTextCursor(cursor);
    }

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        left = new QPlainTextEdit(window.get());
        box = new QComboBox(window.get());
        toolPause = new QToolButton(window.get());
        toolPause->setCheckable(true);
        menuPause = new QAction(window.get());
        contextPause = new QAction(window.get());
        menuPause->setCheckable(true);
        contextPause->setCheckable(true);
        readSelection = new QAction(window.get());
        // readContext starts with the short label, which the popup test expects back when nothing
        // is selected.
        readContext = new QAction(QStringLiteral("朗读"), window.get());
        engine = std::make_unique<FakeEngine>();
        controller =
            std::make_unique<SpeechController>(SpeechView{*window, *left, *box, *menuPause, *toolPause,
                                                          *contextPause, *readSelection, *readContext},
                                               *engine);
    }

    void voicesFilledAndFirstApplied() {
        // Filling the box selects index 0 and applies it to the engine.
        controller->InitVoices();
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(engine->calls, QStringList{QStringLiteral("voice 0")});
        box->setCurrentIndex(1);
        // After the box changes, the change handler must pass the new index to the engine.
        controller->suitempcmbEnginesChange();
        QCOMPARE(engine->voice_, 1);

        engine->names.clear();
        engine->calls.clear();
        controller->InitVoices();
        QCOMPARE(box->count(), 0);
        // With no voices the box stays empty and no voice is set.
        QVERIFY(engine->calls.isEmpty()); // nothing to apply
    }

    void readSpeaksWholeTextWithCrLfAndPurges() {
        left->setPlainText(QStringLiteral("  One.\nTwo. \n"));
        controller->N20Click();
        controller->N20Click();
        // The whole text is spoken with each newline turned into CRLF and outer blanks kept, with
        // flag 3 on every read.
        const QString spoken = QStringLiteral("speak 3 [  One.\r\nTwo. \r\n]");
        QCOMPARE(engine->calls, (QStringList{spoken, spoken}));
    }

    void readSelectionTrimsBlanksAndControls() {
        left->setPlainText(QStringLiteral("\t Hello\nworld \n next"));
        // Selects the 16 characters before "next": the leading tab and space, "Hello", a line
        // break, "world ", another line break and a space.
        select(0, 16);
        controller->N11Click();
        select(0, 0);
        controller->N11Click();
        QCOMPARE(engine->calls,
                 (QStringList{QStringLiteral("speak 3 [Hello\r\nworld]"), QStringLiteral("speak 3 []")}));
    }

    void pauseTogglesStayEqual() {
        menuPause->setChecked(true);
        // Each control's handler copies that control's state to the other two and then pauses or
        // resumes the engine.
        controller->N27Click();
        QCOMPARE(toggles(), (QList<bool>{true, true, true}));
        toolPause->setChecked(false);
        controller->ToolButton5Click();
        QCOMPARE(toggles(), (QList<bool>{false, false, false}));
        contextPause->setChecked(true);
        controller->N7Click();
        QCOMPARE(toggles(), (QList<bool>{true, true, true}));
        QCOMPARE(engine->calls,
                 (QStringList{QStringLiteral("pause"), QStringLiteral("resume"), QStringLiteral("pause")}));
    }

    void stopWhilePausedResumesThenPurges() {
        toolPause->setChecked(true);
        controller->ToolButton5Click();
        engine->calls.clear();
        controller->N28Click();
        QCOMPARE(toggles(), (QList<bool>{false, false, false}));
        // Stopping while paused resumes first and then purges with empty text, clearing all three
        // toggles.
        QCOMPARE(engine->calls, (QStringList{QStringLiteral("resume"), QStringLiteral("speak 2 []")}));
        engine->calls.clear();
        controller->N28Click();
        // Stopping when not paused only purges.
        QCOMPARE(engine->calls, QStringList{QStringLiteral("speak 2 []")});
    }

    void rateAndVolumeSteps_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("expected");
        // The rate steps by 1 between -10 and 10, and the volume steps by 1 between 0 and 100.
        QTest::newRow("faster") << 0 << "rate+" << 1;
        QTest::newRow("faster at 10") << 10 << "rate+" << 10;
        QTest::newRow("slower") << 0 << "rate-" << -1;
        QTest::newRow("slower at -10") << -10 << "rate-" << -10;
        QTest::newRow("louder") << 50 << "volume+" << 51;
        QTest::newRow("louder at 100") << 100 << "volume+" << 100;
        QTest::newRow("softer") << 50 << "volume-" << 49;
        QTest::newRow("softer at 0") << 0 << "volume-" << 0;
    }
    void rateAndVolumeSteps() {
        QFETCH(int, start);
        QFETCH(QString, command);
        QFETCH(int, expected);
        const bool isRate = command.startsWith(QLatin1String("rate"));
        (isRate ? engine->rate_ : engine->volume_) = start;
        if (command == QLatin1String("rate+"))
            controller->N81Click();
        else if (command == QLatin1String("rate-"))
            controller->N82Click();
        else if (command == QLatin1String("volume+"))
            controller->N83Click();
        else
            controller->N84Click();
        QCOMPARE(isRate ? engine->rate_ : engine->volume_, expected);
    }

    void popupShowsReadSelectionOnlyWithSelection() {
        left->setPlainText(QStringLiteral("word"));
        select(0, 1);
        controller->PopupMenu1Popup();
        QVERIFY(readSelection->isVisible());
        // With a selection, the read-selection action is shown and the context action gets the
        // long label; without one, the action is hidden and the short label returns.
        QCOMPARE(readContext->text(), QStringLiteral("朗读全部"));
        select(2, 2);
        controller->PopupMenu1Popup();
        QVERIFY(!readSelection->isVisible());
        QCOMPARE(readContext->text(), QStringLiteral("朗读"));
    }

    void exportWritesWaveReplacesFileAndKeepsSettings() {
        auto dialogs = ScriptedDialogs::install();
        const QString path = env.path(QStringLiteral("out.wav"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A 5000-byte file already sits at the chosen path.
        old.write(QByteArray(5000, 'x'));
        old.close();

        controller->InitVoices();
        engine->rate_ = 4;
        menuPause->setChecked(true);
        controller->N27Click();
        engine->calls.clear();
        left->setPlainText(QStringLiteral("Hello"));
        dialogs->answerFile(path);
        controller->N57Click();

        QCOMPARE(dialogs->fileRequests.at(0).filter, QStringLiteral("Wave files(*.wav)|*.wav"));
        // The export replaces the file without an overwrite prompt.
        QVERIFY(!dialogs->fileRequests.at(0).overwritePrompt);
        QCOMPARE(dialogs->messages, QStringList{kExportDone + path});
        // The export purges, switches to the file, speaks with flag 1, switches back, releases the
        // engine, then reapplies the voice and, because the toggles were on, the pause.
        QCOMPARE(engine->calls, (QStringList{QStringLiteral("speak 2 []"), QStringLiteral("to file"),
                                             QStringLiteral("speak 1 [Hello]"), QStringLiteral("to speakers"),
                                             QStringLiteral("release"), QStringLiteral("voice 0"),
                                             QStringLiteral("pause")}));
        // The rate set before the export survives release().
        QCOMPARE(engine->rate_, 4);
        QCOMPARE(toggles(), (QList<bool>{true, true, true}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        // Larger than a header but smaller than the old file, so the old contents were replaced
        // rather than appended to.
        QVERIFY(bytes.size() > 44 && bytes.size() < 5000);

        // Cancelling the dialog does nothing.
        engine->calls.clear();
        controller->N57Click();
        QVERIFY(engine->calls.isEmpty());
    }

    void readAndStopDuringExportLeaveItsSpeechAlone() {
        auto dialogs = ScriptedDialogs::install();
        const QString path = env.path(QStringLiteral("busy.wav"));
        left->setPlainText(QStringLiteral("Hello"));
        select(0, 5);
        menuPause->setChecked(true);
        controller->N27Click();
        engine->calls.clear();
        // Read all, read selection and stop are all issued while the export waits.
        engine->whileWaiting = [this] {
            controller->N20Click();
            controller->N11Click();
            controller->N28Click();
        };
        dialogs->answerFile(path);
        controller->N57Click();

        QVERIFY(!engine->whileWaiting);
        // None of those three commands reaches the engine; the log matches a plain export, with
        // the pause reapplied.
        QCOMPARE(engine->calls, (QStringList{QStringLiteral("speak 2 []"), QStringLiteral("to file"),
                                             QStringLiteral("speak 1 [Hello]"), QStringLiteral("to speakers"),
                                             QStringLiteral("release"), QStringLiteral("pause")}));
        QCOMPARE(toggles(), (QList<bool>{true, true, true}));
        QCOMPARE(dialogs->messages, QStringList{kExportDone + path});

        engine->calls.clear();
        controller->N20Click();
        // After the export, reading works again with flag 3.
        QCOMPARE(engine->calls, QStringList{QStringLiteral("speak 3 [Hello]")});
    }

    void emptyTextGivesWaveWithoutSamples() {
        const QString path = env.path(QStringLiteral("empty.wav"));
        QVERIFY(ExportSpeech(*engine, QString(), path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An empty text gives a bare 44-byte header declaring 32 kHz, 8-bit samples and a
        // zero-length data chunk.
        QCOMPARE(bytes.size(), 44);
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 24), 32000u);
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 34), quint16(8));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), 0u);
    }

    void exportToUnwritableFolderFailsWithoutMessage() {
        auto dialogs = ScriptedDialogs::install();
        dialogs->answerFile(env.path(QStringLiteral("missing/folder/out.wav")));
        // A path inside a folder that does not exist makes the export throw UserError, and no
        // message is shown.
        QVERIFY_THROWS_EXCEPTION(UserError, controller->N57Click());
        QVERIFY(dialogs->messages.isEmpty());
    }
};

QTEST_MAIN(SpeechControllerTest)
#include "tst_speechcontroller.moc"
