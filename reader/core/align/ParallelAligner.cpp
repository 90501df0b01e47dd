#include "core/align/ParallelAligner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace {

// Lengths are counted in letters: a letter or digit outside Chinese counts 1, a Chinese character
// kLettersPerHan, so that a sentence and its translation come out about equally long whichever language
// each side is in, and a side that mixes both is measured fairly. Measured on the 696 gold sentence pairs
// of the 34 sample articles: 40748 letters and digits on the English sides against 14169 Chinese
// characters (and 89 letters and digits) on the Chinese sides gives (40748 - 89) / 14169 = 2.87.
// kVariance is the mean of (l2 - l1)^2 / ((l1 + l2) / 2) over the same pairs in these units: 2.0.
constexpr double kLettersPerHan = 2.87;
constexpr double kVariance = 2.0;

// Sentences further than this from the diagonal of a paragraph group are not considered.
constexpr int kBandWidth = 24;

struct BeadShape {
    int left;
    int right;
    double cost; // -ln of how often such beads occur between translations
};

// Ties go to the earlier shape, which keeps the result deterministic.
constexpr BeadShape kShapes[] = {
    {1, 1, 0.1165}, // 0.89
    {1, 2, 3.1123}, // 0.0445
    {2, 1, 3.1123}, // 0.0445
    {2, 2, 4.5099}, // 0.011
    {1, 0, 5.3083}, // 0.00495
    {0, 1, 5.3083}, // 0.00495
};

bool isHan(char32_t c) {
    return QChar::script(c) == QChar::Script_Han;
}

template <typename Visit> void forEachCodePoint(QStringView text, Visit visit) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        visit(c);
    }
}

double lengthOf(QStringView sentence) {
    double length = 0;
    forEachCodePoint(sentence, [&](char32_t c) {
        if (isHan(c))
            length += kLettersPerHan;
        else if (QChar::isLetterOrNumber(c))
            length += 1;
    });
    return length;
}

bool mostlyChinese(QStringView text) {
    qsizetype han = 0;
    qsizetype other = 0;
    forEachCodePoint(text, [&](char32_t c) {
        if (isHan(c))
            ++han;
        else if (QChar::isLetter(c))
            ++other;
    });
    return han * kLettersPerHan > other;
}

// -ln P(|X| >= x) for a standard normal X; past where erfc underflows, its asymptotic form.
double tailCost(double x) {
    if (x < 30)
        return -std::log(std::erfc(x / std::sqrt(2.0)));
    return x * x / 2 + std::log(x) + 0.5 * std::log(2 * M_PI) - std::log(2.0);
}

double matchCost(double l1, double l2) {
    const double mean = (l1 + l2) / 2;
    if (mean <= 0)
        return 0;
    return tailCost(std::abs(l2 - l1) / std::sqrt(kVariance * mean));
}

struct Step {
    int left;
    int right;
};

