/*
 * Aligns two feature sequences by dynamic time warping. Costs are kept only inside a window of
 * allowed columns per row, stored row after row in one flat array. AlignFeatures averages rows
 * coarseFactor at a time, solves in a band around the diagonal, then Refine widens that coarse
 * path into a narrow window on the full rows and solves again. Sequences with more cells than
 * directCells are first halved recursively. Repair makes every window passable before Solve fills
 * the costs and backtracks. MapRows reduces a path to one matched row of b for each row of a.
 */
#include "Dtw.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace practice {

namespace {

// For each row of a, the columns of b that may be visited: [lo, hi].
struct Window {
    std::vector<int> lo;
    std::vector<int> hi;
};

float Distance(const float* x, const float* y, int dims) {
    float sum = 0;
    for (int k = 0; k < dims; ++k) {
        const float d = x[k] - y[k];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Makes the window passable: monotone edges, the corners inside, each row touching the next.
void Repair(Window& w, int columns) {
    const size_t n = w.lo.size();
    for (size_t i = 0; i < n; ++i) {
        w.lo[i] = std::clamp(w.lo[i], 0, columns - 1);
        w.hi[i] = std::clamp(w.hi[i], 0, columns - 1);
    }
    // The path must start at (0, 0) and end at the last column of the last row, so both corners
    // are forced inside.
    w.lo[0] = 0;
    w.hi[n - 1] = columns - 1;
    // Lowering each lo to the next row's lo and raising each hi to the previous row's hi makes
    // both edges non-decreasing.
    for (size_t i = n - 1; i-- > 0;)
        w.lo[i] = std::min(w.lo[i], w.lo[i + 1]);
    for (size_t i = 1; i < n; ++i)
        w.hi[i] = std::max(w.hi[i], w.hi[i - 1]);
    // Each row may start no later than one past the previous row's end. For example, a row ending
    // at column 9 lets the next row start at 10 at most, so a diagonal step from (i-1, 9) reaches
    // (i, 10).
    for (size_t i = 1; i < n; ++i)
        w.lo[i] = std::min(w.lo[i], w.hi[i - 1] + 1);
}

DtwPath Solve(const FeatureMatrix& a, const FeatureMatrix& b, Window w) {
    const int n = a.rows();
    const int m = b.rows();
    Repair(w, m);
    // Each row's span starts at a running offset in the flat array; a row spanning columns 3..7
    // takes 5 cells.
    std::vector<size_t> offset(size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        offset[size_t(i) + 1] = offset[size_t(i)] + size_t(w.hi[size_t(i)] - w.lo[size_t(i)] + 1);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> total(offset[size_t(n)], kInf);
    // Cells outside the window, or above the first row, read as infinite, so they are never the
    // cheapest neighbour.
    const auto at = [&](int i, int j) -> float {
        if (i < 0 || j < w.lo[size_t(i)] || j > w.hi[size_t(i)])
            return kInf;
        return total[offset[size_t(i)] + size_t(j - w.lo[size_t(i)])];
    };
    for (int i = 0; i < n; ++i) {
        for (int j = w.lo[size_t(i)]; j <= w.hi[size_t(i)]; ++j) {
            const float d = Distance(a.row(i), b.row(j), a.dims);
            const float best =
                (i == 0 && j == 0) ? 0.0f : std::min({at(i - 1, j - 1), at(i - 1, j), at(i, j - 1)});
            total[offset[size_t(i)] + size_t(j - w.lo[size_t(i)])] = best + d;
        }
    }
    DtwPath path;
    path.cost = at(n - 1, m - 1);
    int i = n - 1, j = m - 1;
    path.steps.push_back({i, j});
    // Backtracking walks from the last cell to (0, 0), preferring the diagonal, then up, when
    // costs tie. Each step moves back by at most one row and one column.
    while (i > 0 || j > 0) {
        const float diagonal = at(i - 1, j - 1), up = at(i - 1, j), left = at(i, j - 1);
        if (diagonal <= up && diagonal <= left) {
            --i;
            --j;
        } else if (up <= left) {
            --i;
        } else {
            --j;
        }
        path.steps.push_back({i, j});
    }
    // Steps were collected from the end, so they are reversed to run from (0, 0).
    std::reverse(path.steps.begin(), path.steps.end());
    return path;
}

FeatureMatrix Coarse(const FeatureMatrix& features, int factor) {
    // Rows are averaged factor at a time, and the last group may be shorter. For example, 10 rows
    // with factor 4 give 3 rows, from groups of 4, 4 and 2.
    const int rows = (features.rows() + factor - 1) / factor;
    FeatureMatrix out{features.dims, std::vector<float>(size_t(rows) * size_t(features.dims), 0.0f)};
    for (int r = 0; r < rows; ++r) {
        const int from = r * factor;
        const int to = std::min(features.rows(), from + factor);
        float* row = out.row(r);
        for (int i = from; i < to; ++i)
            for (int k = 0; k < features.dims; ++k)
                row[k] += features.row(i)[k];
        for (int k = 0; k < features.dims; ++k)
            row[k] /= float(to - from);
    }
    return out;
}

// The path on the full rows, searched only within radius of a path found on rows averaged
// factor at a time.
DtwPath Refine(const FeatureMatrix& a, const FeatureMatrix& b, const DtwPath& coarse, int factor,
               int radius) {
    const int n = a.rows();
    constexpr int kUnset = -1;
    Window near{std::vector<int>(size_t(n), kUnset), std::vector<int>(size_t(n), kUnset)};
    for (const DtwStep step : coarse.steps) {
        // Each coarse step opens the full rows of its block, clipped to n, to its coarse column's
        // block widened by radius. For example, step (2, 3) with factor 4 and radius 12 opens rows
        // 8..11 at columns 0..27. A row touched by several steps takes the union.
        for (int i = step.a * factor; i < std::min(n, (step.a + 1) * factor); ++i) {
            const int lo = step.b * factor - radius;
            const int hi = (step.b + 1) * factor - 1 + radius;
            near.lo[size_t(i)] = near.lo[size_t(i)] == kUnset ? lo : std::min(near.lo[size_t(i)], lo);
            near.hi[size_t(i)] = near.hi[size_t(i)] == kUnset ? hi : std::max(near.hi[size_t(i)], hi);
        }
    }
    return Solve(a, b, near);
}

} // namespace

DtwPath AlignFeatures(const FeatureMatrix& a, const FeatureMatrix& b, const DtwOptions& options) {
    const int n = a.rows();
    const int m = b.rows();
    // An empty sequence or unequal widths give an empty path with zero cost.
    if (n == 0 || m == 0 || a.dims != b.dims)
        return {};
    // A band around the diagonal grows with the square of the length; longer sequences are
    // aligned at half the rate first, over and over, and each path refined near the one below.
    if (double(n) * double(m) > options.directCells) {
        // Each level halves both lengths, cutting the cells about fourfold, until the product fits
        // directCells.
        constexpr int kHalving = 2;
        return Refine(a, b, AlignFeatures(Coarse(a, kHalving), Coarse(b, kHalving), options), kHalving,
                      options.radius);
    }
    const int factor = std::max(1, options.coarseFactor);
    const FeatureMatrix ca = Coarse(a, factor);
    const FeatureMatrix cb = Coarse(b, factor);
    const int cn = ca.rows(), cm = cb.rows();
    // The band's half-width is the largest of minBand, band times the longer coarse length, and
    // the slope cm / cn plus 2. For example, 100 and 300 coarse rows give max(16, 75, 5) = 75.
    const int half = std::max({options.minBand, int(options.band * std::max(cn, cm)), cm / cn + 2});
    Window band{std::vector<int>(size_t(cn)), std::vector<int>(size_t(cn))};
    for (int i = 0; i < cn; ++i) {
        // Each row is centred at its proportional place on the line from (0, 0) to (cn-1, cm-1); a
        // single row centres at 0.
        const int centre = cn > 1 ? int(std::lround(double(i) * (cm - 1) / (cn - 1))) : 0;
        band.lo[size_t(i)] = centre - half;
        band.hi[size_t(i)] = centre + half;
    }
    const DtwPath coarse = Solve(ca, cb, band);
    // With a factor of 1 the coarse rows are the full rows, so the band path is already final.
    if (factor == 1)
        return coarse;
    return Refine(a, b, coarse, factor, options.radius);
}

std::vector<int> MapRows(const DtwPath& path, int rowsOfA) {
    // Each row of a maps to the midpoint of the first and last rows of b the path pairs it with.
    // For example, a run from 4 to 7 gives 5. A row the path never visits gives (-1 + -1) / 2 =
    // -1.
    std::vector<int> first(size_t(rowsOfA), -1), last(size_t(rowsOfA), -1);
    for (const DtwStep step : path.steps) {
        if (step.a < 0 || step.a >= rowsOfA)
            continue;
        if (first[size_t(step.a)] < 0)
            first[size_t(step.a)] = step.b;
        last[size_t(step.a)] = step.b;
    }
    std::vector<int> mapped(size_t(rowsOfA), 0);
    for (int i = 0; i < rowsOfA; ++i)
        mapped[size_t(i)] = (first[size_t(i)] + last[size_t(i)]) / 2;
    return mapped;
}

} // namespace practice
