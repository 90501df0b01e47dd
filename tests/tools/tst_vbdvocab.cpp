/*
 * Runs "vbd vocab" and "vbd lookup" as child processes against small dictionaries built here as
 * SQLite files. vocab turns a document into a list of lemmas with their forms, counts, IPA and
 * Chinese gloss from the dictionary, with a WordNet definition only for lemmas the dictionary
 * lacks and a flag for names. Words of excessive length are reported and left out. Output is
 * either a JSON array or tab-separated lines. lookup resolves one word through the dictionary,
 * WordNet and spelling suggestions. Relative names such as article.vbd work only because every run
 * uses env.programFolder() as its working directory, where initTestCase writes the files.
 */
#include "VbdRun.h"
#include "support/TestEnvironment.h"

#include "core/documents/ReadingDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The inner block destroys the database handle and the query before removeDatabase, which Qt needs
// so the connection is no longer in use when it is removed. The fixed connection name means only
// one fixture connection exists at a time.
void makeDictionary(const QString& path, const QStringList& rows) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fixture"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // COLLATE NOCASE on the headword lets "The" in the text match the row stored as "the". The
        // three columns hold headword, IPA and gloss in that order, as the rows show.
        QVERIFY(q.exec(u"CREATE TABLE 英语单词 (单词 TEXT NOT NULL COLLATE NOCASE, 音标 TEXT, 解释 TEXT)"_s));
        QVERIFY(q.prepare(u"INSERT INTO 英语单词 VALUES (?, ?, ?)"_s));
        for (const QString& row : rows) {
            // Each row is headword|IPA|gloss. The gloss keeps a backslash-n pair as two
            // characters, which the expected output shows as a real line break.
            const QStringList fields = row.split(u'|');
            for (int i = 0; i < 3; ++i)
                q.bindValue(i, fields.value(i));
            QVERIFY(q.exec());
        }
    }
    QSqlDatabase::removeDatabase(u"fixture"_s);
}

} // namespace

class VbdVocabTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    VbdRun vbd(const QStringList& args, const QByteArray& input = {}) {
        return RunVbd(env.programFolder(), args, input);
    }

