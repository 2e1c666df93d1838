#pragma once
#include <span>
#include <string_view>

#include "engine/audio/SoundNote.h"

namespace VornRunner {

/// The game's short sound cues: their names (what tests and the sound output know them by) and
/// their notes, synthesised by the engine when SoundCues defines them.
namespace GameSounds {
inline constexpr std::string_view kPickup = "pickup";
inline constexpr std::string_view kRelease = "release";
inline constexpr std::string_view kTradePop = "trade-pop";
inline constexpr std::string_view kFortressHit = "fortress-hit";
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kLose = "lose";

struct Cue {
  std::string_view name;
  std::span<const vorn::SoundNote> notes;
};
/// Every cue, in the order above.
std::span<const Cue> All();
}  // namespace GameSounds

}  // namespace VornRunner
