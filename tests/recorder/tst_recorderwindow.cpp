/*
 * Tests the recorder form TForm1 and the Recorder behind it. It covers choosing a format;
 * recording in four wave formats and reading the file back to check its header, length and 440 Hz
 * pitch; playback with pause, resume and stop; short, empty and unplayable files; saving copies;
 * and recordings that outlive a hidden or destroyed form. Local helpers parse and write RIFF wave
 * files and estimate pitch from zero crossings. Tests that need sound skip when the media backend
 * lacks an input or an output. init() deletes Recorded.wav and clears the scripted dialog
 * messages, so each test starts with no recording.
 */
#include "platform/audio/MediaBackend.h"
#include "recorder/TForm1.h"
#include "support/SoundServer.h"
#include "support/TestFiles.h"
#include "support/TestSupport.h"

#include "core/audio/ConversionChain.h"
#include "platform/audio/FormatChooser.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtEndian>
#include <QtTest>

using audio::WaveFormat;

namespace {

// The whole file, its parsed format, and the bytes of its data chunk alone.
struct WaveFile {
    QByteArray bytes;
    WaveFormat format;
    QByteArray data;
};

WaveFile readWave(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    WaveFile wave{file.readAll(), {}, {}};
    QBuffer buffer(&wave.bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader parses the in-memory copy, and the data chunk is then sliced out of the same
    // bytes at the offset and size the reader reports.
    audio::RiffWaveReader reader(buffer);
    wave.format = reader.format();
    wave.data = wave.bytes.mid(reader.dataOffset(), reader.dataSize());
    return wave;
}

// Decodes to 16-bit mono and counts zero crossings after a settling time.
double dominantFrequency(const WaveFile& wave) {
    const int rate = static_cast<int>(wave.format.samplesPerSec);
    audio::ConversionChain chain(wave.format, WaveFormat::pcm(wave.format.samplesPerSec, 16, 1));
    const QByteArray pcm = chain.push(wave.data);
    const qsizetype count = pcm.size() / 2;
    // The first quarter second is skipped while the input settles; at 22050 Hz that is 5512
    // samples.
    const qsizetype skip = rate / 4;
    int crossings = 0;
    double energy = 0;
    std::int16_t previous = 0;
    for (qsizetype i = skip; i < count; ++i) {
        const auto s = qFromLittleEndian<std::int16_t>(pcm.constData() + 2 * i);
        // No crossing is counted at the first sample after the skip, because previous still holds
        // its initial 0 there.
        crossings += i > skip && (previous < 0) != (s < 0);
        energy += double(s) * s;
        previous = s;
    }
    // A mean square below 1e4 (an RMS under 100 on the 16-bit scale) counts as silence, and so
    // does a clip no longer than the skip; either returns 0.
    if (count <= skip || energy / (count - skip) < 1e4)
        return 0; // silence has no pitch
    // A sine crosses zero twice per period; for example, 1760 crossings in 2 s of counted sound
    // gives 1760 / 2 / 2 = 440 Hz.
    return crossings / 2.0 / (double(count - skip) / rate);
}

void writeWave(const QString& path, const WaveFormat& format, const QByteArray& data) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QByteArray fmt = format.toBytes();
    auto dword = [](std::uint32_t v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    // The RIFF size counts everything after its own field: "WAVE" (4), the fmt header (8) plus its
    // body, and the data header (8) plus the data. With a 16-byte fmt body and 2756 data bytes
    // that is 2792.
    file.write("RIFF" + dword(4 + 8 + fmt.size() + 8 + data.size()) + "WAVE" + "fmt " + dword(fmt.size()) +
               fmt + "data" + dword(data.size()) + data);
}

} // namespace

class RecorderWindowTest : public QObject {
    Q_OBJECT
    KeepSoundServer sound_;
    TestEnvironment env_;
    std::shared_ptr<ScriptedDialogs> dialogs_;

    // Both directions are needed: the tests record the source and then play the result back.
    bool haveSound() const { return audio::Media().hasInput() && audio::Media().hasOutput(); }

    // Record and Stop change the state at once, with no wait.
    void record(TForm1& form, int milliseconds) {
        form.btnRecord->click();
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Recording);
        QTest::qWait(milliseconds);
        form.btnStop->click();
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Idle);
    }

    void playToEnd(TForm1& form, int timeout) {
        form.btnPlay->click();
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(form.recorderState(), TForm1::RecorderState::Idle, timeout);
        // Playback ending by itself must leave the stopped text in panel 0.
        QCOMPARE(form.panelText(0), u"已停止"_qs);
    }

