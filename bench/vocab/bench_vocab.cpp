// Word glosses and word marks, each against a baseline measured in the same run:
//  - look-up: the reader's look-up of a word from a text (its forms tried in turn) in a generated
//    dictionary of 500 000 entries, cold (opening the file) and warm, against the sqlite3 shell
//    running the same statements on the same file;
//  - marking: judging every word of a 1 MB text, against a plain scan that only counts its words.
#include "core/words/VocabularyMarks.h"
#include "core/words/WordForms.h"
#include "core/words/WordGlossary.h"

#include "BenchWords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>

namespace {

// The machine may be shared: the thread's own processor time shows the work without the waiting.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dict.mdb"));
    QElapsedTimer clock;
    clock.start();
    GenerateWordDatabase(path, 500000);
    out << "dictionary: 500000 entries generated in " << clock.elapsed() << " ms\n";

    // The probes: found at once, found after a few forms, and not found at all (every form tried).
    const QStringList probes = {QStringLiteral("went"), QStringLiteral("Children"), QStringLiteral("studied"),
                                QStringLiteral("happiest"), QStringLiteral("zqxwvutsing")};

    // Cold: open the file and look the probes up, as the first popup of a run does.
    QList<double> cold;
    for (int run = 0; run < 5; ++run) {
        clock.restart();
        WordGlossary glossary(path);
        for (const QString& probe : probes)
            glossary.lookUp(probe);
        cold << clock.nsecsElapsed() / 1e6;
    }
    // Warm: the connection kept open, as every later popup.
    QList<double> warm;
    {
        WordGlossary glossary(path);
        for (int run = 0; run < 200; ++run) {
            clock.restart();
            glossary.lookUp(probes.at(run % probes.size()));
            warm << clock.nsecsElapsed() / 1e6;
        }
    }
    const double worstWarm = *std::max_element(warm.begin(), warm.end());
    out << "look-up, cold (open + " << probes.size() << " words): median " << median(cold) << " ms\n";
    out << "look-up, warm (one word): median " << median(warm) << " ms, worst " << worstWarm
        << " ms (budget 50 ms)\n";

    // The same statements through the sqlite3 shell, one process per run.
    QString script;
    for (const QString& probe : probes)
        for (const QString& form : WordForms(probe)) {
            QString quoted = form;
            quoted.replace(QLatin1Char('\''), QLatin1String("''"));
            script += QStringLiteral("SELECT 单词, 音标, 解释 FROM 英语单词 WHERE 单词 = '%1' COLLATE NOCASE "
                                     "ORDER BY rowid LIMIT 1;\n")
                          .arg(quoted);
        }
    QList<double> shell;
    for (int run = 0; run < 5; ++run) {
        QProcess sqlite;
        clock.restart();
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path});
        sqlite.write(script.toUtf8());
        sqlite.closeWriteChannel();
        if (!sqlite.waitForFinished(30000) || sqlite.exitCode() != 0)
            qFatal("the sqlite3 shell failed");
        shell << clock.nsecsElapsed() / 1e6;
    }
    out << "sqlite3 shell, same statements: median " << median(shell) << " ms\n";

    // Marking.
    const QString text = GenerateWordText(1 << 20);
    clock.restart();
    const QSet<QString> headwords = WordGlossary(path).headwords();
    out << "head words read once per run: " << headwords.size() << " in " << clock.elapsed() << " ms\n";
    const QSet<QString> notebook = {QStringLiteral("child"), QStringLiteral("study"), QStringLiteral("go")};
    QList<double> marking, markingCpu, scanning, scanningCpu;
    qsizetype marks = 0, words = 0;
    for (int run = 0; run < 5; ++run) {
        double cpu = threadCpuMs();
        clock.restart();
        marks = MarkVocabulary(text, headwords, notebook).size();
        marking << clock.nsecsElapsed() / 1e6;
        markingCpu << threadCpuMs() - cpu;
        // Baseline: one pass that only counts the runs of letters.
        cpu = threadCpuMs();
        clock.restart();
        words = 0;
        bool inWord = false;
        for (const QChar c : text) {
            const bool letter = c.isLetter();
            words += letter && !inWord;
            inWord = letter;
        }
        scanning << clock.nsecsElapsed() / 1e6;
        scanningCpu << threadCpuMs() - cpu;
    }
    out << "marking " << text.size() << " characters: median " << median(marking) << " ms wall, "
        << median(markingCpu) << " ms processor, " << marks << " marks (budget 200 ms)\n";
    out << "plain scan of the same text: median " << median(scanning) << " ms wall, " << median(scanningCpu)
        << " ms processor, " << words << " words\n";

    out << "ratio look-up cold / sqlite3 shell: " << median(cold) / median(shell) << "\n";
    out << "ratio marking / plain scan: " << median(marking) / median(scanning) << "\n";
    return 0;
}
