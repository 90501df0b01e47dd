#include "MarkColours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each mark keeps its hue and only grows darker or lighter as the pane asks: the sentence blue,
// the word amber.
constexpr Rgb kSentenceHue{40, 110, 220};
constexpr Rgb kWordHue{240, 150, 20};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

constexpr int kSteps = 40; // shades from black through the hue to white
// Beyond this, more contrast is not worth a colour further from the hue.
constexpr double kComfortableContrast = 3.5;

// Step 0 is black, kSteps / 2 the hue itself, kSteps white.
Rgb shade(Rgb hue, int step) {
    const double t = 2.0 * step / kSteps - 1.0;
    const Rgb toward = t < 0 ? kBlack : kWhite;
    const double w = std::abs(t);
    const auto mix = [w](int from, int to) { return int(std::lround(from + (to - from) * w)); };
    return {mix(hue.red, toward.red), mix(hue.green, toward.green), mix(hue.blue, toward.blue)};
}

Rgb textOn(Rgb mark, Rgb text) {
    if (ContrastRatio(mark, text) >= kTextContrast)
        return text;
    return ContrastRatio(mark, kBlack) >= ContrastRatio(mark, kWhite) ? kBlack : kWhite;
}

} // namespace

MarkColours MarkColoursFor(Rgb background, Rgb text) {
    struct Shade {
        Rgb colour;
        double luminance;
    };
    std::array<Shade, kSteps + 1> sentences;
    std::array<Shade, kSteps + 1> words;
    for (int i = 0; i <= kSteps; ++i) {
        sentences[i] = {shade(kSentenceHue, i), RelativeLuminance(shade(kSentenceHue, i))};
        words[i] = {shade(kWordHue, i), RelativeLuminance(shade(kWordHue, i))};
    }
    const double pane = RelativeLuminance(background);
    const auto contrast = ContrastOfLuminances;
    // Of the pairs that keep the two contrasts asked for, those whose weakest contrast, the word
    // against the bare pane included, is strongest, up to a comfortable margin; of those, the pair
    // nearest the two hues. Black and white always make such a pair.
    Rgb bestSentence = kBlack;
    Rgb bestWord = kWhite;
    double best = -1;
    int bestDistance = 0;
    for (int s = 0; s <= kSteps; ++s) {
        const double sentenceOnPane = contrast(sentences[s].luminance, pane);
        if (sentenceOnPane < kNonTextContrast)
            continue;
        for (int w = 0; w <= kSteps; ++w) {
            const double wordOnSentence = contrast(words[w].luminance, sentences[s].luminance);
            if (wordOnSentence < kNonTextContrast)
                continue;
            const double weakest = std::min(
                {sentenceOnPane, wordOnSentence, contrast(words[w].luminance, pane), kComfortableContrast});
            const int distance = std::abs(s - kSteps / 2) + std::abs(w - kSteps / 2);
            if (weakest > best || (weakest == best && distance < bestDistance)) {
                best = weakest;
                bestDistance = distance;
                bestSentence = sentences[s].colour;
                bestWord = words[w].colour;
            }
        }
    }
    return {bestSentence, textOn(bestSentence, text), bestWord, textOn(bestWord, text)};
}
