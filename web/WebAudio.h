#pragma once
#include <memory>

#include "engine/audio/Audio.h"

namespace vorn {

/// The game's sound cues through the page's Web Audio (window.VornSound in the page): each cue
/// is synthesised once and handed over; the page plays it once the first tap has unlocked
/// sound, and not while the page is hidden.
std::unique_ptr<AudioOutput> MakeWebAudio();

}  // namespace vorn
