#include "crowd/GameSounds.h"

#include <array>

namespace VornRunner {

namespace {

using Note = vorn::SoundNote;

// start, length (s), from and to (Hz), triangle, noise, decay (1/s), gain.
// A bright two-note chirp rising.
constexpr Note kPickupNotes[] = {{0.00, 0.09, 660, 990, 0.3, 0, 14, 0.5}, {0.07, 0.12, 990, 1320, 0.3, 0, 16, 0.45}};
// A falling whoosh.
constexpr Note kReleaseNotes[] = {{0.00, 0.32, 880, 300, 0.2, 0.55, 7, 0.55}};
// A short pop.
constexpr Note kTradePopNotes[] = {{0.00, 0.07, 520, 170, 0, 0.2, 40, 0.5}};
// A low thud.
constexpr Note kFortressHitNotes[] = {{0.00, 0.30, 120, 50, 0.4, 0.35, 11, 0.85}};
// A rising major arpeggio, C E G C, the last note held.
constexpr Note kWinNotes[] = {{0.00, 0.13, 523.25, 523.25, 0.5, 0, 9, 0.45},
                              {0.11, 0.13, 659.25, 659.25, 0.5, 0, 9, 0.45},
                              {0.22, 0.13, 783.99, 783.99, 0.5, 0, 9, 0.45},
                              {0.33, 0.45, 1046.5, 1046.5, 0.5, 0, 4, 0.45}};
// A falling minor line, the last note sagging.
constexpr Note kLoseNotes[] = {{0.00, 0.2, 392.0, 392.0, 0.6, 0, 8, 0.45},
                               {0.18, 0.2, 311.13, 311.13, 0.6, 0, 8, 0.45},
                               {0.36, 0.5, 261.63, 261.63 * 0.94, 0.6, 0, 3.5, 0.45}};

constexpr std::array<GameSounds::Cue, 6> kCues = {{
    {GameSounds::kPickup, kPickupNotes},
    {GameSounds::kRelease, kReleaseNotes},
    {GameSounds::kTradePop, kTradePopNotes},
    {GameSounds::kFortressHit, kFortressHitNotes},
    {GameSounds::kWin, kWinNotes},
    {GameSounds::kLose, kLoseNotes},
}};

}  // namespace

std::span<const GameSounds::Cue> GameSounds::All() { return kCues; }

}  // namespace VornRunner
