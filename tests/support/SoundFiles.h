#pragma once

#include <QProcess>
#include <QStringList>

#include <cmath>
#include <vector>

// Sound files made at test time by programs we did not write, and what to measure in them.
namespace soundfiles {

// Runs a converter (sox, gst-launch-1.0) to its end; true when it succeeded.
inline bool Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// sox FROM [output options] TO: converts a file into the format its options and extension name.
inline bool Sox(const QString& from, const QStringList& options, const QString& to) {
    return Run(QStringLiteral("sox"), QStringList{from} + options + QStringList{to});
}

// A one-second 440 Hz tone at half scale on every channel, 16-bit PCM, made by sox.
inline bool Tone(const QString& file, int rate, int channels) {
    return Run(QStringLiteral("sox"),
               {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate), QStringLiteral("-c"),
                QString::number(channels), QStringLiteral("-b"), QStringLiteral("16"), file,
                QStringLiteral("synth"), QStringLiteral("1"), QStringLiteral("sine"), QStringLiteral("440"),
                QStringLiteral("vol"), QStringLiteral("0.5")});
}

// GStreamer encodes what sox cannot write (Opus, AAC in M4A): encoder and muxer elements.
inline bool Gst(const QString& wave, const QString& elements, const QString& to) {
    const QString pipeline =
        QStringLiteral("filesrc location=\"%1\" ! wavparse ! audioconvert ! audioresample ! "
                       "%2 ! filesink location=\"%3\"")
            .arg(wave, elements, to);
    return Run(QStringLiteral("gst-launch-1.0"),
               QStringList{QStringLiteral("-q")} + QProcess::splitCommand(pipeline));
}

// The frequency of a steady tone, from its zero crossings.
inline double ToneFrequency(const std::vector<float>& s, int rate) {
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    return s.empty() ? 0 : crossings / 2.0 / (double(s.size()) / rate);
}

inline double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// The middle of a clip, away from codec onsets and tails.
inline std::vector<float> Middle(const std::vector<float>& s) {
    return {s.begin() + std::ptrdiff_t(s.size() / 4), s.end() - std::ptrdiff_t(s.size() / 4)};
}

} // namespace soundfiles