// Gale-Church alignment of two lists of lengths within a band around the diagonal; returns the beads.
std::vector<Step> alignLengths(std::span<const double> a, std::span<const double> b) {
    const int n = int(a.size());
    const int m = int(b.size());
    std::vector<Step> steps;
    if (n == 0 || m == 0) {
        steps.assign(std::size_t(n + m), Step{n > 0 ? 1 : 0, m > 0 ? 1 : 0});
        return steps;
    }
    std::vector<double> pa(std::size_t(n) + 1, 0.0);
    std::vector<double> pb(std::size_t(m) + 1, 0.0);
    for (int i = 0; i < n; ++i)
        pa[std::size_t(i) + 1] = pa[std::size_t(i)] + a[std::size_t(i)];
    for (int j = 0; j < m; ++j)
        pb[std::size_t(j) + 1] = pb[std::size_t(j)] + b[std::size_t(j)];

    // Row i covers the columns from the diagonal at row i - 1 to the diagonal at row i + 1, widened by
    // the band, so that consecutive rows always overlap.
    std::vector<int> lo(std::size_t(n) + 1);
    std::vector<int> hi(std::size_t(n) + 1);
    std::vector<std::size_t> rowStart(std::size_t(n) + 2, 0);
    for (int i = 0; i <= n; ++i) {
        const auto diagonal = [&](int row) { return double(std::clamp(row, 0, n)) * m / n; };
        lo[std::size_t(i)] = std::max(0, int(std::floor(diagonal(i - 1))) - kBandWidth);
        hi[std::size_t(i)] = std::min(m, int(std::ceil(diagonal(i + 1))) + kBandWidth);
        rowStart[std::size_t(i) + 1] =
            rowStart[std::size_t(i)] + std::size_t(hi[std::size_t(i)] - lo[std::size_t(i)] + 1);
    }
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    std::vector<double> cost(rowStart.back(), kInfinity);
    std::vector<std::uint8_t> back(rowStart.back(), 0);
    const auto cell = [&](int i, int j) -> std::ptrdiff_t {
        if (i < 0 || j < lo[std::size_t(i)] || j > hi[std::size_t(i)])
            return -1;
        return std::ptrdiff_t(rowStart[std::size_t(i)] + std::size_t(j - lo[std::size_t(i)]));
    };

    cost[0] = 0;
    for (int i = 0; i <= n; ++i) {
        for (int j = lo[std::size_t(i)]; j <= hi[std::size_t(i)]; ++j) {
            if (i == 0 && j == 0)
                continue;
            double best = kInfinity;
            std::uint8_t bestShape = 0;
            for (std::uint8_t s = 0; s < std::size(kShapes); ++s) {
                const BeadShape& shape = kShapes[s];
                const std::ptrdiff_t from = cell(i - shape.left, j - shape.right);
                if (from < 0 || cost[std::size_t(from)] == kInfinity)
                    continue;
                const double l1 = pa[std::size_t(i)] - pa[std::size_t(i - shape.left)];
                const double l2 = pb[std::size_t(j)] - pb[std::size_t(j - shape.right)];
                const double c = cost[std::size_t(from)] + shape.cost + matchCost(l1, l2);
                if (c < best) {
                    best = c;
                    bestShape = s;
                }
            }
            const std::size_t here = std::size_t(cell(i, j));
            cost[here] = best;
            back[here] = bestShape;
        }
    }

    for (int i = n, j = m; i > 0 || j > 0;) {
        const BeadShape& shape = kShapes[back[std::size_t(cell(i, j))]];
        steps.push_back({shape.left, shape.right});
        i -= shape.left;
        j -= shape.right;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

struct Side {
    QList<TextSpan> sentences;
    std::vector<double> lengths;
    std::vector<int> paragraphFirst; // index of the first sentence of each paragraph, and the count last
};

Side measure(QStringView text) {
    Side side;
    side.sentences = mostlyChinese(text) ? SplitChineseSentences(text) : SplitEnglishSentences(text);
    side.lengths.reserve(std::size_t(side.sentences.size()));
    for (const TextSpan& s : side.sentences)
        side.lengths.push_back(lengthOf(text.sliced(s.start, s.length)));
    const QList<TextSpan> paragraphs = SplitParagraphs(text);
    int sentence = 0;
    for (const TextSpan& p : paragraphs) {
        side.paragraphFirst.push_back(sentence);
        while (sentence < side.sentences.size() && side.sentences[sentence].start < p.end())
            ++sentence;
    }
    side.paragraphFirst.push_back(int(side.sentences.size()));
    return side;
}

std::vector<double> paragraphLengths(const Side& side) {
    std::vector<double> lengths;
    for (std::size_t p = 0; p + 1 < side.paragraphFirst.size(); ++p) {
        double sum = 0;
        for (int s = side.paragraphFirst[p]; s < side.paragraphFirst[p + 1]; ++s)
            sum += side.lengths[std::size_t(s)];
        lengths.push_back(sum);
    }
    return lengths;
}

TextSpan cover(const QList<TextSpan>& sentences, int first, int count, qsizetype emptyAt) {
    if (count == 0)
        return {emptyAt, 0};
    const qsizetype start = sentences[first].start;
    return {start, sentences[first + count - 1].end() - start};
}

qsizetype beadAt(const QList<TextSpan>& sentences, const QList<qsizetype>& beadOf, qsizetype position) {
    if (sentences.isEmpty())
        return -1;
    const auto after = std::upper_bound(sentences.begin(), sentences.end(), position,
                                        [](qsizetype p, const TextSpan& s) { return p < s.start; });
    return beadOf[std::max<qsizetype>(0, (after - sentences.begin()) - 1)];
}

} // namespace

qsizetype ParallelAlignment::beadAtLeft(qsizetype position) const {
    return beadAt(leftSentences, leftBeadOf, position);
}

qsizetype ParallelAlignment::beadAtRight(qsizetype position) const {
    return beadAt(rightSentences, rightBeadOf, position);
}

ParallelAlignment ParallelAligner::align(QStringView left, QStringView right) {
    const Side l = measure(left);
    const Side r = measure(right);

    // Paragraphs anchor the sentences: with as many on both sides they pair up in order, otherwise they
    // are aligned by length first, the way sentences are.
    const std::size_t lp = l.paragraphFirst.size() - 1;
    const std::size_t rp = r.paragraphFirst.size() - 1;
    std::vector<Step> groups;
    if (lp == rp)
        groups.assign(lp, Step{1, 1});
    else
        groups = alignLengths(paragraphLengths(l), paragraphLengths(r));

    ParallelAlignment result;
    result.leftSentences = l.sentences;
    result.rightSentences = r.sentences;
    result.leftBeadOf.resize(l.sentences.size());
    result.rightBeadOf.resize(r.sentences.size());
    std::size_t lpi = 0;
    std::size_t rpi = 0;
    int li = 0;
    int ri = 0;
    qsizetype leftAt = 0;
    qsizetype rightAt = 0;
    for (const Step& group : groups) {
        const int lEnd = l.paragraphFirst[lpi + std::size_t(group.left)];
        const int rEnd = r.paragraphFirst[rpi + std::size_t(group.right)];
        const std::span<const double> a(l.lengths.data() + li, std::size_t(lEnd - li));
        const std::span<const double> b(r.lengths.data() + ri, std::size_t(rEnd - ri));
        for (const Step& step : alignLengths(a, b)) {
            AlignedBead bead{cover(l.sentences, li, step.left, leftAt),
                             cover(r.sentences, ri, step.right, rightAt), step.left, step.right};
            for (int k = 0; k < step.left; ++k)
                result.leftBeadOf[li + k] = result.beads.size();
            for (int k = 0; k < step.right; ++k)
                result.rightBeadOf[ri + k] = result.beads.size();
            leftAt = bead.left.end();
            rightAt = bead.right.end();
            li += step.left;
            ri += step.right;
            result.beads.append(bead);
        }
        lpi += std::size_t(group.left);
        rpi += std::size_t(group.right);
    }
    return result;
}
