#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundNote.h"

namespace vorn {

/// A sound cue of an output, as `Define` numbers them from 0.
using SoundId = int;

/// Where the game's sound requests go. The game defines its short cues by name, as notes the
/// engine synthesises (engine/audio/SoundSynth.h), and plays them by the id it gets back. Every
/// back end counts the requests, so a headless run (silent) can be checked for the sounds it
/// would have made.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Defines a cue, or finds the one of that name already defined (its notes stay as they
  /// were); the back end prepares its samples now, not when it plays.
  SoundId Define(std::string_view name, std::span<const SoundNote> notes);
  /// The id of a defined cue, or nothing.
  std::optional<SoundId> Find(std::string_view name) const;
  /// Starts a cue at `volume` (0..1) now; never blocks. A back end with no voice free drops it,
  /// a muted one plays nothing (the request is counted all the same).
  /// An id that was never defined plays nothing.
  void Play(SoundId cue, float volume = 1);
  /// Requests made so far for a cue; 0 for a name never defined.
  int requests(std::string_view name) const;
  /// The player's Sound setting: muted, nothing plays until unmuted.
  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

 protected:
  /// A new cue: make what it takes to play it (its samples, a buffer).
  virtual void Prepare(SoundId /*cue*/, std::string_view /*name*/, std::span<const SoundNote> /*notes*/) {}
  virtual void Emit(SoundId cue, float volume) = 0;

 private:
  struct Cue {
    std::string name;
    int requests = 0;
  };
  std::vector<Cue> cues_;
  bool muted_ = false;
};

/// Plays nothing: headless runs, tests, --mute.
std::unique_ptr<AudioOutput> MakeSilentAudio();
/// Plays through OpenAL's default device; nullptr with `error` set when this build has no
/// OpenAL or no device opens.
std::unique_ptr<AudioOutput> MakeOpenAlAudio(std::string& error);

}  // namespace vorn
