#pragma once

// An sRGB colour, each channel 0 to 255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// WCAG 2.1: text needs 4.5:1 against what lies behind it, a mark 3:1 against what lies around it.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kNonTextContrast = 3.0;

// WCAG 2.1 relative luminance: 0 for black, 1 for white.
double RelativeLuminance(Rgb colour);
// WCAG 2.1 contrast ratio, from 1 (the same) to 21 (black and white), either way round.
double ContrastRatio(Rgb a, Rgb b);
double ContrastOfLuminances(double a, double b);
