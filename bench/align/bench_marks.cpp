// Marking the sentence pair after a caret move in a 1 MB text, side by side: the mark in both panes, the
// other pane scrolled and everything painted, against the same caret moves without the pairs.
// Prints the figures and, last, the ratio.
#include "SampleTexts.h"
#include "parallel/ParallelMarks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Times {
    double median = 0;
    double p95 = 0;
    double worst = 0;
};

Times summary(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 95 / 100], times.back()};
}

struct Moves {
    Times marking; // until the caret move returns: the pane's own work and the marks set, nothing painted
    Times painted; // until everything is painted
};

// Moves the caret to the given places one after the other.
Moves moveCaret(QPlainTextEdit& pane, const std::vector<int>& positions) {
    std::vector<double> marking;
    std::vector<double> painted;
    for (int position : positions) {
        QElapsedTimer timer;
        timer.start();
        QTextCursor cursor = pane.textCursor();
        cursor.setPosition(position);
        pane.setTextCursor(cursor);
        marking.push_back(double(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        painted.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return {summary(marking), summary(painted)};
}

void print(const char* what, const char* how, const Moves& moves) {
    std::printf("%s, %s: %.2f / %.2f / %.2f ms; painted %.2f / %.2f / %.2f ms (median / 95th percentile / "
                "worst)\n",
                what, how, moves.marking.median, moves.marking.p95, moves.marking.worst, moves.painted.median,
                moves.painted.p95, moves.painted.worst);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto [sampleLeft, sampleRight] = sampleTexts();
    if (sampleLeft.isEmpty()) {
        std::printf("no sample articles found\n");
        return 1;
    }
    QString left;
    QString right;
    while (left.toUtf8().size() < 1024 * 1024) {
        left += sampleLeft + QStringLiteral("\n\n");
        right += sampleRight + QStringLiteral("\n\n");
    }

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* leftPane = new QPlainTextEdit(left, &window);
    auto* rightPane = new QPlainTextEdit(right, &window);
    layout->addWidget(leftPane);
    layout->addWidget(rightPane);
    ParallelMarks marks(*leftPane, *rightPane);
    window.resize(1200, 800);
    window.show();
    leftPane->setFocus();
    QElapsedTimer wait;
    wait.start();
    while ((!leftPane->hasFocus() || !window.isVisible()) && wait.elapsed() < 5000)
        QApplication::processEvents();

    // Places all over the text, in a fixed order, so the other pane has to scroll far each time.
    std::vector<int> positions;
    quint32 seed = 12345;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1664525u + 1013904223u;
        positions.push_back(int(seed % quint32(std::min(left.size(), right.size()))));
    }

    // Sentence by sentence through a stretch of the text, as a reader goes, and jumps all over it, so
    // that the other pane has to scroll far each time.
    marks.setPairing(true);
    wait.restart();
    while (!marks.isCurrent() && wait.elapsed() < 10000)
        QApplication::processEvents();
    std::vector<int> steps;
    for (qsizetype i = 5000; i < 5200 && i < marks.alignment().leftSentences.size(); ++i)
        steps.push_back(int(marks.alignment().leftSentences[i].start));
    marks.setPairing(false);

    // A first pass lays out every place once, which the pane does whether or not pairs are marked.
    rightPane->setFocus();
    moveCaret(*rightPane, positions);
    leftPane->setFocus();
    moveCaret(*leftPane, positions);
    moveCaret(*leftPane, steps);
    const Moves plainSteps = moveCaret(*leftPane, steps);
    const Moves plainJumps = moveCaret(*leftPane, positions);
    marks.setPairing(true);
    const Moves markedSteps = moveCaret(*leftPane, steps);
    const Moves markedJumps = moveCaret(*leftPane, positions);

    std::printf("text: %.1f MB English, %.1f MB Chinese (UTF-8), %lld sentence pairs\n",
                double(left.toUtf8().size()) / 1048576, double(right.toUtf8().size()) / 1048576,
                qlonglong(marks.alignment().beads.size()));
    print("caret to the next sentence", "without pairs (baseline)", plainSteps);
    print("caret to the next sentence", "pair marked, other pane scrolled (budget 16 ms)", markedSteps);
    print("caret jumps across the text", "without pairs (baseline)", plainJumps);
    print("caret jumps across the text", "pair marked, other pane scrolled (budget 16 ms)", markedJumps);
    std::printf("ratio marked / plain, next sentence, painted (median): %.2f\n",
                markedSteps.painted.median / plainSteps.painted.median);
    return 0;
}