private slots:
    void initTestCase() {
        // Found as the reader finds it: in the current folder.
        makeDictionary(env.path(u"dict.mdb"_s), {u"child|/tʃaɪld/|n. 孩子\\nn. 儿童"_s, u"go|/ɡəʊ/|v. 去"_s,
                                                 u"the|/ðə/|art. 这"_s, u"play|/pleɪ/|v. 玩"_s});
        // other.mdb knows only "the", with a different IPA and gloss, so output drawn from it is
        // easy to tell apart.
        makeDictionary(env.path(u"other.mdb"_s), {u"the|/ði/|定冠词"_s});
        ReadingDocument document;
        // The 10000 q's join straight onto "3rd! " and form one 10000-letter word, which must be
        // reported as too long and left out of the list.
        document.left =
            u"The children went out. The child goes to play; children played.\nZorbl the 3rd! "_s +
            QString(10000, u'q');
        WriteDocumentFile(env.path(u"article.vbd"_s), document);
    }

    void jsonList() {
        const VbdRun run = vbd({u"vocab"_s, u"article.vbd"_s, u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(u"too long"_s), qPrintable(run.err)); // the 10 000 letters
        const QJsonArray list = QJsonDocument::fromJson(run.out.toUtf8()).array();
        QStringList lines;
        for (const QJsonValue& value : list) {
            const QJsonObject item = value.toObject();
            QStringList forms;
            for (const QJsonValue& form : item[u"forms"_s].toArray())
                forms << form.toString();
            // Flattens each item to "lemma [forms] count ipa chinese" so the whole list compares
            // at once; items without dictionary entries end in two spaces.
            lines << u"%1 [%2] %3 %4 %5"_s.arg(item[u"lemma"_s].toString(), forms.join(u','))
                         .arg(item[u"count"_s].toInt())
                         .arg(item[u"ipa"_s].toString(), item[u"chinese"_s].toString());
        }
        // Counts add up the forms: child gets children twice and child once, which is 3; the gets
        // The, The and the, which is 3. Lemmas found in the dictionary come first and in
        // alphabetical order, then the rest alphabetically. Forms keep the order of first
        // appearance, and "3rd" is not listed.
        QCOMPARE(lines, (QStringList{u"child [children,child] 3 /tʃaɪld/ n. 孩子\nn. 儿童"_s,
                                     u"go [went,goes] 2 /ɡəʊ/ v. 去"_s,
                                     u"play [play,played] 2 /pleɪ/ v. 玩"_s, u"the [the] 3 /ðə/ art. 这"_s,
                                     u"out [out] 1  "_s, u"to [to] 1  "_s, u"zorbl [zorbl] 1  "_s}));
        // WordNet defines what the word list lacks, and only that.
        QStringList defined;
        for (const QJsonValue& value : list)
            if (!value.toObject()[u"english"_s].toString().isEmpty())
                defined << value.toObject()[u"lemma"_s].toString();
        // Of out, to and zorbl only "out" gets a WordNet definition; dictionary lemmas get none.
        QCOMPARE(defined, QStringList{u"out"_s});
        // "Zorbl" keeps its capital wherever it stands: a name.
        QStringList names;
        for (const QJsonValue& value : list)
            if (value.toObject()[u"name"_s].toBool())
                names << value.toObject()[u"lemma"_s].toString();
        QCOMPARE(names, QStringList{u"zorbl"_s});
    }

    void textAndChosenDictionary() {
        const VbdRun run = vbd({u"vocab"_s, u"article.vbd"_s, u"--dict"_s, env.path(u"other.mdb"_s)});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        // Plain form is tab-separated: lemma, count, IPA, gloss, forms. With other.mdb only "the"
        // has an entry; the other forms stay apart as children, child, went, goes, play, played,
        // out, to and zorbl, which makes 10 lines in all.
        QCOMPARE(lines.first(), u"the\t3\t/ði/\t定冠词\tthe"_s);
        QCOMPARE(lines.size(), 10); // without entries, the forms stay apart
    }

    void errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // on stdout for exit 0, on stderr otherwise
        QTest::newRow("help") << QStringList{u"vocab"_s, u"--help"_s} << 0 << u"usage: vbd vocab"_s;
        QTest::newRow("no input") << QStringList{u"vocab"_s} << 1 << u"no input"_s;
        QTest::newRow("unknown option")
            << QStringList{u"vocab"_s, u"a.vbd"_s, u"--csv"_s} << 1 << u"unknown option --csv"_s;
        QTest::newRow("--dict without value")
            << QStringList{u"vocab"_s, u"a.vbd"_s, u"--dict"_s} << 1 << u"needs a value"_s;
        // A missing document exits 1 and the message names it.
        QTest::newRow("missing document") << QStringList{u"vocab"_s, u"none.vbd"_s} << 1 << u"none.vbd"_s;
        QTest::newRow("missing dictionary")
            << QStringList{u"vocab"_s, u"article.vbd"_s, u"--dict"_s, u"no.mdb"_s} << 1
            << u"找不到词典文件"_s;
        // An existing file that is a document, not a dictionary, gets a different message than a
        // missing one.
        QTest::newRow("not a dictionary")
            << QStringList{u"vocab"_s, u"article.vbd"_s, u"--dict"_s, u"article.vbd"_s} << 1
            << u"不是词典文件"_s;
    }
    void errors() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const VbdRun run = vbd(args);
        QCOMPARE(run.exitCode, exitCode);
        // For help, the usage text is on stdout; for failures the message is on stderr.
        const QString& text = exitCode == 0 ? run.out : run.err;
        QVERIFY2(text.contains(message), qPrintable(text));
    }

    // One word through every source: the Chinese list, WordNet, and Hunspell's suggestions.
    void lookupJson_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("lemma");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("englishHas");
        QTest::addColumn<bool>("name");
        QTest::addColumn<QString>("suggested");
        // children shows its Chinese gloss under lemma child; pandemics is reduced to pandemic and
        // defined only in English; recieve keeps its own spelling as lemma and gets receive among
        // its suggestions; Paris is lowercased and flagged as a name.
        QTest::newRow("chinese") << u"children"_s << u"child"_s << u"n. 孩子\nn. 儿童"_s << QString() << false
                                 << QString();
        QTest::newRow("english only")
            << u"pandemics"_s << u"pandemic"_s << QString() << u"epidemic"_s << false << QString();
        QTest::newRow("misspelt") << u"recieve"_s << u"recieve"_s << QString() << QString() << false
                                  << u"receive"_s;
        QTest::newRow("name") << u"Paris"_s << u"paris"_s << QString() << QString() << true << QString();
    }
    void lookupJson() {
        QFETCH(QString, word);
        QFETCH(QString, lemma);
        QFETCH(QString, chinese);
        QFETCH(QString, englishHas);
        QFETCH(bool, name);
        QFETCH(QString, suggested);
        const VbdRun run = vbd({u"lookup"_s, word, u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(o.value(u"word"_s).toString(), word);
        QCOMPARE(o.value(u"lemma"_s).toString(), lemma);
        QCOMPARE(o.value(u"chinese"_s).toString(), chinese);
        // An empty englishHas means no English definition is expected; since contains("") always
        // holds, the next check only matters when a word is given.
        QCOMPARE(o.value(u"english"_s).toString().isEmpty(), englishHas.isEmpty());
        QVERIFY(o.value(u"english"_s).toString().contains(englishHas));
        QCOMPARE(o.value(u"name"_s).toBool(), name);
        const QJsonArray suggestions = o.value(u"suggestions"_s).toArray();
        // Suggestions appear exactly when one is expected, and then the expected word must be
        // among them.
        QCOMPARE(suggestions.isEmpty(), suggested.isEmpty());
        if (!suggested.isEmpty())
            QVERIFY(suggestions.contains(suggested));
        // The ipa key is present even when it is empty.
        QVERIFY(o.contains(u"ipa"_s));
    }
    void lookupErrors() {
        // lookup with no word is a usage error (exit 2); a --dict file that does not exist exits
        // 1.
        QCOMPARE(vbd({u"lookup"_s}).exitCode, 2);
        QCOMPARE(vbd({u"lookup"_s, u"word"_s, u"--dict"_s, u"missing.mdb"_s}).exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(VbdVocabTest)
#include "tst_vbdvocab.moc"
