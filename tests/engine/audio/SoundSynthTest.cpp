#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/Audio.h"

namespace vorn {
namespace {

TEST(SoundSynthTest, EveryCueIsShortAudibleAndStartsAndEndsInSilence) {
  constexpr int kRate = 22050;
  for (int i = 0; i < kSoundCueCount; ++i) {
    const auto cue = static_cast<SoundCue>(i);
    SCOPED_TRACE(std::string(SoundCueName(cue)));
    const std::vector<int16_t> pcm = SynthesizeCue(cue, kRate);
    ASSERT_GT(pcm.size(), static_cast<std::size_t>(kRate / 50));  // 20 ms at least
    EXPECT_LT(pcm.size(), static_cast<std::size_t>(kRate));       // under a second
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 6000);
    // No click at either end.
    EXPECT_LT(std::abs(static_cast<int>(pcm.front())), 800);
    EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 800);
    EXPECT_EQ(pcm, SynthesizeCue(cue, kRate)) << "the same cue twice gives the same samples";
    EXPECT_EQ(SoundCueFromName(SoundCueName(cue)), cue);
  }
  EXPECT_FALSE(SoundCueFromName("boom").has_value());
}

TEST(SoundSynthTest, TheSilentOutputCountsRequests) {
  auto audio = MakeSilentAudio();
  audio->Play(SoundCue::Win);
  audio->Play(SoundCue::TradePop, 3);  // a volume above 1 is taken as 1
  audio->Play(SoundCue::TradePop);
  EXPECT_EQ(audio->requests(SoundCue::Win), 1);
  EXPECT_EQ(audio->requests(SoundCue::TradePop), 2);
  EXPECT_EQ(audio->requests(SoundCue::Lose), 0);
}

}  // namespace
}  // namespace vorn
