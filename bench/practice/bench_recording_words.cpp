// Timing the words of a half-hour reading by another synthesiser (flite's rms voice, uneven
// pauses), against reading and resampling the same file, which any alignment has to do first.
// The alignment runs in a child process, so that its peak memory is its own. Prints the time,
// the peak, how close the word starts come, and the ratio of CPU times last. The reading is kept
// in the temporary folder, since flite takes minutes to make it.
#include "BenchText.h"
#include "core/practice/FliteReading.h"

#include "core/practice/RecordingAlignment.h"
#include "core/timeline/TimedExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTextStream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

using namespace practice;

namespace {

constexpr int kWords = 4600; // about half an hour as flite reads

// Aligns the recording with the text and writes the timeline beside it.
int alignInChild(const QString& wave, const QString& textFile, const QString& out) {
    QFile textIn(textFile);
    if (!textIn.open(QIODevice::ReadOnly))
        return 2;
    const QString text = QString::fromUtf8(textIn.readAll());
    const auto timeline = AlignRecording(text, Resampled(ReadRecording(wave), kAnalysisRate));
    QFile json(out);
    if (!timeline || !json.open(QIODevice::WriteOnly))
        return 3;
    json.write(ToTimelineJson(*timeline, text));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--align")
        return alignInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]));
    QTextStream out(stdout);
    const QString text = LibraryText(kWords);
    const QString folder = QDir::temp().filePath(QStringLiteral("verbaloom-bench-recording-words"));
    QDir().mkpath(folder);
    const QString wave = folder + QStringLiteral("/reading.wav");
    const QString textFile = folder + QStringLiteral("/text.txt");
    const QString result = folder + QStringLiteral("/timeline.json");

    // The reading takes flite minutes to make: it is kept beside the text it reads, with its truth.
    const QString truthFile = folder + QStringLiteral("/truth.txt");
    testsignal::TimedReading reading;
    QFile textIn(textFile), truthIn(truthFile);
    if (textIn.open(QIODevice::ReadOnly) && QString::fromUtf8(textIn.readAll()) == text &&
        truthIn.open(QIODevice::ReadOnly) && QFile::exists(wave)) {
        reading.audio = ReadRecording(wave);
        for (const QByteArray& line : truthIn.readAll().split('\n'))
            if (!line.isEmpty())
                reading.wordStartsMs.push_back(line == "nan" ? std::nan("") : line.toDouble());
    } else {
        out << "making a reading of " << kWords << " words with flite..." << Qt::endl;
        reading = testsignal::FliteReading(text, QStringLiteral("rms"),
                                           {250, 1800, 400, 900, 150, 1200, 600, 2500}, 7);
        WriteWaveFile(reading.audio, wave);
        QFile textOut(textFile), truthOut(truthFile);
        if (!textOut.open(QIODevice::WriteOnly) || textOut.write(text.toUtf8()) < 0 ||
            !truthOut.open(QIODevice::WriteOnly))
            return 1;
        for (const double start : reading.wordStartsMs)
            truthOut.write(std::isnan(start) ? "nan\n" : QByteArray::number(start) + '\n');
    }
    out << "recording: " << reading.audio.durationMs() / 60000 << " minutes, " << reading.wordStartsMs.size()
        << " words" << Qt::endl;

    // The baseline: reading the file and bringing it to the rate the alignment works at.
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = CpuMs();
    const AudioClip decoded = Resampled(ReadRecording(wave), kAnalysisRate);
    const double decodingMs = double(clock.nsecsElapsed()) / 1e6;
    const double decodingCpuMs = CpuMs() - cpuBefore;

    clock.start();
    const pid_t child = fork();
    if (child == 0) {
        execl(argv[0], argv[0], "--align", qPrintable(wave), qPrintable(textFile), qPrintable(result),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double aligningMs = double(clock.nsecsElapsed()) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        out << "the alignment failed" << Qt::endl;
        return 1;
    }

    QFile json(result);
    if (!json.open(QIODevice::ReadOnly))
        return 1;
    const QJsonArray words =
        QJsonDocument::fromJson(json.readAll()).object().value(QStringLiteral("words")).toArray();
    std::vector<double> errors;
    for (qsizetype i = 0; i < words.size() && size_t(i) < reading.wordStartsMs.size(); ++i)
        if (!std::isnan(reading.wordStartsMs[size_t(i)]))
            errors.push_back(std::abs(words[i].toObject().value(QStringLiteral("begin_ms")).toDouble() -
                                      reading.wordStartsMs[size_t(i)]));
    std::sort(errors.begin(), errors.end());
    const auto within = std::count_if(errors.begin(), errors.end(), [](double e) { return e <= 100; });
    const double cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    out << "aligning (sentences and words): " << aligningMs / 1000 << " s, CPU " << cpuMs / 1000
        << " s (budget 60 s), peak memory " << usage.ru_maxrss / 1024 << " MB (budget 600 MB)\n";
    if (!errors.empty())
        out << "word starts within 100 ms: " << within << " of " << errors.size() << " ("
            << 100.0 * double(within) / double(errors.size()) << " %, goal at least 90 %); median error "
            << errors[errors.size() / 2] << " ms (goal at most 40 ms), 95th percentile "
            << errors[errors.size() * 95 / 100] << " ms\n";
    out << "reading and resampling the file alone: " << decodingMs / 1000 << " s, CPU "
        << decodingCpuMs / 1000 << " s (" << decoded.durationMs() / 60000 << " minutes)\n";
    // CPU times: on a shared machine the wall clock also counts what other programs ran.
    out << "alignment / decoding ratio (CPU): " << cpuMs / decodingCpuMs << Qt::endl;
    return 0;
}
