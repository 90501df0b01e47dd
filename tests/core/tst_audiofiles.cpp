// Sound files of every common kind, made by sox and GStreamer, read back by our decoder.
#include "support/SoundFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include "core/audio/AudioFileReader.h"

#include <QtTest>

using namespace soundfiles;

class TestAudioFiles : public QObject {
    Q_OBJECT
    TestEnvironment env_;

    // The tone at a rate and channel count, made once; empty if sox failed.
    QString source(int rate, int channels) {
        // The name holds the rate and channel count, so rows that share both convert from one tone
        // file.
        const QString file = env_.path(QStringLiteral("source-%1-%2.wav").arg(rate).arg(channels));
        return QFile::exists(file) || Tone(file, rate, channels) ? file : QString();
    }

private slots:
    void readsEveryCommonFormat_data();
    void readsEveryCommonFormat();
    void bytesReadAsTheFile();
    void unreadableFilesAreNamed();
};

void TestAudioFiles::readsEveryCommonFormat_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("tool"); // sox or gst
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<double>("toleranceMs"); // lossy codecs add a little at the start or end
    const auto sox = QStringLiteral("sox"), gst = QStringLiteral("gst");
    const auto wav = QStringLiteral("wav");
    QTest::newRow("wav 8-bit") << 22050 << 1 << sox << u"-b 8"_qs << wav << 0.0;
    QTest::newRow("wav 16-bit stereo") << 44100 << 2 << sox << u"-b 16"_qs << wav << 0.0;
    QTest::newRow("wav 24-bit") << 48000 << 2 << sox << u"-b 24"_qs << wav << 0.0;
    QTest::newRow("wav 32-bit integer") << 44100 << 1 << sox << u"-b 32 -e signed-integer"_qs << wav << 0.0;
    QTest::newRow("wav float") << 44100 << 2 << sox << u"-b 32 -e floating-point"_qs << wav << 0.0;
    QTest::newRow("wav double") << 16000 << 1 << sox << u"-b 64 -e floating-point"_qs << wav << 0.0;
    QTest::newRow("wav extensible, 6 channels") << 48000 << 6 << sox << u"-b 16"_qs << wav << 0.0;
    QTest::newRow("wav 96 kHz 24-bit") << 96000 << 2 << sox << u"-b 24"_qs << wav << 0.0;
    QTest::newRow("wav u-law") << 8000 << 1 << sox << u"-e u-law"_qs << wav << 0.0;
    QTest::newRow("wav a-law") << 8000 << 2 << sox << u"-e a-law"_qs << wav << 0.0;
    QTest::newRow("wav ima adpcm") << 11025 << 1 << sox << u"-e ima-adpcm"_qs << wav << 50.0;
    QTest::newRow("wav ms adpcm") << 22050 << 2 << sox << u"-e ms-adpcm"_qs << wav << 50.0;
    QTest::newRow("wav gsm 6.10") << 8000 << 1 << sox << u"-e gsm-full-rate"_qs << wav << 50.0;
    QTest::newRow("aiff") << 44100 << 2 << sox << u"-b 16"_qs << u"aiff"_qs << 0.0;
    QTest::newRow("flac 24-bit") << 96000 << 2 << sox << u"-b 24"_qs << u"flac"_qs << 0.0;
    QTest::newRow("ogg vorbis") << 44100 << 2 << sox << QString() << u"ogg"_qs << 10.0;
    QTest::newRow("mp3") << 44100 << 2 << sox << QString() << u"mp3"_qs << 60.0;
    QTest::newRow("mp3 mono 22 kHz") << 22050 << 1 << sox << QString() << u"mp3"_qs << 80.0;
    QTest::newRow("opus") << 48000 << 2 << gst << u"opusenc ! oggmux"_qs << u"opus"_qs << 30.0;
}

