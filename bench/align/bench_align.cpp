// Aligning a 5 MB text with its translation, made of the sample articles repeated, against a plain scan
// over the same two texts. Prints the figures and, last, the ratio.
#include "SampleTexts.h"
#include "core/align/ParallelAligner.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

template <typename F> double bestOf(int runs, F&& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

// The baseline: one pass over both texts that looks at every character, as any reading of them must.
qsizetype scan(const QString& left, const QString& right) {
    qsizetype letters = 0;
    for (const QString* text : {&left, &right})
        for (const QChar c : *text)
            letters += c.isLetterOrNumber();
    return letters;
}

} // namespace

int main() {
    const auto [sampleLeft, sampleRight] = sampleTexts();
    if (sampleLeft.isEmpty()) {
        std::printf("no sample articles found\n");
        return 1;
    }
    constexpr qsizetype kTarget = 5 * 1024 * 1024; // bytes of the English side in UTF-8
    QString left;
    QString right;
    while (left.toUtf8().size() < kTarget) {
        left += sampleLeft + QStringLiteral("\n\n");
        right += sampleRight + QStringLiteral("\n\n");
    }
    // The same texts without blank lines: one paragraph a side, so nothing anchors the sentences.
    QString flatLeft = left;
    QString flatRight = right;
    flatLeft.replace(QStringLiteral("\n\n"), QStringLiteral(" "));
    flatRight.remove(QStringLiteral("\n\n"));

    qsizetype letters = 0;
    const double scanMs = bestOf(5, [&] { letters += scan(left, right); });
    qsizetype beads = 0;
    const double alignMs = bestOf(3, [&] { beads = ParallelAligner::align(left, right).beads.size(); });
    qsizetype flatBeads = 0;
    const double flatMs =
        bestOf(3, [&] { flatBeads = ParallelAligner::align(flatLeft, flatRight).beads.size(); });

    std::printf("texts: %.1f MB English, %.1f MB Chinese (UTF-8), %lld sentence pairs\n",
                double(left.toUtf8().size()) / 1048576, double(right.toUtf8().size()) / 1048576,
                qlonglong(beads));
    std::printf("scan of both texts (baseline): %.1f ms (%lld letters)\n", scanMs, qlonglong(letters));
    std::printf("align, paragraphs anchoring: %.1f ms (budget 1000 ms)\n", alignMs);
    std::printf("align, one paragraph a side: %.1f ms, %lld pairs (budget 1000 ms)\n", flatMs,
                qlonglong(flatBeads));
    std::printf("ratio align / scan: %.1f (one paragraph: %.1f)\n", alignMs / scanMs, flatMs / scanMs);
    return 0;
}
