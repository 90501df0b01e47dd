/*
 * Drives RecordedVoice against a real MediaPlayerBar: choosing between the local-file and address
 * fields, playing, restarting, stopping, attaching a file through a dialog, and downloading. The
 * media are 440 Hz sine tones synthesized by waveTone and written once in initTestCase, and a
 * LoopbackServer serves one at /voice.wav. Every slot builds a fresh Fixture whose RecordedVoice
 * gets a download function that logs each request and defers to the fixture's optional download
 * member. ScriptedDialogs is installed again before every slot, so the file requests and messages
 * each slot checks are only its own.
 */
#include "platform/audio/MediaPlayer.h"
#include "support/LoopbackServer.h"

#include "speech/MediaPlayerBar.h"
#include "speech/RecordedVoice.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {

// Samples per second of every synthesized tone.
constexpr int kRate = 8000;

// A mono 16-bit sine tone as a wave file.
QByteArray waveTone(int milliseconds) {
    // E.g. 300 ms gives 2400 samples, or 4800 bytes of 16-bit audio.
    const int samples = kRate * milliseconds / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / kRate)), pcm.data() + 2 * i);
    QByteArray head;
    const auto u32 = [&head](quint32 v) {
        // Each value is written into four zero bytes just appended to the header; u16 does the
        // same with two bytes.
        head += QByteArray(4, 0), qToLittleEndian(v, head.data() + head.size() - 4);
    };
    const auto u16 = [&head](quint16 v) {
        head += QByteArray(2, 0), qToLittleEndian(v, head.data() + head.size() - 2);
    };
    head += "RIFF";
    // The RIFF size excludes the first 8 bytes: the 36 header bytes after it plus the data.
    u32(36 + pcm.size());
    head += "WAVEfmt ";
    // The fmt chunk: size 16, PCM format 1, one channel, the rate, a byte rate of two bytes per
    // sample, block align 2, and 16 bits per sample.
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    head += "data";
    u32(pcm.size());
    return head + pcm;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QVERIFY returns only from this helper, so after a failed open the calling slot carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Choosing, attaching, downloading and stopping the recording, through the real player.
class RecordedVoiceTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    LoopbackServer server;
    std::shared_ptr<ScriptedDialogs> dialogs;
    QString shortTone; // plays for a fraction of a second
    QString longTone;  // long enough to be caught mid-way

    // voice is declared last, so it is built after, and destroyed before, the window, fields and
    // player it refers to.
    struct Fixture {
        QWidget window;
        QLineEdit address{&window};
        QLineEdit localFile{&window};
        MediaPlayerBar player{&window};
        QStringList downloads;
        std::function<bool(const QString&, const QString&)> download;
        RecordedVoice voice{{window, address, localFile, player},
                            [this](const QString& url, const QString& path) {
                                downloads << url + QLatin1String(" -> ") + path;
                                return download ? download(url, path) : false;
                            }};
    };

    static bool playing(MediaPlayerBar& player) {
        return player.player().playbackState() == audio::PlaybackState::Playing;
    }

