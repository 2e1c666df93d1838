/*
 * Plays sound cues through a JavaScript object on the page. Prepare synthesises a cue into 16-bit
 * samples and hands them over under the cue's id; Emit then sends just that id and a volume.
 * Without the page object, both do nothing.
 */
#include "web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace vorn {

namespace {

constexpr int kSampleRate = 22050;

// Copies the samples into a JavaScript array, so the C++ buffer may go after the call. The byte
// address is halved to index HEAP16.
EM_JS(void, HandOverCue, (int index, const char* name, const int16_t* pcm, int count, int rate), {
  var sound = window["VornSound"];
  if (!sound) return;
  var samples = new Float32Array(count);
  for (var i = 0; i < count; i++) samples[i] = HEAP16[(pcm >> 1) + i] / 32768;
  sound["addCue"](index, UTF8ToString(name), samples, rate);
});

EM_JS(void, PlayCue, (int index, float volume), {
  var sound = window["VornSound"];
  if (sound) sound["play"](index, volume);
});

// Each cue is synthesised once, when the game defines it, and handed to the page's player.
class WebAudio final : public AudioOutput {
 protected:
  void Prepare(SoundId cue, std::string_view name, std::span<const SoundNote> notes) override {
    const std::vector<int16_t> pcm = SynthesizeCue(name, notes, kSampleRate);
    // A string_view need not end in a zero byte, which UTF8ToString looks for.
    const std::string text(name);
    HandOverCue(cue, text.c_str(), pcm.data(), static_cast<int>(pcm.size()), kSampleRate);
  }
  void Emit(SoundId cue, float volume) override { PlayCue(cue, volume); }
};

}  // namespace

std::unique_ptr<AudioOutput> MakeWebAudio() { return std::make_unique<WebAudio>(); }

}  // namespace vorn
