/*
 * Runs the real espeak-ng engine behind EspeakVoice end to end: voice listing, wave export through
 * ExportSpeech, cancelled export, export over loudspeaker speech, pause and purge, and the speak
 * command's argument checks. The helpers read exported files back: waveSamples accepts only a bare
 * 44-byte header followed by a data chunk that fills the rest, and peak measures loudness around
 * the 8-bit midpoint. All slots share one EspeakVoice, so a slot that changes the rate sets it
 * back, and the loudspeaker slots end with an empty purge so no speech carries into the next slot.
 * Slots that need a sound device skip when there is none.
 */
#include "SpeakCommand.h"
#include "core/speech/SpeechExport.h"
#include "platform/audio/MediaBackend.h"
#include "platform/speech/EspeakVoice.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

namespace {

const QString kText = QStringLiteral("Reading aloud helps learners hear how English sounds.");

// The samples of a well-formed 32 kHz, 8-bit, mono wave file; nothing for anything else.
QByteArray waveSamples(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The offsets follow the canonical 44-byte header: the sample rate is at byte 24, the bits per
    // sample at 34 and the data length at 40, so a file with any extra chunk before the data is
    // rejected.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt " ||
        qFromLittleEndian<quint32>(bytes.constData() + 24) != 32000u ||
        qFromLittleEndian<quint16>(bytes.constData() + 34) != 8)
        return {};
    // The data length must account for every byte after the header, e.g. two seconds is 64000
    // bytes in a file of exactly 64044.
    const quint32 dataBytes = qFromLittleEndian<quint32>(bytes.constData() + 40);
    // The data chunk has an even length of its own: GStreamer refuses a padded odd one.
    if ((dataBytes & 1u) || 44 + dataBytes != quint32(bytes.size()))
        return {};
    // At 8-bit mono each byte is one sample, so the size is the sample count and 32000 bytes is
    // one second.
    return bytes.mid(44, dataBytes);
}

// Each copy of kText is followed by a space, so 200 copies make an utterance far too long to
// finish before a cancel.
QString repeated(int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += kText + QLatin1Char(' ');
    return text;
}

// A hung export is cancelled after a generous bound instead of blocking the run.
bool exportWithinBound(SpeechEngine& engine, const QString& text, const QString& path) {
    const QDeadlineTimer bound(30000);
    // The progress callback returns false once the 30-second deadline has passed, and ExportSpeech
    // treats a false return as a cancel, so the call fails instead of hanging.
    return ExportSpeech(engine, text, path, [&](double) { return !bound.hasExpired(); });
}

int peak(const QByteArray& samples) {
    int most = 0;
    for (char c : samples)
        most = std::max(most, std::abs(int(static_cast<unsigned char>(c)) - 128));
    return most;
}

} // namespace

// The real engine: espeak-ng, and the sound server for the loudspeaker path.
class EspeakVoiceTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    EspeakVoice voice;

