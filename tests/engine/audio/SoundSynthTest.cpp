/*
 * Checks the path of a sound cue from a list of notes to samples, and from a name to a play
 * request. Synthesis is tested as a plain function of name, notes and sample rate. The cue
 * registry is tested through a recording back end, which notes what the base class passes on after
 * its own lookup, counting and volume limiting.
 */
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace vorn {
namespace {

constexpr int kRate = 22050;
// The first two fields are start and length in seconds. The notes overlap from 0.07 to 0.09, and
// the later one ends last and so sets the cue's length.
constexpr SoundNote kChirp[] = {{0.00, 0.09, 660, 990, 0.3, 0.2, 14, 0.5}, {0.07, 0.12, 990, 1320, 0.3, 0, 16, 0.45}};

TEST(SoundSynthTest, NotesBecomeSamplesAsLongAsTheLastNoteTheSameEachTime) {
  const std::vector<int16_t> pcm = SynthesizeCue("chirp", kChirp, kRate);
  // Start and length are cut to whole samples separately and then added: 0.07 * 22050 = 1543.5
  // counts as 1543.
  EXPECT_EQ(pcm.size(), static_cast<std::size_t>(0.07 * kRate) + static_cast<std::size_t>(0.12 * kRate));
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 6000);
  EXPECT_EQ(pcm, SynthesizeCue("chirp", kChirp, kRate)) << "the same cue twice gives the same samples";
  EXPECT_NE(pcm, SynthesizeCue("other", kChirp, kRate)) << "each name its own noise";
  // Notes that cannot sound are left out rather than read.
  const SoundNote broken[] = {{0, -1, 440, 440}, {-2, 0.1, 440, 440}, {0, 0.1, 0, 440}};
  EXPECT_TRUE(SynthesizeCue("broken", broken, kRate).empty());
}

// Records what the base class hands a back end.
class RecordingAudio final : public AudioOutput {
 public:
  std::vector<std::string> prepared;
  std::vector<std::pair<SoundId, float>> emitted;

 protected:
  // The name arrives as a view, so it is copied into a string that can outlive the call.
  void Prepare(SoundId, std::string_view name, std::span<const SoundNote>) override { prepared.emplace_back(name); }
  void Emit(SoundId cue, float volume) override { emitted.emplace_back(cue, volume); }
};

TEST(SoundSynthTest, CuesAreDefinedOnceByNameAndCountedWhenPlayed) {
  RecordingAudio audio;
  const SoundId win = audio.Define("win", kChirp);
  const SoundId pop = audio.Define("trade-pop", kChirp);
  EXPECT_NE(win, pop);
  // The second call passes no notes, yet returns the old id and leaves the prepared list at two
  // names.
  EXPECT_EQ(audio.Define("win", {}), win) << "a second definition finds the first";
  EXPECT_EQ(audio.prepared, (std::vector<std::string>{"win", "trade-pop"}));
  EXPECT_EQ(audio.Find("trade-pop"), pop);
  EXPECT_FALSE(audio.Find("boom").has_value());

  audio.Play(win);
  audio.Play(pop, 3);  // a volume above 1 is taken as 1
  audio.Play(pop);
  // An undefined id must reach neither the counts nor Emit, which is why three plays are expected
  // below.
  audio.Play(99);  // never defined: nothing
  EXPECT_EQ(audio.requests("win"), 1);
  EXPECT_EQ(audio.requests("trade-pop"), 2);
  EXPECT_EQ(audio.requests("boom"), 0);
  EXPECT_EQ(audio.emitted, (std::vector<std::pair<SoundId, float>>{{win, 1.0f}, {pop, 1.0f}, {pop, 1.0f}}));

  // The silent back end still counts requests, so they can be checked without sound.
  auto silent = MakeSilentAudio();
  silent->Play(silent->Define("lose", kChirp));
  EXPECT_EQ(silent->requests("lose"), 1);
}

}  // namespace
}  // namespace vorn
