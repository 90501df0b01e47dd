// What only the media framework decodes (AAC in M4A), made at test time by GStreamer.
#include "support/SoundFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include "core/audio/AudioFileReader.h"
#include "platform/audio/MediaDecoder.h"

#include <QtTest>

using namespace soundfiles;

// Encodes a test tone to AAC in M4A with GStreamer, then checks that only the installed media
// decoder reads it, on a worker thread as well, and that an unreadable file is reported by path.
class TestMediaDecoder : public QObject {
    Q_OBJECT
    TestEnvironment env_;
    // Made once in initTestCase and shared by all three tests.
    QString m4a_;

private slots:
    void initTestCase() {
        const QString wave = env_.path(QStringLiteral("tone.wav"));
        QVERIFY(Tone(wave, 44100, 2));
        // The non-ASCII file name checks that paths pass to the decoder intact.
        m4a_ = env_.path(QStringLiteral("课文.m4a"));
        QVERIFY2(Gst(wave, QStringLiteral("avenc_aac ! mp4mux"), m4a_), "GStreamer could not encode AAC");
    }

    void m4aNeedsTheMediaFramework() {
        // With no fallback decoder the M4A cannot be read, and the message is expected to name the
        // path.
        audio::SetFallbackDecoder({});
        QCOMPARE(messageOf([&] { audio::ReadAudioFile(m4a_); }),
                 QStringLiteral("无法读取音频文件：%1").arg(m4a_));
        audio::InstallMediaDecoder();
        for (const practice::AudioClip& clip :
             {audio::ReadAudioFile(m4a_), audio::ReadAudioBytes(readAll(m4a_), m4a_)}) {
            QCOMPARE(clip.sampleRate, 44100);
            // AAC adds its priming samples at the start.
            QVERIFY2(std::abs(clip.durationMs() - 1000) < 60, qPrintable(QString::number(clip.durationMs())));
            const std::vector<float> middle = Middle(clip.samples);
            QVERIFY(std::abs(ToneFrequency(middle, 44100) - 440) < 4);
            // A sine with a peak of 0.5 has an RMS of 0.5/√2, about 0.3536.
            QVERIFY2(std::abs(Rms(middle) - 0.3536) < 0.02, qPrintable(QString::number(Rms(middle))));
        }
    }

    // Long work decodes off the GUI thread.
    void decodesOnAWorkerThread() {
        audio::InstallMediaDecoder();
        practice::AudioClip clip;
        // clip is captured by reference and is read only after wait() returns true, within 60 s.
        std::unique_ptr<QThread> worker(QThread::create([&] { clip = audio::ReadAudioFile(m4a_); }));
        worker->start();
        QVERIFY(worker->wait(60000));
        QCOMPARE(clip.sampleRate, 44100);
        QVERIFY(std::abs(clip.durationMs() - 1000) < 60);
    }

    void whatNeitherReadsIsNamed() {
        audio::InstallMediaDecoder();
        const QString junk = env_.path(QStringLiteral("junk.m4a"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' give neither decoder a readable format.
        file.write(QByteArray(4096, 'x'));
        file.close();
        QCOMPARE(messageOf([&] { audio::ReadAudioFile(junk); }),
                 QStringLiteral("无法读取音频文件：%1").arg(junk));
    }
};

QTEST_GUILESS_MAIN(TestMediaDecoder)
#include "tst_mediadecoder.moc"