private slots:
    void initTestCase() { dialogs_ = ScriptedDialogs::install(); }
    // Runs before every test function.
    void init() {
        QFile::remove(env_.path(u"Recorded.wav"_qs));
        dialogs_->messages.clear();
    }

    void freshStart() {
        TForm1 form;
        QCOMPARE(form.windowTitle(), u"蓝岸英语阅读器 - 录音机"_qs);
        QCOMPARE(form.recordedFile(), env_.path(u"Recorded.wav"_qs));
        QVERIFY(form.btnRecord->isEnabled());
        QVERIFY(!form.btnStop->isEnabled());
        QVERIFY(!form.btnPlay->isEnabled());
        QVERIFY(form.btnFormat->isEnabled());
        QCOMPARE(form.panelText(0), u"已停止"_qs);
        // With nothing recorded, the button requests no file dialog.
        form.suiButton1->click();
        QVERIFY(dialogs_->fileRequests.isEmpty());
    }

    void formatChooser() {
        audio::FormatChooser chooser(WaveFormat::muLaw(22050, 2), u"选择录制格式"_qs);
        // The chooser starts on the format it is given, and picking GSM 6.10 yields 8 kHz GSM.
        QCOMPARE(chooser.format(), WaveFormat::muLaw(22050, 2));
        chooser.cbTag->setCurrentIndex(chooser.cbTag->findText(u"GSM 6.10"_qs));
        QCOMPARE(chooser.format(), WaveFormat::gsm610(8000));

        TForm1 form;
        // Cancelling the dialog keeps the form's default output format, 8-bit stereo PCM at 11025
        // Hz.
        dialogs_->answerWaveFormat(std::nullopt);
        form.btnFormat->click();
        QCOMPARE(dialogs_->waveFormatTitles, QStringList{u"选择录制格式"_qs});
        QCOMPARE(form.RecordConvert->formatOut(), WaveFormat::pcm(11025, 8, 2));
    }

    void recordAndPlayBack_data() {
        QTest::addColumn<WaveFormat>("format");
        QTest::newRow("pcm 11025 8 bit stereo") << WaveFormat::pcm(11025, 8, 2);
        QTest::newRow("pcm 22050 16 bit mono") << WaveFormat::pcm(22050, 16, 1);
        QTest::newRow("ima adpcm 11025 mono") << WaveFormat::imaAdpcm(11025, 1);
        QTest::newRow("gsm 6.10") << WaveFormat::gsm610(8000);
    }
    void recordAndPlayBack() {
        if (!haveSound())
            QSKIP("no sound server");
        QFETCH(WaveFormat, format);
        TForm1 form;
        dialogs_->answerWaveFormat(format);
        form.btnFormat->click();
        QCOMPARE(form.RecordConvert->formatOut(), format);

        QElapsedTimer recording;
        recording.start();
        form.btnRecord->click();
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Recording);
        QVERIFY(!form.btnRecord->isEnabled() && form.btnStop->isEnabled() && !form.btnPlay->isEnabled());
        QCOMPARE(form.lbSteps->item(0)->text(), u"录制转换步骤："_qs);
        // The underline has 23 '=' for the recording heading; the playback heading below uses 21.
        QCOMPARE(form.lbSteps->item(1)->text(), QString(23, u'='));
        QCOMPARE(form.lbSteps->item(form.lbSteps->count() - 1)->text(), format.description());
        // The status timer must reach three seconds within 4.5 s of pressing Record.
        QTRY_COMPARE_WITH_TIMEOUT(form.panelText(0), u"正在录制 00:00:03"_qs, 4500);
        QCOMPARE(form.panelText(1), format.description());
        QVERIFY(!form.deOscilloscope1->points().isEmpty());
        // Each oscilloscope trace holds 200 points.
        QCOMPARE(form.deOscilloscope1->points().first().size(), 200);
        form.btnStop->click();
        const double recorded = recording.elapsed() / 1000.0;
        QCOMPARE(form.panelText(0), u"已停止"_qs);
        QVERIFY(form.btnPlay->isEnabled());

        const WaveFile wave = readWave(form.recordedFile());
        // The RIFF size field must equal the file size minus 8, which proves the header was
        // finalized when recording stopped.
        QCOMPARE(qFromLittleEndian<std::uint32_t>(wave.bytes.constData() + 4),
                 std::uint32_t(wave.bytes.size() - 8));
        QCOMPARE(wave.format, format);
        // Offset 20 is where the fmt body starts: 12 bytes of RIFF header plus 8 of fmt chunk
        // header. The stored body must match the chosen format byte for byte.
        QCOMPARE(wave.bytes.mid(20, wave.format.toBytes().size()), format.toBytes());
        // The data must hold whole blocks, which matters for block-coded formats such as IMA ADPCM
        // and GSM.
        QCOMPARE(wave.data.size() % format.blockAlign, 0);
        const double seconds = double(wave.data.size()) / format.avgBytesPerSec;
        // As long as it was recording: a busy test machine may show the third second late, and a
        // test sound server may deliver ahead of real time.
        QVERIFY2(seconds > 2.5 && seconds < recorded + 1,
                 qPrintable(u"%1 s of sound in %2 s"_qs.arg(seconds).arg(recorded)));
        const double pitch = dominantFrequency(wave);
        // The recording must be of the 440 Hz test source, within 15 Hz.
        QVERIFY2(std::abs(pitch - 440) < 15, qPrintable(QString::number(pitch)));

        playToEnd(form, 10000);
        QCOMPARE(form.lbSteps->item(0)->text(), u"播放转换步骤："_qs);
        QCOMPARE(form.lbSteps->item(1)->text(), QString(21, u'='));
        QCOMPARE(form.lbSteps->item(2)->text(), format.description());
        // Playing to the end leaves the progress bar at its maximum.
        QCOMPARE(form.pbPlayback->value(), form.pbPlayback->maximum());
        QCOMPARE(form.panelText(1), format.description());
    }

    void pauseAndResume() {
        if (!haveSound())
            QSKIP("no sound server");
        TForm1 form;
        record(form, 2000);
        form.btnPlay->click();
        QTest::qWait(700);
        // A second click on Play pauses, and the state stays Playing.
        form.btnPlay->click(); // pause
        QVERIFY(form.deAudioOut->isPaused());
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Playing);
        QTest::qWait(300);
        // The position is read 300 ms after pausing and must not move during the next 1.5 s.
        const int position = form.pbPlayback->value();
        const QString status = form.panelText(0);
        QVERIFY(status.startsWith(u"正在播放 "_qs) && status.endsWith(u'%'));
        QTest::qWait(1500);
        QCOMPARE(form.pbPlayback->value(), position);
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Playing);
        form.btnPlay->click(); // resume
        QVERIFY(!form.deAudioOut->isPaused());
        // The third click resumes, and playback then ends by itself.
        QTRY_COMPARE_WITH_TIMEOUT(form.recorderState(), TForm1::RecorderState::Idle, 5000);
    }

    void stopDuringPlayback() {
        if (!haveSound())
            QSKIP("no sound server");
        TForm1 form;
        record(form, 1500);
        form.btnPlay->click();
        QTest::qWait(300);
        form.btnStop->click();
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Idle);
        QCOMPARE(form.panelText(0), u"已停止"_qs);
        QVERIFY(form.panelText(1).isEmpty());
        // Stopping resets the progress bar and clears panel 1.
        QCOMPARE(form.pbPlayback->value(), 0);
        // After a further 300 ms the state is still Idle, so no late playback event changed it.
        QTest::qWait(300);
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Idle);
    }

    // Sound too short to fill the output's hold-back, and a data chunk with nothing in it.
    void shortAndEmptyFiles_data() {
        QTest::addColumn<int>("bytes");
        // At 11025 Hz, 8-bit mono, 2756 bytes is 2756 / 11025, about 0.25 s.
        QTest::newRow("a quarter second") << 2756;
        QTest::newRow("empty data chunk") << 0;
    }
    void shortAndEmptyFiles() {
        if (!haveSound())
            QSKIP("no sound server");
        QFETCH(int, bytes);
        const WaveFormat format = WaveFormat::pcm(11025, 8, 1);
        // 0x80 is the midpoint of unsigned 8-bit PCM, so the data is silence.
        writeWave(env_.path(u"Recorded.wav"_qs), format, QByteArray(bytes, '\x80'));
        TForm1 form;
        if (bytes > 0) {
            playToEnd(form, 3000);
        } else {
            form.btnPlay->click(); // nothing to wait for
            QCOMPARE(form.recorderState(), TForm1::RecorderState::Idle);
            QCOMPARE(form.panelText(0), u"已停止"_qs);
        }
        // Panel 1 shows the file's format in both cases, and no message box appears.
        QCOMPARE(form.panelText(1), format.description());
        QVERIFY(dialogs_->messages.isEmpty());
    }

    void refusedFiles_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("message");
        QTest::newRow("left empty by a failed start") << true << u"Invalid file format."_qs;
        QTest::newRow("format we cannot play") << false << u"Conversion not possible."_qs;
    }
    void refusedFiles() {
        QFETCH(bool, empty);
        QFETCH(QString, message);
        const QString path = env_.path(u"Recorded.wav"_qs);
        // Opening for write leaves an empty Recorded.wav.
        if (empty)
            QFile(path).open(QIODevice::WriteOnly);
        else
            writeWave(path, WaveFormat::pcm(11025, 24, 1), QByteArray(30, '\0'));
        TForm1 form;
        form.btnPlay->click();
        QCOMPARE(dialogs_->messages, QStringList{message});
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Idle);
        // After the refusal the form stays Idle, with Record and Play both still enabled.
        QVERIFY(form.btnRecord->isEnabled() && form.btnPlay->isEnabled());
    }

    void saveCopies() {
        const QByteArray content = "RIFF recording";
        QFile recorded(env_.path(u"Recorded.wav"_qs));
        QVERIFY(recorded.open(QIODevice::WriteOnly));
        recorded.write(content);
        recorded.close();
        const QString target = env_.path(u"copy.wav"_qs);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older and longer file");
        old.close();

        TForm1 form;
        // The first request is cancelled and the second is answered with the target, so two
        // requests are logged.
        dialogs_->cancelNext();
        form.suiButton1->click();
        dialogs_->answerFile(target);
        form.suiButton1->click();
        QCOMPARE(dialogs_->fileRequests.size(), 2);
        const FileDialogRequest request = dialogs_->fileRequests.last();
        QCOMPARE(request.filter, u"wav音频文件(*.wav)|*.wav"_qs);
        QCOMPARE(request.defaultSuffix, u"wav"_qs);
        QVERIFY(request.overwritePrompt);
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The longer old file is replaced entirely, with nothing of its tail left.
        QCOMPARE(old.readAll(), content);
        QVERIFY(dialogs_->messages.isEmpty());
    }

    void copiesThatCannotBeMadeChangeNothing() {
        const QString target = env_.path(u"kept.wav"_qs);
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("an earlier copy");
        kept.close();
        Recorder recorder(env_.path(u"Recorded.wav"_qs));
        // With no recording yet, saving a copy fails and leaves the existing target as it was.
        QVERIFY(!recorder.saveCopy(target)); // nothing recorded yet
        QCOMPARE(readAll(target), QByteArray("an earlier copy"));

        QFile recorded(recorder.recordedFile());
        QVERIFY(recorded.open(QIODevice::WriteOnly));
        recorded.write("RIFF recording");
        recorded.close();
        // A target in a folder that does not exist also fails.
        QVERIFY(!recorder.saveCopy(env_.path(u"no such folder/copy.wav"_qs)));
        if (haveSound()) {
            // While recording, saving a copy fails, and stop() leaves the target unchanged.
            recorder.startRecording(); // the file is held open
            QVERIFY(!recorder.saveCopy(target));
            recorder.stop();
            QCOMPARE(readAll(target), QByteArray("an earlier copy"));
        }
        QVERIFY(recorder.saveCopy(target));
        QCOMPARE(readAll(target), readAll(recorder.recordedFile()));
    }

    void closingLeavesRecordingRunning() {
        if (!haveSound())
            QSKIP("no sound server");
        TForm1 form;
        form.show();
        form.btnRecord->click();
        // The second button hides the form while the recording keeps running.
        form.suiButton2->click();
        QVERIFY(!form.isVisible());
        QTest::qWait(1500);
        form.show();
        QCOMPARE(form.recorderState(), TForm1::RecorderState::Recording);
        // About 1.5 s hidden plus up to 1.5 s of polling lets the timer reach two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(form.panelText(0), u"正在录制 00:00:02"_qs, 1500);
        form.btnStop->click();
        // At the default 8-bit stereo 11025 Hz, 22050 bytes hold one second, so 33075 bytes is
        // more than 1.5 s.
        QVERIFY(readWave(form.recordedFile()).data.size() > 22050 * 3 / 2);
    }

    void recordingRunningAtProgramEndIsCompleted() {
        if (!haveSound())
            QSKIP("no sound server");
        {
            TForm1 form;
            form.btnRecord->click();
            QTest::qWait(1000);
        }
        const WaveFile wave = readWave(env_.path(u"Recorded.wav"_qs));
        QCOMPARE(qFromLittleEndian<std::uint32_t>(wave.bytes.constData() + 4),
                 std::uint32_t(wave.bytes.size() - 8));
        // The file is a 44-byte header (12 RIFF + 8 fmt header + 16 fmt body + 8 data header),
        // then the data, plus one pad byte when the data size is odd.
        QCOMPARE(qsizetype(wave.bytes.size()), 44 + wave.data.size() + wave.data.size() % 2);
        // More than 11025 bytes, which is half a second at 22050 bytes per second.
        QVERIFY(wave.data.size() > 22050 / 2);
    }
};

QTEST_MAIN(RecorderWindowTest)
#include "tst_recorderwindow.moc"