void TestAudioFiles::readsEveryCommonFormat() {
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QString, tool);
    QFETCH(QString, options);
    QFETCH(QString, extension);
    QFETCH(double, toleranceMs);
    const QString from = source(rate, channels);
    // A failed tone stops the row here instead of passing an empty path to the converter.
    QVERIFY(!from.isEmpty());
    const QString to =
        env_.path(QStringLiteral("%1.%2").arg(QString::fromLatin1(QTest::currentDataTag()), extension));
    // sox options are split on spaces into arguments, while gst takes its options as one pipeline
    // fragment. The output file is named after the row's data tag.
    QVERIFY2(tool == u"sox" ? Sox(from, options.split(QLatin1Char(' '), Qt::SkipEmptyParts), to)
                            : Gst(from, options, to),
             "the converter failed");

    const practice::AudioClip clip = audio::ReadAudioFile(to);
    // The reader keeps the file's own rate; no row expects resampling.
    QCOMPARE(clip.sampleRate, rate);
    // The check expects a one-second tone, within the row's tolerance plus half a ms for rounding.
    QVERIFY2(std::abs(clip.durationMs() - 1000) <= toleranceMs + 0.5,
             qPrintable(QString::number(clip.durationMs())));
    const std::vector<float> middle = Middle(clip.samples);
    // Pitch is measured on the middle part only and must land within 4 Hz of the 440 Hz tone.
    QVERIFY2(std::abs(ToneFrequency(middle, rate) - 440) < 4,
             qPrintable(QString::number(ToneFrequency(middle, rate))));
    // Every channel carries the tone, so the mix keeps its level: 0.5 / sqrt(2).
    QVERIFY2(std::abs(Rms(middle) - 0.3536) < 0.02, qPrintable(QString::number(Rms(middle))));
}

void TestAudioFiles::bytesReadAsTheFile() {
    const QString flac = env_.path(QStringLiteral("bytes.flac"));
    // With no options, sox chooses the output format from the .flac extension.
    QVERIFY(Sox(source(44100, 2), {}, flac));
    const practice::AudioClip fromFile = audio::ReadAudioFile(flac);
    // ReadAudioBytes also gets a file name; its samples must equal those of ReadAudioFile exactly,
    // not just closely.
    const practice::AudioClip fromBytes = audio::ReadAudioBytes(readAll(flac), flac);
    QCOMPARE(fromBytes.sampleRate, fromFile.sampleRate);
    QVERIFY(fromBytes.samples == fromFile.samples);
    // A name in Chinese reaches the file.
    const QString chinese = env_.path(QStringLiteral("课文录音.flac"));
    QVERIFY(QFile::copy(flac, chinese));
    QVERIFY(audio::ReadAudioFile(chinese).samples == fromFile.samples);
}

void TestAudioFiles::unreadableFilesAreNamed() {
    // The lambda returns the full path, which the expected message must quote word for word.
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile file(env_.path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    };
    QByteArray cut = readAll(source(16000, 1)).left(30); // the header breaks off
    const QStringList unreadable{
        write(QStringLiteral("notes.mp3"), "This is a text file, not sound.\n"),
        write(QStringLiteral("empty.wav"), {}),
        write(QStringLiteral("cut.wav"), cut),
    };
    for (const QString& file : unreadable) {
        const QString message = messageOf([&] { audio::ReadAudioFile(file); });
        // Every unreadable file gives the same read message ending in its full path, whatever its
        // extension or content.
        QCOMPARE(message, QStringLiteral("无法读取音频文件：%1").arg(file));
        QVERIFY(
            !messageOf([&] { audio::ReadAudioBytes(readAll(file), QStringLiteral("录音.mp3")); }).isEmpty());
    }
    const QString missing = env_.path(QStringLiteral("missing.wav"));
    // A missing file gets the open message instead of the read one. More text may follow the path,
    // hence startsWith.
    QVERIFY(messageOf([&] {
                audio::ReadAudioFile(missing);
            }).startsWith(QStringLiteral("无法打开音频文件：") + missing));
}

QTEST_GUILESS_MAIN(TestAudioFiles)
#include "tst_audiofiles.moc"
