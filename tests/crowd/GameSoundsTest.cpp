/*
 * Synthesizes every cue in the game's list at 22050 samples a second and checks its length, its
 * loudness and its quiet first and last samples. Collecting the names in a set shows both that
 * none repeats and that the list holds exactly the six known cues.
 */
#include "crowd/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/audio/SoundSynth.h"

namespace {

namespace GameSounds = VornRunner::GameSounds;

TEST(GameSoundsTest, EveryCueIsShortAudibleAndStartsAndEndsInSilence) {
  constexpr int kRate = 22050;
  std::set<std::string_view> names;
  for (const GameSounds::Cue& cue : GameSounds::All()) {
    SCOPED_TRACE(std::string(cue.name));
    EXPECT_TRUE(names.insert(cue.name).second) << "one name, one cue";
    const std::vector<int16_t> pcm = vorn::SynthesizeCue(cue.name, cue.notes, kRate);
    ASSERT_GT(pcm.size(), static_cast<std::size_t>(kRate / 50));  // 20 ms at least
    EXPECT_LT(pcm.size(), static_cast<std::size_t>(kRate));       // under a second
    int peak = 0;
    // Widening to int first keeps the absolute value of -32768 in range, which 16 bits could not
    // hold.
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 6000);
    // No click at either end.
    EXPECT_LT(std::abs(static_cast<int>(pcm.front())), 800);
    EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 800);
  }
  EXPECT_EQ(names, (std::set<std::string_view>{GameSounds::kPickup, GameSounds::kRelease, GameSounds::kTradePop,
                                               GameSounds::kFortressHit, GameSounds::kWin, GameSounds::kLose}));
}

}  // namespace
