// The lag from a word's first sample leaving the audio sink to its mark in the pane, while the
// voice reads a text at the default rate (5000 words unless a count is given). The sink's clock
// is watched every millisecond beside the mark; ratio of the median lag to the 30 ms budget last.
#include "FollowRun.h"

#include <QApplication>
#include <QTextStream>

#include <algorithm>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int words = argc > 1 ? std::max(10, atoi(argv[1])) : 5000;
    FollowRun run = readAloud(benchText(words), true, true);
    std::sort(run.lagsMs.begin(), run.lagsMs.end());
    if (run.lagsMs.empty()) {
        out << "no word was marked" << Qt::endl;
        return 1;
    }
    const double median = run.lagsMs[run.lagsMs.size() / 2];
    out << "words read: " << words << " in " << run.wallMs / 1000 << " s, marks timed: " << run.lagsMs.size()
        << '\n';
    out << "mark lag median " << median << " ms (budget 30), 99th percentile "
        << run.lagsMs[run.lagsMs.size() * 99 / 100] << " ms, worst " << run.lagsMs.back()
        << " ms (budget 60)\n";
    out << "marks over 10 ms late: " << run.lateMarks.size() << '\n';
    // Marks up to 10 ms late are not listed: the latest of them counts as it is.
    const auto small = std::upper_bound(run.lagsMs.begin(), run.lagsMs.end(), 10.0);
    double worstUnheld = small == run.lagsMs.begin() ? 0 : *(small - 1);
    for (const auto& [due, lag] : run.lateMarks) {
        const bool held = run.heldByMachine(due, lag);
        if (!held)
            worstUnheld = std::max(worstUnheld, lag);
        out << "  due at " << due << " ms into the reading, " << lag << " ms late"
            << (held ? ", while the whole process was held up" : "") << '\n';
    }
    out << "the whole process held up more than 20 ms: " << run.machineStalls.size() << " times\n";
    for (const auto& [from, to] : run.machineStalls)
        if (to - from > 50)
            out << "  " << to - from << " ms, from " << from << " ms\n";
    out << "worst mark lag outside those: " << worstUnheld << " ms\n";
    out << "longest time the sink's clock went unwatched: " << run.worstLookGapMs << " ms, ending at "
        << run.worstLookGapAtMs << " ms\n";
    out << "ratio median lag/budget: " << median / 30 << Qt::endl;
    return 0;
}
