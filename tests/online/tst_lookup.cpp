/*
 * Tests TfrmSearch, a window with one check box, tab and web view per entry of lookup::services(),
 * against a local LoopbackPages server. Before each test, configureHosts sets every service's host
 * key to a path of that server, so each lookup becomes a request recorded in server->received.
 * Searches are started through the button, Enter, SearchWord, LookUpText and LookupHost command
 * lines. expectPages then waits until each view shows the address lookup::address builds, as
 * lookup::toEngineUrl renders it, and, for services whose word is not in the fragment, until the
 * server has seen that path and query. One window lives for the whole suite; init rechecks every
 * box and clears the request log.
 */
#include "core/online/LookupAddresses.h"
#include "online/lookup/LookupHost.h"
#include "online/lookup/TfrmSearch.h"

#include "online/LoopbackPages.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QWebEngineView>

#include <memory>

namespace {

// The address a view must show once a search has run with its service unchecked.
const QString kBlank = QStringLiteral("about:blank");

} // namespace

class TestLookup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Local HTTP server whose received list holds the request targets; init clears it.
    std::unique_ptr<LoopbackPages> server;
    // Shared by all slots, so the word box and view addresses carry from one step to the next;
    // enterEqualsButton relies on its own earlier search still being shown.
    std::unique_ptr<TfrmSearch> window;
    QString ini;

    // Points each service's host key at its own path on the loopback server; a non-empty haiciHost
    // then overrides hosts/dict_haici, which unreachableServiceOnlyInItsTab uses for a closed port
    // and init undoes by calling this again.
    void configureHosts(const QString& haiciHost = {}) {
        QSettings config(ini, QSettings::IniFormat);
        for (const lookup::Service& service : lookup::services())
            config.setValue(service.hostKey, server->base() + QLatin1Char('/') + service.name);
        if (!haiciHost.isEmpty())
            config.setValue(QStringLiteral("hosts/dict_haici"), haiciHost);
    }

    // Character i of mask drives check box i: '1' checks it, any other character unchecks it, so
    // the mask needs one character per box.
    void setChecked(const QString& mask) {
        const auto boxes = window->checkBoxes();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setChecked(mask[qsizetype(i)] == u'1');
    }

    // Waits until every checked ('1') service's server part was asked for and every view shows
    // its address, the blank page for unchecked ('0') ones; '-' skips a service.
    void expectPages(const QString& word, const QString& mask) {
        // Views, services and mask characters are matched by index, so webViews() must follow the
        // order of lookup::services().
        const auto views = window->webViews();
        for (std::size_t i = 0; i < views.size(); ++i) {
            const lookup::Service& service = lookup::services()[i];
            if (mask[qsizetype(i)] == u'-')
                continue;
            if (mask[qsizetype(i)] != u'1') {
                QTRY_COMPARE(views[i]->url(), QUrl(kBlank));
                continue;
            }
            const QUrl expected = lookup::toEngineUrl(lookup::address(service, word));
            QTRY_COMPARE(views[i]->url(), expected);
            // A new fragment on the page already shown is no new request.
            if (service.place == lookup::WordPlace::Fragment)
                continue;
            // Keeps only the encoded path and query, the form the server records, e.g.
            // "/baidu/s?wd=hello%20world".
            const QString request = expected.toString(QUrl::FullyEncoded | QUrl::RemoveScheme |
                                                      QUrl::RemoveAuthority | QUrl::RemoveFragment);
            QTRY_VERIFY2(server->received.contains(request), qPrintable(request));
        }
    }

