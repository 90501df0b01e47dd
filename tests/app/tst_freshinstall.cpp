// A fresh install into an empty folder, started with no server: the sample library beside the
// program is the default maker's server, so notices rotate and articles open with their
// recordings, without a message.
#include "platform/audio/MediaPlayer.h"
#include "support/TestSupport.h"

#include "app/TfmMain.h"
#include "documents/DocumentCommands.h"
#include "documents/ReadingHistory.h"
#include "online/TfrmEngOnlineData.h"
#include "platform/Shell.h"
#include "speech/MediaPlayerBar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

class FreshInstallTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Installed at construction rather than in init, so one set of scripted dialogs serves the
    // whole run.
    std::shared_ptr<ScriptedDialogs> dialogs = ScriptedDialogs::install();
    QString prefix;

private slots:
    void initTestCase() {
        prefix = env.root() + QStringLiteral("/installed");
        QProcess install;
        // Installs the build tree with cmake into an empty folder under the test root, allowing
        // two minutes; if the install fails, its stderr becomes the failure text.
        install.start(QStringLiteral(CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(VERBALOOM_BUILD_DIR),
                       QStringLiteral("--prefix"), prefix});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        // The program folder is set to the installed prefix, so the library beside the installed
        // program is the one found.
        qputenv("VERBALOOM_PROGRAM_FOLDER", prefix.toUtf8());

        // The installed configuration, with every web host but the maker's server kept on this
        // machine, so that nothing but the installed default decides where the library is.
        QFile installed(prefix + QStringLiteral("/verbaloom.ini"));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(installed.readAll());
        // The installed file must name the library as the maker's server on a line of its own.
        QVERIFY(text.contains(QStringLiteral("\nmaker_server=library\n")));
        // Every http or https value, up to the end of its line, becomes kUnansweredHost, so
        // maker_server, which holds no address, is the only source left for the library.
        text.replace(QRegularExpression(QStringLiteral("=https?://[^\\n]*")),
                     QStringLiteral("=") + QLatin1String(kUnansweredHost));
        QFile config(env.path(QStringLiteral("installed.ini")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(text.toUtf8());
        config.close();
        qputenv("VERBALOOM_CONFIG", config.fileName().toUtf8());
    }

    void startsWithoutMessageAndOpensABundledArticleWithItsRecording() {
        TfmMain main({});
        TfrmEngOnlineData resources;
        // Articles picked in the resource window open in the main window's documents.
        resources.setArticleOpener([&](const QString& title, const QString& address) {
            main.documents->OpenCurrentArticle(title, address);
        });
        auto* strip = main.findChild<QLabel*>(QStringLiteral("PaneladText"));
        QVERIFY(strip);
        // The category list fills asynchronously; at least three categories and a first notice
        // must arrive within the timeouts, with no message box.
        QTRY_VERIFY_WITH_TIMEOUT(resources.Listfenlei->count() >= 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!strip->text().isEmpty(), 15000); // the first notice
        QCOMPARE(dialogs->messages, QStringList());
        QStringList opened;
        // The shell hook records targets, so clicking Panelad opens nothing; the hook is removed
        // right after the click.
        shell::install([&](const QString&, const QString& target) { opened << target; });
        QTest::mouseClick(main.Panelad, Qt::LeftButton);
        shell::install({});
        QCOMPARE(opened.size(), 1);
        QVERIFY2(
            QUrl(opened.value(0)).toLocalFile().startsWith(prefix + QStringLiteral("/library/softinfo/")),
            qPrintable(opened.value(0)));

        // An article whose recording is only an address, resolved in the installed library.
        auto* player = main.findChild<MediaPlayerBar*>(QStringLiteral("wmp1"));
        QVERIFY(player);
        bool played = false;
        // Tries every article of every category until one has played; each double-click must open
        // text without a message.
        for (int c = 0; c < resources.Listfenlei->count() && !played; ++c) {
            resources.Listfenlei->setCurrentRow(c);
            resources.ListfenleiClick();
            for (int a = 0; a < resources.Listwenzhang->count() && !played; ++a) {
                resources.Listwenzhang->setCurrentRow(a);
                resources.ListwenzhangDblClick();
                QCOMPARE(dialogs->messages, QStringList());
                QVERIFY(!main.MemMain->toPlainText().isEmpty());
                // Only articles whose read button shows kReadHuman and whose Edit2 is empty are
                // played.
                if (main.BtnRead->text() != kReadHuman || !main.Edit2->text().isEmpty())
                    continue;
                main.BtnRead->click();
                // The source must be a local file under the installed library's audio folder.
                const QUrl source = player->player().source();
                QVERIFY2(source.isLocalFile() &&
                             source.toLocalFile().startsWith(prefix + QStringLiteral("/library/audio/")),
                         qPrintable(source.toString()));
                QTRY_COMPARE_WITH_TIMEOUT(player->player().playbackState(), audio::PlaybackState::Playing,
                                          10000);
                // A position above zero shows the sound is actually advancing, not just marked as
                // playing.
                QTRY_VERIFY_WITH_TIMEOUT(player->player().position() > 0, 10000);
                played = true;
            }
        }
        // At least one bundled article must have played through this path.
        QVERIFY(played);

        // The article is in the history and opens from there as well.
        const QString title = main.cbxhistorywz->itemText(0);
        main.MemMain->clear();
        main.cbxhistorywz->setCurrentIndex(0);
        // setCurrentIndex(0) emits no change signal when index 0 is already current, so the
        // handler is called directly to open the entry.
        main.history->cbxhistorywzChange();
        QCOMPARE(dialogs->messages, QStringList());
        QVERIFY(!main.MemMain->toPlainText().isEmpty());
        // The window title must end with the history entry's title, showing that this entry was
        // the one opened.
        QVERIFY(main.windowTitle().endsWith(title));
    }
};

QTEST_MAIN(FreshInstallTest)
#include "tst_freshinstall.moc"
