#pragma once

#include "AudioClip.h"
#include "Mfcc.h"

#include <vector>

namespace practice {

// Everything the comparison and the drawing need of one clip, frame by frame.
struct SpeechAnalysis {
    std::vector<float> energyDb;
    std::vector<bool> active;
    std::vector<float> pitchHz; // 0 where not voiced
    FeatureMatrix mfcc;

    int frames() const { return int(energyDb.size()); }
};

// Analyses a clip at any rate.
SpeechAnalysis Analyse(const AudioClip& clip);

} // namespace practice
