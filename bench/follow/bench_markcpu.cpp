// CPU time of reading a text aloud with the word mark against reading it without (5000 words at
// the default rate unless a count is given). Each reading runs in a process of its own, so that
// what the first leaves running (the sound server connection) is not charged to the second. The
// two kinds alternate over several rounds (3 unless given) and the medians are compared, since a
// reading costs the CPU so little that one run of each is mostly noise. Ratio printed last.
#include "FollowRun.h"

#include <QApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double readInChild(const QString& program, int words, bool mark) {
    QProcess child;
    child.start(program,
                {QStringLiteral("--one"), QString::number(words), mark ? QStringLiteral("mark") : QString()});
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--one")) {
        const FollowRun run =
            readAloud(benchText(args.value(2).toInt()), args.value(3) == QLatin1String("mark"), false);
        out << run.cpuMs << Qt::endl;
        return 0;
    }
    const int words = argc > 1 ? std::max(10, atoi(argv[1])) : 5000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    std::vector<double> without;
    std::vector<double> with;
    for (int r = 0; r < rounds; ++r) {
        without.push_back(readInChild(app.applicationFilePath(), words, false));
        with.push_back(readInChild(app.applicationFilePath(), words, true));
        out << "round " << r + 1 << ": without " << without.back() << " ms, with " << with.back() << " ms"
            << Qt::endl;
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    out << "words read: " << words << ", rounds: " << rounds << '\n';
    out << "CPU without the mark, median: " << median(without) << " ms\n";
    out << "CPU with the mark, median:    " << median(with) << " ms\n";
    out << "ratio with/without: " << median(with) / median(without) << " (budget 1.05)" << Qt::endl;
    return 0;
}