private slots:
    void initTestCase() {
        env = std::make_unique<TestEnvironment>();
        server = std::make_unique<LoopbackPages>();
        ini = env->root() + QLatin1String("/verbaloom.ini");
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
        configureHosts();
        // Built after configureHosts, so the settings file already names every host.
        window = std::make_unique<TfrmSearch>();
    }

    void init() {
        configureHosts();
        setChecked(QStringLiteral("11111"));
        server->received.clear();
    }

    // Checks the title, accessible name and per-service captions, that every box starts checked,
    // that no view has loaded anything, and that index 2 is the tab shown first.
    void createdWithItsFiveTabs() {
        QCOMPARE(window->windowTitle(), QStringLiteral("在线查词"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.get());
        QCOMPARE(accessible->role(), QAccessible::Window);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("在线查词"));
        const QStringList captions = {QStringLiteral("海词"), QStringLiteral("爱词霸"),
                                      QStringLiteral("百度词典"), QStringLiteral("有道词典"),
                                      QStringLiteral("必应词典")};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(window->checkBoxes()[std::size_t(i)]->text(), captions[i]);
            QVERIFY(window->checkBoxes()[std::size_t(i)]->isChecked());
            QCOMPARE(window->PageControl1->tabText(i), captions[i]);
            QCOMPARE(window->webViews()[std::size_t(i)]->accessibleName(), captions[i]);
            QVERIFY(window->webViews()[std::size_t(i)]->url().isEmpty());
        }
        QCOMPARE(window->PageControl1->tabText(window->PageControl1->currentIndex()),
                 QStringLiteral("百度词典"));
    }

    // What the service's server is asked for, for words that would break a naive address.
    void wordReachesServices_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("requests"); // haici, baidu; the others follow the same form
        QTest::newRow("spaces") << QStringLiteral("  hello world \t") << QStringLiteral("hello world")
                                << QStringList{QStringLiteral("/haici/hello%20world"),
                                               QStringLiteral("/baidu/s?wd=hello%20world")};
        QTest::newRow("chinese") << QStringLiteral("中文") << QStringLiteral("中文")
                                 << QStringList{QStringLiteral("/haici/%E4%B8%AD%E6%96%87"),
                                                QStringLiteral("/baidu/s?wd=%E4%B8%AD%E6%96%87")};
        // The first service puts the word in the path, so '?' and '/' are escaped too; the baidu
        // form puts it in a query value, where '?' and '/' stay and only '&', '#', '+' and '%' are
        // escaped.
        QTest::newRow("delimiters") << QStringLiteral("a&b#c?d/e+f%") << QStringLiteral("a&b#c?d/e+f%")
                                    << QStringList{QStringLiteral("/haici/a%26b%23c%3Fd%2Fe%2Bf%25"),
                                                   QStringLiteral("/baidu/s?wd=a%26b%23c?d/e%2Bf%25")};
    }

    void wordReachesServices() {
        QFETCH(QString, typed);
        QFETCH(QString, word);
        QFETCH(QStringList, requests);
        window->edt_word->setText(typed);
        window->BtnSearch->click();
        // After a search the box holds the trimmed word.
        QCOMPARE(window->edt_word->text(), word);
        // A search brings back tab index 2, the one shown at creation.
        QCOMPARE(window->PageControl1->currentIndex(), 2);
        expectPages(word, QStringLiteral("11111"));
        // The QTRY macros in expectPages return from expectPages on failure, not from this slot,
        // so the slot checks and stops itself.
        if (QTest::currentTestFailed())
            return;
        for (const QString& request : requests)
            QVERIFY2(server->received.contains(request), qPrintable(server->received.join(u' ')));
        // The fragment never reaches the server; the page finds the word whole in its address.
        QCOMPARE(window->Web_bing->url().fragment(QUrl::FullyDecoded), word);
    }

    // Mask positions follow the tab order checked in createdWithItsFiveTabs.
    void uncheckedServicesAreBlank_data() {
        QTest::addColumn<QString>("mask");
        QTest::newRow("only youdao") << QStringLiteral("00010");
        QTest::newRow("none") << QStringLiteral("00000");
        QTest::newRow("haici and bing") << QStringLiteral("10001");
    }

    // A full search first fills every view, so the second search shows that unchecked views are
    // reset to the blank page rather than left showing the old word.
    void uncheckedServicesAreBlank() {
        QFETCH(QString, mask);
        window->SearchWord(QStringLiteral("before"));
        expectPages(QStringLiteral("before"), QStringLiteral("11111"));
        if (QTest::currentTestFailed())
            return;
        setChecked(mask);
        window->SearchWord(QStringLiteral("after"));
        QCOMPARE(window->edt_word->text(), QStringLiteral("after"));
        expectPages(QStringLiteral("after"), mask);
    }

    // Return after typing " typed " searches the trimmed word; then a blank word is tried with
    // Enter and the button.
    void enterEqualsButton() {
        QApplication::setActiveWindow(window.get());
        window->edt_word->clear();
        window->edt_word->setFocus();
        QTest::keyClicks(window->edt_word, QStringLiteral(" typed "));
        QTest::keyClick(window->edt_word, Qt::Key_Return);
        QCOMPARE(window->edt_word->text(), QStringLiteral("typed"));
        expectPages(QStringLiteral("typed"), QStringLiteral("11111"));
        if (QTest::currentTestFailed())
            return;

        // A blank word is never looked up: pages and box stay.
        server->received.clear();
        window->edt_word->setText(QStringLiteral("   "));
        QTest::keyClick(window->edt_word, Qt::Key_Enter);
        window->BtnSearch->click();
        // A fixed wait, since nothing is expected to happen and there is no condition to wait for.
        QTest::qWait(300);
        QVERIFY(server->received.isEmpty());
        QCOMPARE(window->edt_word->text(), QStringLiteral("   "));
        QCOMPARE(window->Web_haici->url(),
                 lookup::toEngineUrl(server->base() + QStringLiteral("/haici/typed")));
    }

    // QTextCursor::selectedText returns line breaks as U+2029, and the expected word holds '\n',
    // so LookUpText converts them while trimming the ends; the break is sent as %0A in the path.
    void selectionFromTheReader() {
        QPlainTextEdit pane;
        pane.setPlainText(QStringLiteral("  first line\nsecond  "));
        pane.selectAll();
        window->hide();
        window->LookUpText(pane.textCursor().selectedText());
        QVERIFY(window->isVisible());
        QCOMPARE(window->edt_word->text(), QStringLiteral("first line\nsecond"));
        QTRY_VERIFY(server->received.contains(QStringLiteral("/haici/first%20line%0Asecond")));

        // Nothing selected: the window is shown with its word and pages as they were.
        const QUrl shown = window->Web_youdao->url();
        window->hide();
        window->LookUpText(QStringLiteral(" \n "));
        QVERIFY(window->isVisible());
        QCOMPARE(window->edt_word->text(), QStringLiteral("first line\nsecond"));
        QCOMPARE(window->Web_youdao->url(), shown);
    }

    // Listening and then closing on a free local port yields an address with nothing behind it,
    // which only the first service is sent to.
    void unreachableServiceOnlyInItsTab() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString deadHost = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        configureHosts(deadHost);

        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QWebEngineView* view : window->webViews())
            spies.push_back(std::make_unique<QSignalSpy>(view, &QWebEngineView::loadFinished));
        window->SearchWord(QStringLiteral("word"));
        for (std::size_t i = 0; i < spies.size(); ++i) {
            if (lookup::services()[i].place == lookup::WordPlace::Fragment)
                continue;
            // Fragment services are skipped, as in expectPages; every other view must finish
            // loading, with failure reported only for index 0.
            QTRY_VERIFY(!spies[i]->isEmpty());
            QCOMPARE(spies[i]->last().at(0).toBool(), i != 0);
        }
        QCOMPARE(window->Web_haici->url(), lookup::toEngineUrl(deadHost + QStringLiteral("/word")));
        // '-' skips the first service, whose request could never reach the server.
        expectPages(QStringLiteral("word"), QStringLiteral("-1111"));
    }

    // The reader's commands as the helper reads them: each is answered with the window's state,
    // and a line that is no command changes nothing.
    void commandLinesDriveTheWindow() {
        // LookupHost turns command lines into window actions and reports the window's state
        // through this callback; each report must be one newline-terminated line that decodeState
        // can parse.
        QList<lookup::WindowState> reports;
        LookupHost host(*window, [&](const QByteArray& line) {
            QVERIFY(line.endsWith('\n'));
            const auto state = lookup::decodeState(line);
            QVERIFY(state);
            reports << *state;
        });
        // Finds the report answering a command id; reports caused by the user carry 0, as the last
        // step shows.
        const auto answer = [&](qint64 id) -> lookup::WindowState {
            for (const lookup::WindowState& state : reports)
                if (state.answers == id)
                    return state;
            return {};
        };
        window->hide();

        // A LookUp with id 1 trims " a\nb ", shows the hidden window and searches every checked
        // service.
        host.handleLine(lookup::encodeLine({lookup::Command::Kind::LookUp, 1, QStringLiteral(" a\nb ")}));
        QVERIFY(window->isVisible());
        QCOMPARE(answer(1).searched, QStringLiteral("a\nb"));
        QVERIFY(answer(1).visible);
        expectPages(QStringLiteral("a\nb"), QStringLiteral("11111"));

        reports.clear();
        // Text that is not JSON, an unknown command and a restore with a checked list of the wrong
        // length each produce no report.
        for (const QByteArray& bad : {QByteArray("not json"), QByteArray("{\"command\":\"format\"}"),
                                      QByteArray("{\"command\":\"restore\",\"checked\":[true]}")})
            host.handleLine(bad);
        QVERIFY(reports.isEmpty());

        // After a crash the reader brings a new window back to where the last one was.
        window->hide();
        const lookup::CheckedServices onlyYoudao{false, false, false, true, false};
        // Restore sets the box text, the checked services and the pages shown for "shown", yet
        // leaves the window hidden; the report gives the searched word and the box word
        // separately.
        host.handleLine(lookup::encodeLine({lookup::Command::Kind::Restore, 2, QStringLiteral("typed"),
                                            QStringLiteral("shown"), onlyYoudao}));
        QVERIFY(!window->isVisible());
        QCOMPARE(window->edt_word->text(), QStringLiteral("typed"));
        QCOMPARE(answer(2).checked, onlyYoudao);
        QCOMPARE(answer(2).searched, QStringLiteral("shown"));
        QCOMPARE(answer(2).word, QStringLiteral("typed"));
        expectPages(QStringLiteral("shown"), QStringLiteral("00010"));

        // What the user changes in the window is told as it happens.
        reports.clear();
        // A user change is reported without any command, with answers 0 and the new checked state.
        window->chk_haici->setChecked(true);
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last().answers, 0);
        QVERIFY(reports.last().checked[0]);
    }
};

// An own main instead of QTEST_MAIN, because Qt::AA_ShareOpenGLContexts has to be set before the
// QApplication exists.
int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // as the web view helper does
    QApplication app(argc, argv);
    TestLookup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lookup.moc"
