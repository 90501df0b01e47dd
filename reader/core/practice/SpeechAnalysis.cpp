/*
 * Resamples the clip to the analysis rate, then derives frame energy, voice activity, pitch over
 * the active frames, and MFCCs from those same samples.
 */
#include "SpeechAnalysis.h"

#include "VoiceActivity.h"
#include "YinPitch.h"

namespace practice {

SpeechAnalysis Analyse(const AudioClip& clip) {
    const AudioClip at = Resampled(clip, kAnalysisRate);
    SpeechAnalysis analysis;
    analysis.energyDb = FrameEnergyDb(at.samples);
    analysis.active = VoiceActivity(analysis.energyDb);
    analysis.pitchHz = YinPitch(at.samples, analysis.active);
    analysis.mfcc = Mfcc(at.samples);
    return analysis;
}

} // namespace practice
