/*
 * Tests ExternalLinks by catching everything it would hand to the shell and every dialog it
 * raises. initTestCase writes a settings file with loopback hosts and contact values, points
 * VERBALOOM_CONFIG at it, and installs a shell hook that records each (kind, target) pair in
 * opened. It then builds one ExternalLinks over window, edit3 and dictionaryPath, which every slot
 * shares. Before each test, init resets the scripted dialogs, the recorded opens and both the
 * in-memory and stored dictionary path, so each slot starts with no dictionary chosen. Commands
 * are called directly, or through a member pointer of type Command in the data-driven slot.
 */
#include "online/links/ExternalLinks.h"

#include "core/config/SettingsStore.h"
#include "platform/Shell.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <memory>

using Command = void (ExternalLinks::*)();
// Registers the member-function pointer type so QTest columns and QFETCH can carry it.
Q_DECLARE_METATYPE(Command)

class TestLinks : public QObject {
    Q_OBJECT

    struct Opened {
        // The kind passed to the shell hook; commandsOpenTheirTarget expects "open" for every
        // command it lists.
        QString kind;
        QString target;
    };

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<ScriptedDialogs> dialogs;
    QList<Opened> opened;
    QWidget window;
    QLineEdit edit3{&window};
    // Given to ExternalLinks::View; tests read it after a command to see the chosen dictionary,
    // and clear it to stand for nothing chosen.
    QString dictionaryPath;
    // Counts calls of the callback given to ExternalLinks; recorderHook expects one call per
    // N39Click.
    int recorderShown = 0;
    std::unique_ptr<ExternalLinks> links;

    // Writes a shell-script stub under the test environment and adds the owner execute bit only
    // when asked, so dialog answers can name a file that can or cannot run; returns its full path.
    QString program(const QString& name, bool executable) {
        const QString path = env->path(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // Reduces the recorded opens to their targets so a test can compare the whole sequence with
    // one QStringList.
    QStringList targets() const {
        QStringList all;
        for (const Opened& o : opened)
            all << o.target;
        return all;
    }

private slots:
    void initTestCase() {
        env = std::make_unique<TestEnvironment>();
        const QString ini = env->root() + QLatin1String("/verbaloom.ini");
        {
            // Scoped so the QSettings writes the file when it is destroyed, before the code under
            // test is pointed at it.
            QSettings config(ini, QSettings::IniFormat);
            config.setValue(QStringLiteral("hosts/maker_web_site"), QStringLiteral("http://127.0.0.1:8001/"));
            config.setValue(QStringLiteral("hosts/download_site"), QStringLiteral("http://127.0.0.1:8002/"));
            config.setValue(QStringLiteral("contact/support_mail"), QStringLiteral("help@example.test"));
            // The space and dash are there so clipboardCommands can see them stripped, "12
            // 345-678" becoming "12345678".
            config.setValue(QStringLiteral("contact/qq"), QStringLiteral("12 345-678"));
        }
        qputenv("VERBALOOM_CONFIG", ini.toUtf8());
        shell::install([this](const QString& kind, const QString& target) { opened.append({kind, target}); });
        links = std::make_unique<ExternalLinks>(ExternalLinks::View{window, edit3, dictionaryPath},
                                                [this] { ++recorderShown; });
    }

    void init() {
        // A fresh ScriptedDialogs per test, so queued answers and recorded messages never carry
        // over.
        dialogs = ScriptedDialogs::install();
        opened.clear();
        dictionaryPath.clear();
        // Clears the stored path as well; otherwise a dictionary kept by one test would stop
        // N61Click from asking in the next.
        settings::SaveExternalDictionaryPath(QString());
    }

    void cleanupTestCase() {
        // Removes both hooks, so nothing after the suite reaches the lambda that captures this.
        shell::install({});
        dialogs::install({});
    }

    // With nothing stored, N61Click asks once, stores the answer in dictionaryPath and settings,
    // and launches it; the second click reuses the stored path, so fileRequests stays at one and
    // the target appears twice.
    void firstRunAsksThenRunsAtOnce() {
        const QString glossa = program(QStringLiteral("Glossa"), true);
        dialogs->answerFile(glossa);
        links->N61Click();
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(dialogs->fileRequests[0].title, QStringLiteral("请选择词典路径"));
        // The suite's own dictionary beside the reader is offered first.
        QCOMPARE(dialogs->fileRequests[0].fileName, glossa);
        QCOMPARE(targets(), QStringList{glossa});
        QCOMPARE(dictionaryPath, glossa);
        QCOMPARE(settings::LoadExternalDictionaryPath(), glossa);

        links->N61Click();
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(targets(), (QStringList{glossa, glossa}));
    }

    // No file answer is scripted here, so the single request yields nothing, and the test expects
    // no launch and no stored path.
    void firstRunCancelledDoesNothing() {
        links->N61Click();
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QVERIFY(opened.isEmpty());
        QVERIFY(dictionaryPath.isEmpty());
        QVERIFY(settings::LoadExternalDictionaryPath().isEmpty());
    }

    // N63Click stores the picked file in dictionaryPath and settings but never launches it; the
    // second name contains a space to show it is taken whole, and a cancelled pick keeps the
    // earlier choice.
    void chooseReplacesWithoutRunning() {
        const QString first = program(QStringLiteral("first-dict"), true);
        const QString second = program(QStringLiteral("second dict"), true);
        dialogs->answerFile(first);
        links->N63Click();
        dialogs->answerFile(second);
        links->N63Click();
        QCOMPARE(dictionaryPath, second);
        QCOMPARE(settings::LoadExternalDictionaryPath(), second);

        dialogs->cancelNext();
        links->N63Click();
        QCOMPARE(dictionaryPath, second);
        QCOMPARE(settings::LoadExternalDictionaryPath(), second);
        QVERIFY(opened.isEmpty());
    }

    // A file without the execute bit raises exactly one message and leaves the previous choice in
    // place.
    void fileThatCannotRunIsRefused() {
        const QString kept = program(QStringLiteral("kept"), true);
        dialogs->answerFile(kept);
        links->N63Click();
        dialogs->answerFile(program(QStringLiteral("notes.txt"), false));
        links->N63Click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dictionaryPath, kept);
        QCOMPARE(settings::LoadExternalDictionaryPath(), kept);

        // Nothing stored yet: the run command starts nothing either.
        dictionaryPath.clear();
        // This path was never created, so it cannot pass the check that refused notes.txt.
        dialogs->answerFile(env->path(QStringLiteral("missing")));
        links->N61Click();
        QVERIFY(opened.isEmpty());
        QVERIFY(dictionaryPath.isEmpty());
    }

    // Each row pairs a command with the single target it must open; an empty target stands for
    // Readme.htm in the program folder, which commandsOpenTheirTarget fills in.
    void commandsOpenTheirTarget_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("target");
        const QString site = QStringLiteral("http://127.0.0.1:8001/");
        QTest::newRow("help page") << &ExternalLinks::N29Click << QString();
        QTest::newRow("maker site") << &ExternalLinks::N30Click << site;
        QTest::newRow("status maker site") << &ExternalLinks::Label3Click << site;
        QTest::newRow("material list") << &ExternalLinks::Label7Click
                                       << QStringLiteral("http://127.0.0.1:8002/soft/html/list190-1.html");
        QTest::newRow("support mail")
            << &ExternalLinks::N31Click << QStringLiteral("mailto:help@example.test");
        QTest::newRow("recommend mail")
            << &ExternalLinks::N1Click
            << QStringLiteral(
                   "mailto:?subject=推荐一款英语阅读软件[蓝岸英语阅读器]&Body=你好！给你推荐一款很好用的"
                   "英语阅读软件[蓝岸英语阅读器]，下载地址：http://127.0.0.1:8001/");
    }

