/*
 * Drives the online reading-material window against a loopback server that serves an ANSI-encoded
 * list of categories and article addresses. initTestCase points the hosts config at that server
 * and installs scripted dialogs and a shell hook once. init serves the list afresh and builds a
 * new window whose article opener records the title and address, so each slot starts with no
 * messages, openings or shell targets. The slots cover the timed first load, failed and empty
 * lists, categories reread from the saved file, opening or failing an article, and the search
 * address.
 */
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"

#include "core/online/LinkTargets.h"
#include "core/text/AnsiCodec.h"
#include "online/TfrmEngOnlineData.h"
#include "platform/Shell.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Collects the item texts in row order, so a whole list widget can be compared with one
// QStringList.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

class TestResources : public QObject {
    Q_OBJECT
    TestEnvironment env;
    LoopbackServer server;
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TfrmEngOnlineData> window;
    QList<QPair<QString, QString>> openedArticles;
    QStringList shellOpened;

    // Three sections: the first has two keys pointing at the server, the second one key with an
    // empty address, and the third no keys. Only cat.vbd is answered, so rain.vbd fails as not on
    // the server.
    QByteArray list() const {
        return ansi::encode(
            QStringLiteral("[初级读物]\r\n小猫=%1\r\n下雨天=%2\r\n[中级 读物]\r\n无地址=\r\n[空类]\r\n")
                .arg(server.url(QStringLiteral("/a/cat.vbd")), server.url(QStringLiteral("/a/rain.vbd"))));
    }

private slots:
    void initTestCase() {
        const QString ini = env.path(QStringLiteral("verbaloom.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // maker_server is the loopback base, so the list comes from this server; the search slot
        // expects addresses under download_site.
        file.write("[hosts]\nmaker_server=" + server.base().toLatin1() +
                   "\ndownload_site=http://down.example\n");
        file.close();
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
        dialogs = ScriptedDialogs::install();
        // Shell opens are recorded in shellOpened, so the targets of N1 can be compared.
        shell::install([this](const QString&, const QString& target) { shellOpened << target; });
        server.answer("/a/cat.vbd", "cat document");
    }

    void init() {
        // Served again before each window, because some slots replace this answer.
        server.answer("/softinfo/article.htm", list());
        window = std::make_unique<TfrmEngOnlineData>();
        window->setArticleOpener([this](const QString& title, const QString& address) {
            openedArticles.append({title, address});
        });
        dialogs->messages.clear();
        openedArticles.clear();
        shellOpened.clear();
    }

    void pollLoadsOnceOnline() {
        QVERIFY(window->Timer1->isActive());
        // While offline, a tick must leave the timer running and load nothing. The first online
        // tick loads once, stops the timer and selects row 0, and Listwenzhangurl keeps the
        // addresses in the same rows as the titles.
        window->isOnline = [] { return false; };
        window->Timer1Timer();
        QVERIFY(window->Timer1->isActive());
        QCOMPARE(window->Listfenlei->count(), 0);

        window->isOnline = [] { return true; };
        window->Timer1Timer();
        QVERIFY(!window->Timer1->isActive());
        QVERIFY(!window->isVisible());
        QCOMPARE(
            texts(window->Listfenlei),
            (QStringList{QStringLiteral("初级读物"), QStringLiteral("中级 读物"), QStringLiteral("空类")}));
        QCOMPARE(window->Listfenlei->currentRow(), 0);
        QCOMPARE(texts(window->Listwenzhang),
                 (QStringList{QStringLiteral("小猫"), QStringLiteral("下雨天")}));
        QCOMPARE(texts(window->Listwenzhangurl).value(1), server.url(QStringLiteral("/a/rain.vbd")));
    }

    void failedReloadKeepsTheLists() {
        window->LoadArticleList();
        // A 500 on reload must show the error and keep the three categories and two articles
        // already loaded.
        server.answer("/softinfo/article.htm", "down", 500);
        window->suiButton1->click();
        QCOMPARE(dialogs->messages,
                 QStringList{QStringLiteral("在线英语阅读材料载入错误，请刷新重试或检查网络连接！")});
        QCOMPARE(window->Listfenlei->count(), 3);
        QCOMPARE(window->Listwenzhang->count(), 2);
    }

    void listWithoutCategories() {
        // An empty body is not an error: no categories, no articles and no message.
        server.answer("/softinfo/article.htm", "");
        window->LoadArticleList();
        QCOMPARE(window->Listfenlei->count(), 0);
        QCOMPARE(window->Listwenzhang->count(), 0);
        QVERIFY(dialogs->messages.isEmpty());
    }

    void categoryClickFollowsTheFileOnDisk() {
        window->LoadArticleList();
        window->Listfenlei->setCurrentRow(2); // a category without keys
        QCOMPARE(window->Listwenzhang->count(), 0);
        // With no article row, a double click opens nothing.
        window->ListwenzhangDblClick();
        QVERIFY(openedArticles.isEmpty());

        // Selecting a category rereads the saved list file. After it is rewritten, row 0 shows
        // only the new key; once it is gone, row 1 shows nothing.
        QFile file(TfrmEngOnlineData::listPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ansi::encode(QStringLiteral("[初级读物]\r\n替换后=http://x/1\r\n")));
        file.close();
        window->Listfenlei->setCurrentRow(0);
        QCOMPARE(texts(window->Listwenzhang), QStringList{QStringLiteral("替换后")});
        QFile::remove(TfrmEngOnlineData::listPath());
        window->Listfenlei->setCurrentRow(1);
        QCOMPARE(window->Listwenzhang->count(), 0);
    }

    void openingAnArticle() {
        window->LoadArticleList();
        // The window is shown first, so its hiding on open can be seen; the body is saved as
        // curwz.vbd in the environment.
        window->show();
        window->Listwenzhang->setCurrentRow(0);
        window->ListwenzhangDblClick();
        QVERIFY(!window->isVisible());
        QCOMPARE(openedArticles.size(), 1);
        QCOMPARE(openedArticles.first().first, QStringLiteral("小猫"));
        QCOMPARE(openedArticles.first().second, server.url(QStringLiteral("/a/cat.vbd")));
        QFile current(env.path(QStringLiteral("curwz.vbd")));
        QVERIFY(current.open(QIODevice::ReadOnly));
        QCOMPARE(current.readAll(), QByteArray("cat document"));
    }

    void failedArticleShowsTheWindowAgain_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("article");
        // Row 0/1 is rain.vbd, never answered; row 1/0 is 无地址 with an empty address. Both must
        // report and show the window again.
        QTest::newRow("not on the server") << 0 << 1;
        QTest::newRow("empty address") << 1 << 0;
    }

    void failedArticleShowsTheWindowAgain() {
        QFETCH(int, category);
        QFETCH(int, article);
        window->LoadArticleList();
        window->Listfenlei->setCurrentRow(category);
        window->Listwenzhang->setCurrentRow(article);
        window->ListwenzhangDblClick();
        QVERIFY(openedArticles.isEmpty());
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("选定文章载入错误，请重试或检查网络连接！")});
        QVERIFY(window->isVisible());
    }

    void searchCarriesTheCategoryUnchanged() {
        window->N1->trigger();
        QVERIFY(shellOpened.isEmpty()); // no category yet
        window->LoadArticleList();
        window->Listfenlei->setCurrentRow(1);
        // The space in 中级 读物 stays as it is; the added item checks that +, & and # become %2B, %26
        // and %23.
        window->N1->trigger();
        // The same address as the material search: characters that would split the query
        // are escaped, the rest goes as it is.
        window->Listfenlei->addItem(QStringLiteral("C++ & C#"));
        window->Listfenlei->setCurrentRow(window->Listfenlei->count() - 1);
        window->N1->trigger();
        QCOMPARE(shellOpened, (QStringList{QStringLiteral("http://down.example/search.asp?word=中级 读物"),
                                           links::materialSearchPage(QStringLiteral("C++ & C#"))}));
        QCOMPARE(shellOpened.last(), QStringLiteral("http://down.example/search.asp?word=C%2B%2B %26 C%23"));
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
