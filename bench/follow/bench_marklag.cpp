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
    for (size_t i = 0; i < std::min<size_t>(run.lateMarks.size(), 10); ++i)
        out << "  due at " << run.lateMarks[i].first << " ms into the reading, " << run.lateMarks[i].second
            << " ms late\n";
    out << "longest time the sink's clock went unwatched: " << run.worstLookGapMs << " ms, ending at "
        << run.worstLookGapAtMs << " ms\n";
    out << "ratio median lag/budget: " << median / 30 << Qt::endl;
    return 0;
}
