// CPU time of reading a text aloud with the word mark against reading it without (5000 words at
// the default rate unless a count is given). Each reading runs in a process of its own, so that
// what the first leaves running (the sound server connection) is not charged to the second.
// Ratio printed last.
#include "FollowRun.h"

#include <QApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>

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
    const double without = readInChild(app.applicationFilePath(), words, false);
    const double with = readInChild(app.applicationFilePath(), words, true);
    out << "words read: " << words << '\n';
    out << "CPU without the mark: " << without << " ms\n";
    out << "CPU with the mark:    " << with << " ms\n";
    out << "ratio with/without: " << with / without << " (budget 1.05)" << Qt::endl;
    return 0;
}
