#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/Audio.h"

namespace vorn {

/// Makes the samples of a cue: mono 16-bit PCM at `sampleRate`, a fraction of a second long,
/// starting and ending at silence. The same cue and rate always give the same samples.
std::vector<int16_t> SynthesizeCue(SoundCue cue, int sampleRate);

}  // namespace vorn