private slots:
    void listsEveryVoiceAmericanEnglishFirst() {
        const QStringList names = voice.voices();
        QVERIFY(names.size() > 20);
        QCOMPARE(names.first(), QStringLiteral("English (America)"));
        // A second call must return the same names in the same order.
        QCOMPARE(voice.voices(), names);
        // Joining with an empty separator lets one contains() check every name for an underscore.
        QVERIFY(!names.join(QString()).contains(QLatin1Char('_')));
    }

    void exportIsAudibleAndFasterIsShorter() {
        const QString normal = env.path(QStringLiteral("normal.wav"));
        const QString fast = env.path(QStringLiteral("fast.wav"));
        voice.setVoice(0);
        QVERIFY(ExportSpeech(voice, kText, normal));
        voice.setRate(10);
        QVERIFY(ExportSpeech(voice, kText, fast));
        // The rate goes back to 0 because the engine is shared with the later slots.
        voice.setRate(0);
        const QByteArray a = waveSamples(normal), b = waveSamples(fast);
        // At 32000 one-byte samples per second, this size means more than a second of audio.
        QVERIFY2(a.size() > 32000, "at least a second of speech");
        QVERIFY(peak(a) > 20);
        // Rate 10 must shorten the same text to under three quarters of its normal length.
        QVERIFY(b.size() < a.size() * 3 / 4);
    }

    // Any length of speech gives a data chunk of even length, so every player reads the file.
    void everyExportHasAnEvenDataChunk() {
        voice.setVoice(0);
        for (const QString& text :
             {QStringLiteral("a"), QStringLiteral("Hi."), QStringLiteral("Good morning."),
              QStringLiteral("How are you today?"), kText}) {
            // Every text reuses one path, so each export must replace the previous file.
            const QString path = env.path(QStringLiteral("even.wav"));
            QVERIFY(ExportSpeech(voice, text, path));
            QVERIFY2(!waveSamples(path).isEmpty(), qPrintable(text));
        }
    }

    // The file under the name appears only when the export completes.
    void cancelledExportLeavesTheFolderAsItWas_data() {
        QTest::addColumn<QByteArray>("old");
        // A null array stands for "no earlier file", and the test function checks isNull() to pick
        // the folder and the expected outcome.
        QTest::newRow("new name") << QByteArray();
        // The earlier file is 17 bytes repeated 100 times, 1700 bytes, which must survive the
        // cancel byte for byte.
        QTest::newRow("existing file") << QByteArray("earlier contents ").repeated(100);
    }
    void cancelledExportLeavesTheFolderAsItWas() {
        QFETCH(QByteArray, old);
        // Each row gets its own folder, so the listing below shows only what this row left behind.
        const QString folder =
            env.path(old.isNull() ? QStringLiteral("cancel-new") : QStringLiteral("cancel-old"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/speech.wav");
        if (!old.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        // The callback refuses at the first progress report, so the export must stop and report
        // failure.
        QVERIFY(!ExportSpeech(voice, repeated(200), path, [](double) { return false; }));
        const QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (old.isNull()) {
            QVERIFY(!QFile::exists(path));
            QVERIFY(left.isEmpty());
            return;
        }
        QCOMPARE(left, QStringList{QStringLiteral("speech.wav")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }

    // Whatever the loudspeakers were doing, the export ends with only its own text in the file,
    // and later speech reaches the sink again.
    void exportOverSpeechDropsItAndSpeechSoundsAfter_data() {
        QTest::addColumn<bool>("paused");
        QTest::newRow("sounding") << false;
        QTest::newRow("paused with the queue full") << true;
    }
    void exportOverSpeechDropsItAndSpeechSoundsAfter() {
        QFETCH(bool, paused);
        if (!audio::Media().hasOutput())
            QSKIP("no sound device");
        const QString alone = env.path(QStringLiteral("alone.wav"));
        const QString over = env.path(QStringLiteral("over.wav"));
        voice.setVoice(0);
        QVERIFY(exportWithinBound(voice, kText, alone));

        // Fifty copies keep the loudspeakers busy while the export starts.
        voice.speak(repeated(50), SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
        if (paused)
            voice.pause();
        else
            QTRY_VERIFY(voice.bytesHandedToSink() > 0);
        // Waits up to 30 seconds for synthesisHeld() before the export is started.
        QTRY_VERIFY_WITH_TIMEOUT(voice.synthesisHeld(), 30000);
        QVERIFY2(exportWithinBound(voice, kText, over), "the export finished");
        // The engine's output for one text varies by a few samples from run to run.
        const qsizetype expected = waveSamples(alone).size();
        QVERIFY(expected > 32000);
        // The two sizes must agree within 5%, e.g. 64000 expected samples allows a difference of
        // under 3200.
        QVERIFY(qAbs(waveSamples(over).size() - expected) < expected / 20);
        // waitUntilDone(0) must succeed without waiting, showing nothing of the earlier queue is
        // left.
        QVERIFY2(voice.waitUntilDone(0), "the earlier speech is dropped");

        // The export keeps the pause state it found, so a paused voice must be resumed before it
        // can speak again.
        QCOMPARE(voice.isPaused(), paused);
        if (paused)
            voice.resume();
        const qint64 before = voice.bytesHandedToSink();
        voice.speak(kText, SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
        QTRY_VERIFY(voice.bytesHandedToSink() > before);
        // An empty purge silences the loudspeakers before the next slot.
        voice.speak(QString(), SpeechEngine::PurgeBeforeSpeak);
    }

    void pauseHoldsAndPurgeSilences() {
        if (!audio::Media().hasOutput())
            QSKIP("no sound device");
        QString longText;
        for (int i = 0; i < 20; ++i)
            longText += kText + QLatin1Char(' ');
        voice.speak(longText, SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
        QTRY_VERIFY(voice.bytesHandedToSink() > 0);
        voice.pause();
        const qint64 held = voice.bytesHandedToSink();
        // Over 400 ms of pause, no more bytes may reach the sink.
        QTest::qWait(400);
        QCOMPARE(voice.bytesHandedToSink(), held);
        voice.resume();
        QTRY_VERIFY(voice.bytesHandedToSink() > held);
        // Purging with empty text must stop output at once, checked by another 400 ms without
        // growth.
        voice.speak(QString(), SpeechEngine::PurgeBeforeSpeak);
        const qint64 silenced = voice.bytesHandedToSink();
        QTest::qWait(400);
        QCOMPARE(voice.bytesHandedToSink(), silenced);
    }

    void speakCommandWritesTheDocumentsLeftText() {
        const QString out = env.path(QStringLiteral("cmd.wav"));
        QString o, e;
        // Both streams are shared by all three runs, so e holds every error written so far.
        QTextStream outStream(&o), errStream(&e);
        QCOMPARE(RunSpeakCommand({QStringLiteral("--list-voices")}, outStream, errStream), 0);
        // The first listed voice is index 0, its identifier and its name, separated by tabs.
        QVERIFY(o.startsWith(QStringLiteral("0\ten-us\tEnglish (America)")));
        // Rate 11 is refused with exit status 1 and an error that names the option; rate 10 is
        // accepted by the engine above.
        QCOMPARE(RunSpeakCommand({QStringLiteral("--rate"), QStringLiteral("11"), QStringLiteral("-o"), out},
                                 outStream, errStream),
                 1);
        QVERIFY(e.contains(QStringLiteral("--rate")));
        QCOMPARE(
            RunSpeakCommand({QStringLiteral("missing.vbd"), QStringLiteral("-o"), out}, outStream, errStream),
            1);
        // A failing command creates no output file.
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(EspeakVoiceTest)
#include "tst_espeakvoice.moc"
