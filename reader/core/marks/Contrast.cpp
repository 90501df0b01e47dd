/*
 * Converts sRGB colours into WCAG 2.1 relative luminance and compares two luminances as a contrast
 * ratio.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(int channel) {
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double ContrastOfLuminances(double a, double b) {
    // The brighter side always goes on top, so the ratio is at least 1: black and white give 1.05
    // / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double ContrastRatio(Rgb a, Rgb b) {
    return ContrastOfLuminances(RelativeLuminance(a), RelativeLuminance(b));
}
