// The sample server tree as scripts/serve-content serves it, read by the real windows.
#include "platform/audio/MediaPlayer.h"
#include "support/TestSupport.h"

#include "app/TfmMain.h"
#include "core/config/LibraryAddress.h"
#include "core/online/Download.h"
#include "core/online/FeedFile.h"
#include "core/online/InstallerSignature.h"
#include "core/text/KeyedFile.h"
#include "documents/DocumentCommands.h"
#include "online/TfrmEngOnlineData.h"
#include "speech/MediaPlayerBar.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

class TestContent : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs;
    QProcess server;
    QString base;

private slots:
    void initTestCase() {
        dialogs = ScriptedDialogs::install();
        server.setProgram(qEnvironmentVariable("VERBALOOM_SOURCE_DIR") +
                          QStringLiteral("/scripts/serve-content"));
        server.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--dir"),
                             QStringLiteral(VERBALOOM_CONTENT_TREE)});
        server.start();
        QVERIFY(server.waitForReadyRead(10000));
        base = QString::fromLatin1(server.readLine()).trimmed();
        QVERIFY(base.startsWith(QLatin1String("http://127.0.0.1:")));
        const QString ini = env.path(QStringLiteral("verbaloom.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[hosts]\nmaker_server=" + base.toLatin1() + "\n");
        file.close();
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
    }

    void cleanupTestCase() {
        server.kill();
        server.waitForFinished();
    }

    void feedHasNotices() {
        QVERIFY(
            DownloadFile(base + QStringLiteral("/softinfo/info.htm"), env.path(QStringLiteral("info.dat"))));
    }

    // The sample installer verifies against the key the build made, which scripts/run configures.
    void sampleInstallerIsSigned() {
        const QString feed = env.path(QStringLiteral("info.dat"));
        const QString installer = env.path(QStringLiteral("setup"));
        QVERIFY(DownloadFile(base + QStringLiteral("/softinfo/info.htm"), feed));
        const UpdateOffer offer = ReadUpdateOffer(KeyedFile(feed), QString());
        QVERIFY(DownloadFile(base + QLatin1Char('/') + offer.url, installer));
        QFile key(QStringLiteral(VERBALOOM_CONTENT_TREE "/../signing/public_key.txt"));
        QVERIFY(key.open(QIODevice::ReadOnly));
        QFile bytes(installer);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        QVERIFY(
            VerifyInstallerSignature(bytes.readAll(), offer.signature, QString::fromLatin1(key.readAll())));
    }

    void everyListedArticleOpensIntoTheMainWindow() {
        TfmMain main({});
        TfrmEngOnlineData resources;
        resources.setArticleOpener([&](const QString& title, const QString& address) {
            main.documents->OpenCurrentArticle(title, address);
        });
        // The list is loaded here; the window's own first load, once online, would refill the lists
        // while a download below waits, and the rows would no longer be the ones iterated.
        resources.Timer1->stop();
        resources.LoadArticleList();
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(resources.Listfenlei->count() >= 3);
        int articles = 0;
        for (int c = 0; c < resources.Listfenlei->count(); ++c) {
            resources.Listfenlei->setCurrentRow(c);
            for (int a = 0; a < resources.Listwenzhang->count(); ++a, ++articles) {
                resources.Listwenzhang->setCurrentRow(a);
                resources.ListwenzhangDblClick();
                QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.join(QLatin1Char(' '))));
                const QString title = resources.Listwenzhang->item(a)->text();
                QCOMPARE(main.windowTitle(), TfmMain::baseTitle() + QStringLiteral("   ") + title);
                QVERIFY(!main.MemMain->toPlainText().isEmpty());
                QVERIFY(!main.Memo2->toPlainText().isEmpty());
                QVERIFY(!main.Memo3->toPlainText().isEmpty());
            }
        }
        QVERIFY(articles >= 9);
    }

    // Articles with a recording name a file of the tree, which resolves against the server; one
    // also carries it as a local file. The first of each kind is played from the read button.
    // Only those two play: every stream dropped while it downloads is a chance for the media
    // backend's HTTP source to crash as it closes.
    void recordingsPlayFromTheReadButton() {
        TfmMain main({});
        TfrmEngOnlineData resources;
        resources.setArticleOpener([&](const QString& title, const QString& address) {
            main.documents->OpenCurrentArticle(title, address);
        });
        resources.LoadArticleList();
        auto* player = main.findChild<MediaPlayerBar*>(QStringLiteral("wmp1"));
        QVERIFY(player);
        int recorded = 0;
        bool playedServer = false;
        bool playedLocal = false;
        for (int c = 0; c < resources.Listfenlei->count(); ++c) {
            resources.Listfenlei->setCurrentRow(c);
            for (int a = 0; a < resources.Listwenzhang->count(); ++a) {
                resources.Listwenzhang->setCurrentRow(a);
                resources.ListwenzhangDblClick();
                if (main.BtnRead->text() != kReadHuman)
                    continue;
                ++recorded;
                // Relative to the library, wherever it is served from.
                const QString address = main.Edit1->text();
                QVERIFY2(address.startsWith(QLatin1String("audio/")), qPrintable(address));
                QVERIFY(QFileInfo(QStringLiteral(VERBALOOM_CONTENT_TREE "/") + address).size() > 0);
                const bool isLocal = !main.Edit2->text().isEmpty();
                const QUrl expected = isLocal ? QUrl::fromLocalFile(main.Edit2->text())
                                              : QUrl(base + QLatin1Char('/') + address);
                if (!isLocal)
                    QCOMPARE(QUrl(ResolveLibraryAddress(address)), expected);
                bool& played = isLocal ? playedLocal : playedServer;
                if (played)
                    continue;
                played = true;
                main.BtnRead->click();
                QCOMPARE(player->player().source(), expected);
                QTRY_COMPARE_WITH_TIMEOUT(player->player().playbackState(), audio::PlaybackState::Playing,
                                          10000);
                QTRY_VERIFY_WITH_TIMEOUT(player->player().position() > 0, 10000);
            }
        }
        QVERIFY(recorded >= 2);
        QVERIFY(playedServer);
        QVERIFY(playedLocal);
    }
};

QTEST_MAIN(TestContent)
#include "tst_content.moc"
