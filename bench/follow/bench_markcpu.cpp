// CPU time of reading a text aloud with the word mark against reading it without (5000 words at
// the default rate unless a count is given). Ratio printed last.
#include "FollowRun.h"

#include <QApplication>
#include <QTextStream>

#include <algorithm>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int words = argc > 1 ? std::max(10, atoi(argv[1])) : 5000;
    const QString text = benchText(words);
    const FollowRun without = readAloud(text, false, false);
    const FollowRun with = readAloud(text, true, false);
    out << "words read: " << words << ", " << with.wallMs / 1000 << " s each\n";
    out << "CPU without the mark: " << without.cpuMs << " ms\n";
    out << "CPU with the mark:    " << with.cpuMs << " ms\n";
    out << "ratio with/without: " << with.cpuMs / without.cpuMs << " (budget 1.05)" << Qt::endl;
    return 0;
}
