/*
 * Checks that the main window's buttons, labels and menu actions open the right web page, mail
 * address, program or look-up window. A configuration file written once points the maker's and
 * download hosts at local addresses and the dictionary hosts at a loopback page server. A shell
 * hook records each target instead of opening it. Each test builds a window, drives controls by
 * object name through use, then compares the recorded targets or the scripted dialog traffic. A
 * custom main sets the web view helper path before the application starts.
 */
#include "app/ReaderWindows.h"
#include "app/TfmMain.h"
#include "online/LoopbackPages.h"
#include "online/lookup/SearchWindowProxy.h"

#include "core/config/SettingsStore.h"
#include "platform/Shell.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>

// The main window's controls reach the right command.
class LinksWiringTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    LoopbackPages pages;
    std::shared_ptr<ScriptedDialogs> dialogs;
    QStringList opened;

    // Acts on the control as a user would: a click for buttons and links, the action otherwise.
    static void use(TfmMain& w, const QString& name) {
        // The control is looked up by object name; a control of any type other than these three is
        // left untouched.
        QObject* control = w.findChild<QObject*>(name);
        QVERIFY2(control, qPrintable(name));
        if (auto* action = qobject_cast<QAction*>(control))
            action->trigger();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->click();
        else if (auto* label = qobject_cast<QLabel*>(control))
            QTest::mouseClick(label, Qt::LeftButton);
    }

    static bool webEngineLoaded() {
        // Reads the process's memory map, so the check only works where /proc exists, as on Linux;
        // a file that cannot be read counts as not loaded.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    }

private slots:
    void initTestCase() {
        const QString ini = env.root() + QLatin1String("/verbaloom.ini");
        {
            // The inner scope destroys QSettings, so the file is written before VERBALOOM_CONFIG
            // points at it.
            QSettings config(ini, QSettings::IniFormat);
            config.setValue(QStringLiteral("hosts/maker_web_site"), QStringLiteral("http://127.0.0.1:8001/"));
            config.setValue(QStringLiteral("hosts/download_site"), QStringLiteral("http://127.0.0.1:8002"));
            config.setValue(QStringLiteral("contact/support_mail"), QStringLiteral("help@example.test"));
            for (const char* name : {"haici", "iciba", "baidu", "youdao", "bing"})
                config.setValue(QStringLiteral("hosts/dict_") + QLatin1String(name),
                                pages.base() + QLatin1Char('/') + QLatin1String(name));
        }
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
        // The hook stays in place for the whole run and is removed in cleanupTestCase; init clears
        // what it recorded.
        shell::install([this](const QString&, const QString& target) { opened << target; });
    }

    void init() {
        dialogs = ScriptedDialogs::install();
        opened.clear();
    }

    void cleanupTestCase() { shell::install({}); }

    void controlsOpenTheirTarget_data() {
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QString>("target");
        QTest::newRow("help") << QStringList{QStringLiteral("N29"), QStringLiteral("ToolButtonHelp")}
                              << env.programFolder() + QStringLiteral("Readme.htm");
        QTest::newRow("maker site") << QStringList{QStringLiteral("N30"), QStringLiteral("ToolButtonSite"),
                                                   QStringLiteral("Label3")}
                                    << QStringLiteral("http://127.0.0.1:8001/");
        // download_site has no trailing slash, so the page path is joined to it with one.
        QTest::newRow("material list") << QStringList{QStringLiteral("Label7")}
                                       << QStringLiteral("http://127.0.0.1:8002/soft/html/list190-1.html");
        QTest::newRow("support mail") << QStringList{QStringLiteral("N31"), QStringLiteral("LabelFeedback")}
                                      << QStringLiteral("mailto:help@example.test");
        // The mail body must carry the maker site address taken from the configuration.
        QTest::newRow("recommend mail")
            << QStringList{QStringLiteral("N1")}
            << QStringLiteral("mailto:?subject=推荐一款英语阅读软件[蓝岸英语阅读器]&Body="
                              "你好！给你推荐一款很好用的英语阅读软件[蓝岸英语阅读器]，"
                              "下载地址：http://127.0.0.1:8001/");
    }

    void controlsOpenTheirTarget() {
        QFETCH(QStringList, controls);
        QFETCH(QString, target);
        TfmMain w({});
        for (const QString& control : controls)
            use(w, control);
        // Each listed control must open the same target once, and nothing else may be opened.
        QCOMPARE(opened, QStringList(controls.size(), target));
    }

    void clipboardItemsTellTheUser() {
        TfmMain w({});
        use(w, QStringLiteral("QQ1"));
        use(w, QStringLiteral("QQ2"));
        // Each of the two clipboard items must produce exactly one message.
        QCOMPARE(dialogs->messages.size(), 2);
        QVERIFY(dialogs->messages[0].startsWith(QStringLiteral("QQ号码 ")));
    }

    void materialSearchByButtonAndEnter() {
        TfmMain w({});
        // The outer spaces must be trimmed and the inner one kept, and the button and the Enter
        // key must give the same page.
        w.Edit3->setText(QStringLiteral(" 英语 阅读 "));
        use(w, QStringLiteral("BtnSearch"));
        QTest::keyClick(w.Edit3, Qt::Key_Return);
        const QString page = QStringLiteral("http://127.0.0.1:8002/search.asp?word=英语 阅读");
        QCOMPARE(opened, (QStringList{page, page}));
    }

    void externalDictionaryEntries() {
        // An empty file with the owner execute bit set is enough to be picked as the dictionary
        // program.
        QFile program(env.path(QStringLiteral("mydict")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);

        TfmMain w({});
        dialogs->answerFile(program.fileName());
        // Only the first use asks for a file; PopDictRun and N61 reuse the stored path, which is
        // also saved in the settings.
        use(w, QStringLiteral("BtnDict"));
        use(w, QStringLiteral("PopDictRun"));
        use(w, QStringLiteral("N61"));
        QCOMPARE(opened, QStringList(3, program.fileName()));
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(w.ExternalDictionaryPath, program.fileName());
        QCOMPARE(settings::LoadExternalDictionaryPath(), program.fileName());

        // PopDictSet and N63 each ask again; with no answer scripted for them, nothing opens and
        // the stored path stays as it was.
        use(w, QStringLiteral("PopDictSet"));
        use(w, QStringLiteral("N63"));
        QCOMPARE(dialogs->fileRequests.size(), 3);
        QCOMPARE(opened.size(), 3);
        QCOMPARE(w.ExternalDictionaryPath, program.fileName());
    }

    // The look-up window runs in the web view helper: the reader never loads the web engine.
    void ctrlFLooksUpTheSelection() {
        ReaderWindows windows({});
        TfmMain& w = windows.main();
        SearchWindowProxy& search = windows.search();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The helper process has no id until a page is needed, shown here by 0.
        QCOMPARE(search.helperProcessId(), 0); // started when a page is first needed
        w.MemMain->setPlainText(QStringLiteral("read the  word list"));
        QTextCursor cursor = w.MemMain->textCursor();
        // Positions 8 to 15 of "read the  word list" cover "  word ", which the look-up must trim
        // to "word".
        cursor.setPosition(8);
        cursor.setPosition(15, QTextCursor::KeepAnchor);
        w.MemMain->setTextCursor(cursor);
        QApplication::setActiveWindow(&w);
        w.MemMain->setFocus();
        QTest::keyClick(w.MemMain, Qt::Key_F, Qt::ControlModifier);

        QTRY_VERIFY_WITH_TIMEOUT(search.state().visible, 60000);
        QCOMPARE(search.state().searched, QStringLiteral("word"));
        // Each dictionary page must reach the loopback server; QTRY waits because the helper
        // requests them asynchronously.
        for (const char* request :
             {"/haici/word", "/iciba/word", "/baidu/s?wd=word", "/youdao/search?q=word", "/bing/"})
            QTRY_VERIFY2(pages.received.contains(QLatin1String(request)), request);
        // The web engine library must never be mapped into this process, since the pages load in
        // the helper.
        QVERIFY(!webEngineLoaded());

        // The menu item and the button only show the window again.
        pages.received.clear();
        // Both controls must be answered, but they only reopen the window without requesting pages
        // again; the 200 ms wait gives any late request time to show up.
        const qint64 answered = search.state().answers;
        use(w, QStringLiteral("BtnLookup"));
        use(w, QStringLiteral("N62"));
        QTRY_COMPARE(search.state().answers, answered + 2);
        QVERIFY(search.state().visible);
        QTest::qWait(200);
        QVERIFY(pages.received.isEmpty());
        QCOMPARE(search.state().word, QStringLiteral("word"));
    }
};

int main(int argc, char** argv) {
    // The helper path is set before the application and the test object exist, which QTEST_MAIN
    // would not allow.
    qputenv("VERBALOOM_WEBVIEW_HELPER", VERBALOOM_WEBVIEW_HELPER_PATH);
    QApplication app(argc, argv);
    LinksWiringTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linkswiring.moc"
