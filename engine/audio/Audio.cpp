#include "engine/audio/Audio.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr std::array<std::string_view, kSoundCueCount> kNames = {"pickup",       "release", "trade-pop",
                                                                 "fortress-hit", "win",     "lose"};

class SilentAudio final : public AudioOutput {
 protected:
  void Emit(SoundCue, float) override {}
};

}  // namespace

std::string_view SoundCueName(SoundCue cue) { return kNames[static_cast<std::size_t>(cue)]; }

std::optional<SoundCue> SoundCueFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<SoundCue>(i);
  return std::nullopt;
}

void AudioOutput::Play(SoundCue cue, float volume) {
  ++requests_[static_cast<std::size_t>(cue)];
  if (!muted_) Emit(cue, std::clamp(volume, 0.0f, 1.0f));
}

std::unique_ptr<AudioOutput> MakeSilentAudio() { return std::make_unique<SilentAudio>(); }

#ifndef VORN_HAS_OPENAL
std::unique_ptr<AudioOutput> MakeOpenAlAudio(std::string& error) {
  error = "this build has no sound (OpenAL was not found)";
  return nullptr;
}
#endif

}  // namespace vorn
