// The reader's windows with a 500 000-entry word database, each against a baseline in the same run:
//  - the gloss popup: from the resting pointer to the popup laid out and painted, against the
//    sqlite3 shell running the popup's statements on the same file;
//  - marking a 1 MB left text: the longest the GUI thread is kept from its events (a key stroke would
//    wait that long) while the marks are made, against the same measure while the pane only idles.
#include "BenchWords.h"

#include "core/words/WordForms.h"
#include "panes/PaneMarks.h"
#include "vocab/GlossPopup.h"
#include "vocab/VocabularyMarker.h"
#include "vocab/VocabularyServices.h"
#include "vocab/WordGlosses.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The longest gap between ticks of a 1 ms timer until done() holds or limitMs passes.
double longestStall(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock, total;
    double worst = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        worst = std::max(worst, clock.nsecsElapsed() / 1e6);
        clock.restart();
    });
    clock.start();
    total.start();
    tick.start();
    while (!done() && total.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return std::max(worst, clock.nsecsElapsed() / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dict.mdb"));
    GenerateWordDatabase(path, 500000);

    QPlainTextEdit pane;
    pane.resize(900, 700);
    VocabularyServices services([path] { return path; }, dir.filePath(QStringLiteral("notebook.sqlite")));
    WordGlosses glosses(pane, services, {});
    pane.setPlainText(QStringLiteral("The children went home and studied happily. Zqxwvut was there.\n"));
    pane.show();
    QCoreApplication::processEvents();

    // Each word of the first line in turn, as the pointer rests on it; the first opens the file.
    const QString line = pane.document()->firstBlock().text();
    QList<double> popups;
    double first = 0;
    for (int run = 0; run < 60; ++run) {
        QTextCursor cursor(pane.document());
        const qsizetype at = line.indexOf(QLatin1Char(' '), (run * 7) % (line.size() - 10));
        cursor.setPosition(static_cast<int>(std::max<qsizetype>(0, at - 2)));
        const QPoint point = pane.cursorRect(cursor).center();
        glosses.popup().hide();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        if (!glosses.showAt(point))
            continue;
        glosses.popup().repaint(); // laid out and painted
        const double ms = clock.nsecsElapsed() / 1e6;
        if (run == 0)
            first = ms;
        else
            popups << ms;
    }
    const double worst = *std::max_element(popups.begin(), popups.end());
    out << "gloss popup after the hover delay: first (opens dict.mdb) " << first << " ms, then median "
        << median(popups) << " ms, worst " << worst << " ms (budget 50 ms)\n";

    QString script;
    for (const QString& word : line.split(QLatin1Char(' ')))
        for (const QString& form : WordForms(word))
            script += QStringLiteral(
                          "SELECT 单词, 音标, 解释 FROM 英语单词 WHERE 单词 = '%1' COLLATE NOCASE LIMIT 1;\n")
                          .arg(QString(form).replace(QLatin1Char('\''), QLatin1String("''")));
    QList<double> shell;
    for (int run = 0; run < 5; ++run) {
        QProcess sqlite;
        QElapsedTimer clock;
        clock.start();
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path});
        sqlite.write(script.toUtf8());
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(30000);
        shell << clock.nsecsElapsed() / 1e6;
    }
    out << "sqlite3 shell, the same look-ups of the line's words: median " << median(shell) << " ms\n";

    // Marking: first run reads the head words, later runs follow typing.
    pane.setPlainText(GenerateWordText(1 << 20));
    VocabularyMarker marker(pane, services);
    int marked = 0;
    QObject::connect(&marker, &VocabularyMarker::marked, [&](int) { ++marked; });
    longestStall([] { return false; }, 1000); // the pane lays the new text out
    const double idle = longestStall([] { return false; }, 1000);
    QElapsedTimer clock;
    clock.start();
    marker.setEnabled(true);
    const double firstStall = longestStall([&] { return marked >= 1; }, 60000);
    const double firstMs = clock.elapsed();
    pane.moveCursor(QTextCursor::End);
    longestStall([] { return false; }, 500);
    clock.restart();
    pane.insertPlainText(QStringLiteral(" more words typed"));
    const double typingStall = longestStall([&] { return marked >= 2; }, 60000);
    const double againMs = clock.elapsed();
    out << "marking 1 MB: first marks after " << firstMs << " ms (head words read once), after typing "
        << againMs << " ms including the " << VocabularyMarker::kSettleMs << " ms pause; "
        << PaneMarks::of(pane).layer(PaneMarks::Vocabulary).size() << " marks\n";
    out << "longest wait of the GUI thread: while marking first " << firstStall << " ms, after typing "
        << typingStall << " ms, while idle " << idle << " ms\n";

    out << "ratio popup (median) / sqlite3 shell: " << median(popups) / median(shell) << "\n";
    out << "ratio GUI wait while marking / while idle: "
        << std::max(firstStall, typingStall) / std::max(idle, 1.0) << "\n";
    return 0;
}
