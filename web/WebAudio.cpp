#include "web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace vorn {

namespace {

constexpr int kSampleRate = 22050;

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

class WebAudio final : public AudioOutput {
 public:
  WebAudio() {
    for (int i = 0; i < kSoundCueCount; ++i) {
      const auto cue = static_cast<SoundCue>(i);
      const std::vector<int16_t> pcm = SynthesizeCue(cue, kSampleRate);
      const std::string name(SoundCueName(cue));
      HandOverCue(i, name.c_str(), pcm.data(), static_cast<int>(pcm.size()), kSampleRate);
    }
  }

 protected:
  void Emit(SoundCue cue, float volume) override { PlayCue(static_cast<int>(cue), volume); }
};

}  // namespace

std::unique_ptr<AudioOutput> MakeWebAudio() { return std::make_unique<WebAudio>(); }

}  // namespace vorn
