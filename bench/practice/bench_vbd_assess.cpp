// "vbd assess" of one sentence, the recogniser's loading included: the program is run as a child
// process, with the rule table and with an empty one (the same decoding without the wrong ways).
// Prints the CPU and wall times of each and their ratio last.
#include "core/recognition/SyntheticTakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// CPU time is the child's user plus system time; wall time runs from just before the fork until
// the wait returns.
struct Times {
    double cpuMs = 0;
    double wallMs = 0;
};

std::optional<Times> RunVbd(const QStringList& args) {
    std::vector<QByteArray> bytes{QByteArray(VBD_PROGRAM)};
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    // The pointers point into the byte arrays, so they are taken only once bytes is complete and
    // must outlive execv.
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    // execv needs the argument array ended by a null pointer.
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    const pid_t child = fork();
    if (child == 0) {
        // Only stdout goes to /dev/null, so the JSON stays out of the report while errors still
        // show.
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(VBD_PROGRAM, argv.data());
        // Exit code 127 marks a failed exec, which the status check below treats as a failed run.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the child's own usage, so the bench's CPU time is not counted.
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    // Example: 0 s user and 1 s system, 300000 and 250000 microseconds, give 1000 + 550 = 1550 ms.
    return Times{double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3,
                 double(clock.nsecsElapsed()) / 1e6};
}

// The median of a few runs.
std::optional<Times> Median(const QStringList& args) {
    // Any failed run aborts; otherwise the run with the middle CPU time of five is kept, its wall
    // time taken along with it.
    std::vector<Times> runs;
    for (int i = 0; i < 5; ++i) {
        const auto t = RunVbd(args);
        if (!t)
            return std::nullopt;
        runs.push_back(*t);
    }
    std::sort(runs.begin(), runs.end(), [](const Times& a, const Times& b) { return a.cpuMs < b.cpuMs; });
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString sentence = QStringLiteral("I think the weather will be fine tomorrow morning.");
    // The spoken words differ from the expected sentence in one word, so the assessment has
    // something to find.
    const auto take = testsignal::SayWith(
        QStringLiteral("flite:slt"), QStringLiteral("I sink the weather will be fine tomorrow morning."));
    if (!take)
        return 1;
    const QString wave = dir.filePath(QStringLiteral("take.wav"));
    practice::WriteWaveFile(*take, wave);
    const QString empty = dir.filePath(QStringLiteral("none.tsv"));
    // Opening for writing leaves an empty rules file.
    QFile(empty).open(QIODevice::WriteOnly);

    const QStringList args{
        QStringLiteral("assess"), QStringLiteral("--text"), sentence, QStringLiteral("--audio"), wave,
        QStringLiteral("--json")};
    const auto hints = Median(args);
    const auto plain = Median(args + QStringList{QStringLiteral("--rules"), empty});
    if (!hints || !plain)
        return 1;
    out << "take of " << take->durationMs() / 1000 << " s\n";
    out << "vbd assess, model loading included: " << hints->cpuMs << " ms CPU, " << hints->wallMs
        << " ms wall (budget 1000 ms)\n";
    out << "the same without the wrong ways: " << plain->cpuMs << " ms CPU, " << plain->wallMs
        << " ms wall\n";
    // Above 1 means the rules table costs CPU beyond the plain decoding.
    out << "assess / plain decoding ratio (CPU): " << hints->cpuMs / plain->cpuMs << Qt::endl;
    return 0;
}
