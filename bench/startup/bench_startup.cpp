// Launch of Lectern until its main window is first exposed, against a bare Qt main window
// launched the same way (same environment, same platform). Median of several alternating runs.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 15; // a start varies by several milliseconds; the median of many is steady

// Nanoseconds on the steady clock; launch subtracts this from the number the program prints, so
// the program must read the same monotonic clock.
long long monotonicNow() {
    return std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds from the launch to the program's "shown" line.
std::optional<double> launch(const QString& program, const QProcessEnvironment& environment) {
    // Stdout is captured and stderr forwarded to the bench's own.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long started = monotonicNow();
    process.start(program, {});
    // The program must exit by itself within 60 s; only the moment it reports counts, not its
    // exit. On timeout it is killed and reaped, giving no time.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        // Example: started at 5000000000 ns and a line "shown 5120000000" give 120 ms.
        if (line.startsWith("shown "))
            return (line.mid(6).toLongLong() - started) / 1e6;
    }
    // No "shown" line also counts as a failed launch.
    return std::nullopt;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle; never called empty, as each list holds kRuns values.
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("verbaloom.ini")));
    config.open(QIODevice::WriteOnly);
    // Both hosts point at the local machine, so any request at startup stays there.
    config.write("[hosts]\nmaker_server=http://127.0.0.1:9\ndownload_site=http://127.0.0.1:9\n");
    config.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VERBALOOM_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VERBALOOM_PROGRAM_FOLDER"), dir.path());
    environment.insert(QStringLiteral("VERBALOOM_CONFIG"), config.fileName());
    // The config home sits in the temporary folder, so neither program reads or writes the user's
    // own settings.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // With neither a display nor a chosen platform, both programs run offscreen, sharing one
    // environment.
    if (!environment.contains(QStringLiteral("DISPLAY")) &&
        !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Prints xcb when no platform is set.
    out << "platform: " << environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"))
        << "\n";

    const QString lectern = QStringLiteral(LECTERN_PATH);
    const QString bare = QStringLiteral(BARE_WINDOW_PATH);
    // One untimed launch of each fills the file cache.
    if (!launch(lectern, environment) || !launch(bare, environment)) {
        out << "a program did not report its shown window\n";
        return 1;
    }
    std::vector<double> lecternTimes;
    std::vector<double> bareTimes;
    // Launches alternate so that a slow stretch of the machine slows both series alike.
    for (int i = 0; i < kRuns; ++i) {
        const auto a = launch(lectern, environment);
        const auto b = launch(bare, environment);
        if (!a || !b) {
            out << "a program did not report its shown window\n";
            return 1;
        }
        lecternTimes.push_back(*a);
        bareTimes.push_back(*b);
    }
    const double ours = median(lecternTimes);
    const double baseline = median(bareTimes);
    out << "Lectern to its shown main window: " << ours << " ms (median of " << kRuns << ")\n";
    out << "bare Qt main window: " << baseline << " ms\n";
    // A ratio of 1.5 means Lectern takes half again as long as the bare window.
    out << "Lectern / bare window ratio: " << ours / baseline << " (goal at most 1.5)" << Qt::endl;
    return 0;
}
