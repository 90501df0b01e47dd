/*
 * Exercises DownloadFile, StartDownload and IsOnline against a LoopbackServer on this machine and
 * against file: addresses. Before every test, init rewrites target.dat with "earlier content".
 * Each check can then tell a download that replaced the target from one that left it alone, and a
 * listing of the target's folder shows that no temporary file stayed behind. Replies are set per
 * path, with route giving mode, status, body and further fields, or with answer for a plain reply.
 * The quit test runs last because the quit request it posts stays pending.
 */
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"

#include "core/online/Download.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace std::chrono_literals;
using Mode = LoopbackServer::Mode;

namespace {

// Yields "<missing>" for an absent file, so an empty download can be told apart from a file that
// is not there.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Unlike the configuration test's helper, this one creates no folders.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestDownload : public QObject {
    Q_OBJECT
    TestEnvironment env;
    LoopbackServer server;
    QString target;

private slots:
    // Runs before each test function and each data row, so every row starts from the same target
    // content.
    void init() {
        target = env.path(QStringLiteral("target.dat"));
        writeFile(target, "earlier content");
    }

    void outcomes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("ok");

        // CR LF line ends and non-ASCII bytes make any change to line ends or encoding fail the
        // byte-for-byte comparison.
        const QByteArray doc = QByteArrayLiteral("[info]\r\ncount=1\r\n\x80\xff binary\r\n");
        QTest::newRow("success") << int(Mode::Answer) << 200 << doc << qint64(1000) << true;
        QTest::newRow("empty body") << int(Mode::Answer) << 200 << QByteArray() << qint64(1000) << true;
        QTest::newRow("body without length") << int(Mode::NoLength) << 200 << doc << qint64(1000) << true;
        QTest::newRow("404") << int(Mode::Answer) << 404 << QByteArray("error page") << qint64(1000) << false;
        QTest::newRow("500") << int(Mode::Answer) << 500 << QByteArray("error page") << qint64(1000) << false;
        QTest::newRow("closed mid-body") << int(Mode::CloseMidBody) << 200 << doc << qint64(1000) << false;
        // A 2000-byte body against a 1000-byte limit fails both with and without a declared
        // length, so the limit also applies to the bytes actually received.
        QTest::newRow("over the limit")
            << int(Mode::Answer) << 200 << QByteArray(2000, 'x') << qint64(1000) << false;
        QTest::newRow("over the limit, no length")
            << int(Mode::NoLength) << 200 << QByteArray(2000, 'x') << qint64(1000) << false;
    }

    // A failure never touches the target, and no temporary file is left beside it.
    void outcomes() {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, limit);
        QFETCH(bool, ok);
        server.route("/file", {Mode(mode), status, body});

        // The options are the byte limit and a 5 s timeout.
        QCOMPARE(DownloadFile(server.url(QStringLiteral("/file")), target, {limit, 5s}), ok);
        QCOMPARE(readAll(target), ok ? body : QByteArray("earlier content"));
        // Hidden files are listed as well, so a dot-named temporary file left beside the target
        // would show up.
        QCOMPARE(QDir(env.programFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("target.dat")});
    }

    // A library on this machine keeps the same rules: the whole file or nothing.
    void fileAddresses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("file") << QStringLiteral("article.vbd") << true;
        QTest::newRow("empty file") << QStringLiteral("empty.vbd") << true;
        QTest::newRow("missing file") << QStringLiteral("gone.vbd") << false;
        QTest::newRow("folder") << QStringLiteral("audio") << false;
        QTest::newRow("over the limit") << QStringLiteral("large.vbd") << false;
        QTest::newRow("name with blank and 中文") << QStringLiteral("我的 文章.vbd") << true;
    }

    void fileAddresses() {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        // The library lives under env.root rather than the program folder, so the listing check
        // below still sees only target.dat.
        const QString library = env.root() + QStringLiteral("/library/");
        QDir().mkpath(library + QStringLiteral("audio"));
        writeFile(library + QStringLiteral("article.vbd"), "article\r\n");
        writeFile(library + QStringLiteral("empty.vbd"), {});
        writeFile(library + QStringLiteral("large.vbd"), QByteArray(2000, 'x'));
        writeFile(library + QStringLiteral("我的 文章.vbd"), "mine");
        // The name is appended unescaped to the folder's file URL, so DownloadFile must accept a
        // blank and non-ASCII characters in a file address.
        const QString address = QUrl::fromLocalFile(library).toString() + name;

        // The 1000-byte limit rejects the 2000-byte large.vbd. A folder and a missing file fail as
        // well.
        QCOMPARE(DownloadFile(address, target, {1000, 5s}), ok);
        QCOMPARE(readAll(target), ok ? readAll(library + name) : QByteArray("earlier content"));
        QCOMPARE(QDir(env.programFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("target.dat")});
    }

    void redirectIsFollowed() {
        server.answer("/moved-here", "the real thing");
        // A 302 whose last field is the Location header pointing at /moved-here.
        server.route("/old",
                     {Mode::Answer, 302, {}, 0, server.url(QStringLiteral("/moved-here")).toLatin1()});
        QVERIFY(DownloadFile(server.url(QStringLiteral("/old")), target));
        QCOMPARE(readAll(target), QByteArray("the real thing"));
    }

    void refusedConnectionAndBadAddress() {
        // Binding and then closing a port gives an address where nothing listens, so the
        // connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        QVERIFY(!DownloadFile(QStringLiteral("http://127.0.0.1:%1/x").arg(port), target));
        // Empty text and text that is no address fail with false rather than throwing.
        QVERIFY(!DownloadFile(QString(), target));
        QVERIFY(!DownloadFile(QStringLiteral("no address at all"), target));
        QCOMPARE(readAll(target), QByteArray("earlier content"));
    }

    void missingFolderCreatesNothing() {
        server.answer("/file", "content");
        const QString path = env.path(QStringLiteral("nowhere/target.dat"));
        QVERIFY(!DownloadFile(server.url(QStringLiteral("/file")), path));
        // A failed download does not create the missing parent folder.
        QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("nowhere"))));
    }

    void silentServerTimesOut() {
        server.route("/silent", {Mode::Silent});
        QElapsedTimer clock;
        clock.start();
        // With a 300 ms timeout the 10 s bound only proves the download gives up instead of
        // waiting forever.
        QVERIFY(!DownloadFile(server.url(QStringLiteral("/silent")), target, {1000, 300ms}));
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(readAll(target), QByteArray("earlier content"));
    }

    // A download started inside the wait of another returns first; the outer one still
    // returns its own result.
    void nestedWaitsReturnInnermostFirst() {
        // The timer fires while the outer DownloadFile is still waiting. The expected order shows
        // that its wait runs the event loop, which starts and finishes the inner download before
        // the outer call returns.
        server.route("/slow", {Mode::Answer, 200, "outer", 400});
        server.answer("/fast", "inner");
        const QString inner = env.path(QStringLiteral("inner.dat"));
        QStringList order;
        QTimer::singleShot(50, this, [&] {
            order << QStringLiteral("inner started");
            QVERIFY(DownloadFile(server.url(QStringLiteral("/fast")), inner));
            order << QStringLiteral("inner returned");
        });
        QVERIFY(DownloadFile(server.url(QStringLiteral("/slow")), target));
        order << QStringLiteral("outer returned");
        QCOMPARE(order, (QStringList{QStringLiteral("inner started"), QStringLiteral("inner returned"),
                                     QStringLiteral("outer returned")}));
        QCOMPARE(readAll(target), QByteArray("outer"));
        QCOMPARE(readAll(inner), QByteArray("inner"));
    }

    void startDownloadRunsOnItsOwn() {
        server.route("/later", {Mode::Answer, 200, "installer", 100});
        const QString staged = env.path(QStringLiteral("staged.exe"));
        StartDownload(server.url(QStringLiteral("/later")), staged);
        // StartDownload returns before the file exists. QTRY_COMPARE then polls with the event
        // loop running until the content arrives.
        QVERIFY(!QFile::exists(staged));
        QTRY_COMPARE(readAll(staged), QByteArray("installer"));

        server.route("/broken", {Mode::CloseMidBody, 200, "half an installer"});
        // Waiting for the served count to rise, and then 100 ms more, gives the broken background
        // download time to finish before checking that the target is unchanged.
        const int before = server.answered;
        StartDownload(server.url(QStringLiteral("/broken")), target);
        QTRY_COMPARE(server.answered, before + 1);
        QTest::qWait(100);
        QCOMPARE(readAll(target), QByteArray("earlier content"));
    }

    void makerServerOnThisMachineIsOnline() {
        const QString ini = env.path(QStringLiteral("verbaloom.ini"));
        // Both a loopback server address and the bare folder name "library" must count as online.
        for (const QByteArray& maker : {server.base().toLatin1(), QByteArray("library")}) {
            writeFile(ini, "[hosts]\nmaker_server=" + maker + "\n");
            qputenv("VERBALOOM_CONFIG", ini.toUtf8());
            QVERIFY2(IsOnline(), maker.constData());
        }
    }

    // Last: a quit request stays pending for the rest of the process.
    void quitDuringWaitLetsTheCallerFinish() {
        server.route("/slow", {Mode::Answer, 200, "complete", 300});
        // The quit is posted during the 300-value slow reply. The download must still complete and
        // write its whole file.
        QTimer::singleShot(50, qApp, &QCoreApplication::quit);
        QVERIFY(DownloadFile(server.url(QStringLiteral("/slow")), target));
        QCOMPARE(readAll(target), QByteArray("complete"));
    }
};

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