private slots:
    void initTestCase() {
        shortTone = env.path(QStringLiteral("short.wav"));
        longTone = env.path(QStringLiteral("long.wav"));
        writeFile(shortTone, waveTone(300));
        writeFile(longTone, waveTone(4000));
        server.answer("/voice.wav", waveTone(300));
    }

    void init() { dialogs = ScriptedDialogs::install(); }

    void localFilesPlayToTheirEnd_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("wave") << QStringLiteral("wav");
        QTest::newRow("mp3") << QStringLiteral("mp3");
    }

    void localFilesPlayToTheirEnd() {
        QFETCH(QString, format);
        QString path = shortTone;
        if (format != QLatin1String("wav")) {
            if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
                QSKIP("sox is needed to make the compressed sample");
            path = env.path(QStringLiteral("short.") + format);
            // sox picks the output format from the file extension and must exit with status 0.
            QCOMPARE(QProcess::execute(QStringLiteral("sox"), {shortTone, path}), 0);
        }
        Fixture f;
        f.localFile.setText(path);
        // The spy exists before playback starts, so a durationChanged that arrives early is not
        // missed.
        QSignalSpy durationKnown(&f.player.player(), &audio::MediaPlayer::durationChanged);
        f.voice.PlayRecording();
        QCOMPARE(f.player.player().source(), QUrl::fromLocalFile(path));
        QTRY_VERIFY_WITH_TIMEOUT(f.player.player().mediaStatus() == audio::MediaStatus::EndOfMedia, 10000);
        // A compressed file may tell its length only once it has been read through, after its end
        // when the machine is busy; a slow build (the sanitizers) may never hear it for a short MP3,
        // whose length the player can only estimate, so only a wave must know it.
        while (f.player.player().duration() <= 0 && durationKnown.wait(10000)) {
        }
        if (format == QLatin1String("wav"))
            QVERIFY(f.player.player().duration() > 0);
        QVERIFY(!f.player.player().failed());
    }

    void anAddressOnTheServerPlays() {
        Fixture f;
        f.address.setText(server.url(QStringLiteral("/voice.wav")));
        // The request count is read first, so only this playback's fetch counts.
        const int before = server.requests;
        f.voice.PlayRecording();
        QTRY_VERIFY_WITH_TIMEOUT(f.player.player().mediaStatus() == audio::MediaStatus::EndOfMedia, 10000);
        QVERIFY(server.requests > before);
        QVERIFY(!f.player.player().failed());
    }

    // Which text the player is given; blanks count only for the emptiness test.
    void readButtonPicksTheRecording_data() {
        QTest::addColumn<QString>("localFile");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("played");
        const QString url = QStringLiteral("http://127.0.0.1:1/none.mp3");
        // The trailing blank is part of the name, and the file is written so that it really
        // exists.
        const QString spaced = env.path(QStringLiteral("spaced.wav "));
        writeFile(spaced, waveTone(100));
        // An existing local file wins over the address.
        QTest::newRow("existing file before address") << shortTone << url << shortTone;
        // A missing file gives way to the address, and with no address nothing is played.
        QTest::newRow("missing file falls back") << env.path(QStringLiteral("gone.wav")) << url << url;
        QTest::newRow("missing file, no address")
            << env.path(QStringLiteral("gone.wav")) << QString() << QString();
        // An address of blanks only counts as empty.
        QTest::newRow("file only") << shortTone << QStringLiteral("  ") << shortTone;
        QTest::newRow("blank file name") << QStringLiteral("   ") << url << url;
        // The address is handed to the player exactly as typed, blanks included.
        QTest::newRow("address kept untrimmed") << QString() << QStringLiteral(" ") + url + QLatin1Char(' ')
                                                << QStringLiteral(" ") + url + QLatin1Char(' ');
        // Leading blanks are not trimmed from the file name, so the name does not exist and the
        // address is played.
        QTest::newRow("blanks before an existing file") << QStringLiteral("  ") + shortTone << url << url;
        QTest::newRow("file whose name ends in a blank") << spaced << url << spaced;
        QTest::newRow("nothing") << QString() << QString() << QString();
    }

    void readButtonPicksTheRecording() {
        QFETCH(QString, localFile);
        QFETCH(QString, address);
        QFETCH(QString, played);
        Fixture f;
        f.localFile.setText(localFile);
        f.address.setText(address);
        f.voice.PlayRecording();
        // URL() must hold exactly the chosen text, the player's source must be empty exactly when
        // nothing was chosen, and both fields must be left as typed.
        QCOMPARE(f.player.URL(), played);
        QCOMPARE(f.player.player().source().isEmpty(), played.isEmpty());
        QCOMPARE(f.localFile.text(), localFile);
        QCOMPARE(f.address.text(), address);
    }

    void pressingAgainRestartsFromTheBeginning() {
        Fixture f;
        f.localFile.setText(longTone);
        f.voice.PlayRecording();
        // Waits until playback is past 1.5 s of the 4-second tone, so a restart is clearly
        // visible.
        QTRY_VERIFY_WITH_TIMEOUT(f.player.player().position() > 1500, 10000);
        f.voice.PlayRecording();
        // The second press must start the same file again from under one second.
        QTRY_VERIFY_WITH_TIMEOUT(playing(f.player) && f.player.player().position() < 1000, 5000);
        QCOMPARE(f.player.URL(), longTone);
    }

    void nothingToPlayLeavesThePlayerAlone() {
        Fixture f;
        f.localFile.setText(longTone);
        f.voice.PlayRecording();
        QTRY_VERIFY_WITH_TIMEOUT(playing(f.player), 10000);
        // The field now names a file that does not exist and there is no address, so the second
        // press must leave the current playback running.
        f.localFile.setText(env.path(QStringLiteral("removed.wav")));
        f.voice.PlayRecording();
        QCOMPARE(f.player.URL(), longTone);
        QVERIFY(playing(f.player));
    }

    void stopPlaybackEmptiesThePlayer() {
        Fixture f;
        f.localFile.setText(longTone);
        f.voice.PlayRecording();
        QTRY_VERIFY_WITH_TIMEOUT(playing(f.player), 10000);
        // Stopping clears the player's source and URL but leaves the document's field as it was.
        f.voice.StopPlayback();
        QCOMPARE(f.player.player().playbackState(), audio::PlaybackState::Stopped);
        QVERIFY(f.player.player().source().isEmpty());
        QVERIFY(f.player.URL().isEmpty());
        QCOMPARE(f.localFile.text(), longTone); // the document's fields are not the player's
    }

    void attachingALocalFilePlaysIt() {
        Fixture f;
        f.address.setText(QStringLiteral("http://127.0.0.1:1/none.mp3"));
        // The file is chosen while an address is set, yet the attached file is what plays.
        dialogs->answerFile(shortTone);
        f.voice.SpeedButton1Click();
        // Exactly one file dialog, with this filter, the first filter selected, mp3 as the default
        // suffix and no requirement that the file exist.
        QCOMPARE(dialogs->fileRequests.size(), 1);
        const FileDialogRequest request = dialogs->fileRequests.constFirst();
        QCOMPARE(request.filter, QStringLiteral("音频文件|*.mp3;*.wav|所有文件|*.*"));
        QCOMPARE(request.filterIndex, 1);
        QCOMPARE(request.defaultSuffix, QStringLiteral("mp3"));
        QVERIFY(!request.mustExist);
        QCOMPARE(f.localFile.text(), shortTone);
        QCOMPARE(f.player.URL(), shortTone);
        QTRY_VERIFY_WITH_TIMEOUT(f.player.player().mediaStatus() == audio::MediaStatus::EndOfMedia, 10000);

        // A cancelled dialog leaves the field as it was.
        dialogs->cancelNext();
        f.voice.SpeedButton1Click();
        QCOMPARE(f.localFile.text(), shortTone);
    }

    void downloadNeedsAnAddress() {
        Fixture f;
        f.localFile.setText(shortTone);
        // A space and a tab count as no address: a message is shown and neither a dialog nor a
        // download happens.
        f.address.setText(QStringLiteral(" \t"));
        f.voice.SpeedButton2Click();
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("没有当前语音文件！")});
        QVERIFY(dialogs->fileRequests.isEmpty());
        QVERIFY(f.downloads.isEmpty());
    }

    void downloadSavesAndPlaysTheCopy() {
        Fixture f;
        const QString url = server.url(QStringLiteral("/voice.wav"));
        const QString saved = env.path(QStringLiteral("saved.mp3"));
        f.address.setText(url);
        // The stub writes a wave tone under the .mp3 name, so the saved copy is playable.
        f.download = [](const QString&, const QString& path) {
            writeFile(path, waveTone(300));
            return true;
        };
        dialogs->answerFile(saved);
        f.voice.SpeedButton2Click();
        const FileDialogRequest request = dialogs->fileRequests.value(0);
        // The save dialog must ask before overwriting, and the download goes from the address to
        // the chosen path.
        QVERIFY(request.overwritePrompt);
        QCOMPARE(request.defaultSuffix, QStringLiteral("mp3"));
        QCOMPARE(f.downloads, QStringList{url + QLatin1String(" -> ") + saved});
        // Success shows one message, puts the saved path in the local-file field and plays the
        // copy.
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("下载成功，已保存到指定目录。")});
        QCOMPARE(f.localFile.text(), saved);
        QCOMPARE(f.player.URL(), saved);
        QTRY_VERIFY_WITH_TIMEOUT(f.player.player().mediaStatus() == audio::MediaStatus::EndOfMedia, 10000);
    }

    void failedOrCancelledDownloadChangesNothing_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("download fails") << false;
        QTest::newRow("dialog cancelled") << true;
    }

    void failedOrCancelledDownloadChangesNothing() {
        QFETCH(bool, cancel);
        Fixture f;
        f.address.setText(server.url(QStringLiteral("/voice.wav")));
        f.localFile.setText(longTone);
        f.voice.PlayRecording();
        QTRY_VERIFY_WITH_TIMEOUT(playing(f.player), 10000);
        if (cancel)
            dialogs->cancelNext();
        else
            dialogs->answerFile(env.path(QStringLiteral("never.mp3")));
        f.voice.SpeedButton2Click();
        // A failed download was attempted once; a cancelled dialog never reaches the download.
        QCOMPARE(f.downloads.size(), cancel ? 0 : 1);
        // Neither case shows a message or disturbs the running playback.
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(f.localFile.text(), longTone);
        QCOMPARE(f.player.URL(), longTone);
        QVERIFY(playing(f.player));
    }
};

QTEST_MAIN(RecordedVoiceTest)
#include "tst_recordedvoice.moc"
