#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

/// The game's short sound cues, all made procedurally (engine/audio/SoundSynth.h).
enum class SoundCue : uint8_t { Pickup, Release, TradePop, FortressHit, Win, Lose };
inline constexpr int kSoundCueCount = 6;

/// "pickup", "release", "trade-pop", "fortress-hit", "win", "lose".
std::string_view SoundCueName(SoundCue cue);
std::optional<SoundCue> SoundCueFromName(std::string_view name);

/// Where the game's sound requests go. Every back end counts the requests, so a headless run
/// (silent) can be checked for the sounds it would have made.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Starts a cue at `volume` (0..1) now; never blocks. A back end with no voice free drops it,
  /// a muted one plays nothing (the request is counted all the same).
  void Play(SoundCue cue, float volume = 1);
  /// The player's Sound setting: muted, nothing plays until unmuted.
  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  /// Requests made so far for a cue.
  int requests(SoundCue cue) const { return requests_[static_cast<std::size_t>(cue)]; }

 protected:
  virtual void Emit(SoundCue cue, float volume) = 0;

 private:
  std::array<int, kSoundCueCount> requests_{};
  bool muted_ = false;
};

/// Plays nothing: headless runs, tests, --mute.
std::unique_ptr<AudioOutput> MakeSilentAudio();
/// Plays through OpenAL's default device; nullptr with `error` set when this build has no
/// OpenAL or no device opens.
std::unique_ptr<AudioOutput> MakeOpenAlAudio(std::string& error);

}  // namespace vorn
