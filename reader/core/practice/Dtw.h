#pragma once

#include "Mfcc.h"

#include <vector>

namespace practice {

struct DtwStep {
    int a = 0; // row of the first sequence
    int b = 0; // row of the second
};

struct DtwPath {
    std::vector<DtwStep> steps; // from (0, 0) to the last rows of both, each step moving by at most one
    double cost = 0;            // summed Euclidean distances along the steps
};

struct DtwOptions {
    int coarseFactor = 4; // rows averaged into one for the first pass
    double band = 0.25;   // half-width of the first pass around the diagonal, as a share of the longer
    int minBand = 16;     // and at least this many coarse rows
    int radius = 12;      // half-width of the refinement around the coarse path, in rows
    // Sequences whose cells number more than this are first aligned at half their rate, so that
    // time and memory grow with their length, not its square.
    double directCells = 25e6;
};

// Dynamic time warping of two feature sequences of equal width. A first pass on rows averaged
// coarseFactor at a time runs in a band around the diagonal; a second on the full rows runs only
// near the path of the first. Long sequences take that path at a lower rate and refine it level
// by level. Empty when either sequence is.
DtwPath AlignFeatures(const FeatureMatrix& a, const FeatureMatrix& b, const DtwOptions& options = {});

// For each row of a, the row of b it is matched with (the middle of its run on the path).
std::vector<int> MapRows(const DtwPath& path, int rowsOfA);

} // namespace practice
