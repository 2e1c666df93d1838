#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/SoundNote.h"

namespace vorn {

/// Makes the samples of a cue from its notes: mono 16-bit PCM at `sampleRate`, as long as its
/// last note, starting and ending at silence. The noise is seeded from the cue's name, so the
/// same name, notes and rate always give the same samples.
std::vector<int16_t> SynthesizeCue(std::string_view name, std::span<const SoundNote> notes, int sampleRate);

}  // namespace vorn