    void commandsOpenTheirTarget() {
        QFETCH(Command, command);
        QFETCH(QString, target);
        if (target.isEmpty())
            target = env->programFolder() + QLatin1String("Readme.htm");
        (links.get()->*command)();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].kind, QStringLiteral("open"));
        QCOMPARE(opened[0].target, target);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // Blank input opens nothing; other input is trimmed, and only characters special in a query
    // are escaped, e.g. "C++ & C# 100%" becomes "C%2B%2B %26 C%23 100%25", while spaces and
    // Chinese stay as typed.
    void materialSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("target");
        const QString page = QStringLiteral("http://127.0.0.1:8002/search.asp?word=");
        QTest::newRow("only spaces") << QStringLiteral("  \t ") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("chinese phrase")
            << QStringLiteral("  英语 阅读\t") << page + QStringLiteral("英语 阅读");
        QTest::newRow("query characters")
            << QStringLiteral("C++ & C# 100%") << page + QStringLiteral("C%2B%2B %26 C%23 100%25");
    }

    void materialSearch() {
        QFETCH(QString, typed);
        QFETCH(QString, target);
        edit3.setText(typed);
        links->BtnSearchClick();
        // An empty expected target means no open at all.
        QCOMPARE(targets(), target.isEmpty() ? QStringList() : QStringList{target});
    }

    // QQ1Click copies the number without spaces or dashes and QQ2Click copies a recommendation
    // ending in hosts/maker_web_site; each shows one message, and neither opens anything.
    void clipboardCommands() {
        links->QQ1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12345678"));
        links->QQ2Click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral(
                     "你好！给你推荐一款英语阅读软件[蓝岸英语阅读器]，下载地址：http://127.0.0.1:8001/"));
        QCOMPARE(dialogs->messages,
                 (QStringList{
                     QStringLiteral("QQ号码 12345678 已复制！"),
                     QStringLiteral("内容已复制，介绍给你的朋友请按Ctrl+V发到QQ或MSN好友里！贴在论坛里面也"
                                    "可以。")}));
        QVERIFY(opened.isEmpty());
    }

    void recorderHook() {
        links->N39Click();
        QCOMPARE(recorderShown, 1);
    }
};

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
