/*
 * Keeps the list of named cues with their request counts and leaves actual playback to the back
 * end's Prepare and Emit. Define must come before Play, which takes the id it returned.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

namespace vorn {

namespace {

class SilentAudio final : public AudioOutput {
 protected:
  void Emit(SoundId, float) override {}
};

}  // namespace

SoundId AudioOutput::Define(std::string_view name, std::span<const SoundNote> notes) {
  if (std::optional<SoundId> known = Find(name)) return *known;
  // The id is the cue's index in the list, so cues must not be removed or reordered.
  const auto id = static_cast<SoundId>(cues_.size());
  cues_.push_back({std::string(name), 0});
  Prepare(id, name, notes);
  return id;
}

std::optional<SoundId> AudioOutput::Find(std::string_view name) const {
  for (std::size_t i = 0; i < cues_.size(); ++i)
    if (cues_[i].name == name) return static_cast<SoundId>(i);
  return std::nullopt;
}

void AudioOutput::Play(SoundId cue, float volume) {
  if (cue < 0 || static_cast<std::size_t>(cue) >= cues_.size()) return;
  // Counted before the mute test, so muted requests still show up; an unknown id has already
  // returned uncounted.
  ++cues_[static_cast<std::size_t>(cue)].requests;
  if (!muted_) Emit(cue, std::clamp(volume, 0.0f, 1.0f));
}

int AudioOutput::requests(std::string_view name) const {
  const std::optional<SoundId> id = Find(name);
  return id ? cues_[static_cast<std::size_t>(*id)].requests : 0;
}

std::unique_ptr<AudioOutput> MakeSilentAudio() { return std::make_unique<SilentAudio>(); }

#ifndef VORN_HAS_OPENAL
std::unique_ptr<AudioOutput> MakeOpenAlAudio(std::string& error) {
  error = "this build has no sound (OpenAL was not found)";
  return nullptr;
}
#endif

}  // namespace vorn
