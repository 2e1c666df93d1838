// OpenAL playback: every cue is synthesised once into a buffer when the game defines it; a small
// ring of sources plays them, and a cue that finds every source busy is dropped.
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundSynth.h"

namespace vorn {

namespace {

constexpr int kSampleRate = 22050;
constexpr int kVoices = 12;

class OpenAlAudio final : public AudioOutput {
 public:
  bool Open(std::string& error) {
    // OpenAL Soft prints its own errors (no device, say); the game reports a silent start itself.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
      error = "no sound device";
      return false;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
      error = "cannot start sound on the device";
      return false;
    }
    alGenSources(kVoices, sources_.data());
    if (alGetError() != AL_NO_ERROR) {
      error = "cannot make the sound sources";
      return false;
    }
    ready_ = true;
    return true;
  }

  ~OpenAlAudio() override {
    if (ready_) {
      alSourceStopv(kVoices, sources_.data());
      alDeleteSources(kVoices, sources_.data());
      if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    }
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
  }

 protected:
  void Prepare(SoundId cue, std::string_view name, std::span<const SoundNote> notes) override {
    if (!ready_) return;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const std::vector<int16_t> pcm = SynthesizeCue(name, notes, kSampleRate);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kSampleRate);
    if (alGetError() != AL_NO_ERROR) buffer = 0;  // that cue stays silent
    buffers_.resize(static_cast<std::size_t>(cue) + 1, 0);
    buffers_[static_cast<std::size_t>(cue)] = buffer;
  }

  void Emit(SoundId cue, float volume) override {
    if (!ready_ || static_cast<std::size_t>(cue) >= buffers_.size() || buffers_[static_cast<std::size_t>(cue)] == 0)
      return;
    for (int tried = 0; tried < kVoices; ++tried) {
      const ALuint source = sources_[static_cast<std::size_t>(next_)];
      next_ = (next_ + 1) % kVoices;
      ALint state = AL_STOPPED;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) continue;
      alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(cue)]));
      alSourcef(source, AL_GAIN, volume);
      alSourcePlay(source);
      return;
    }
  }

 private:
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::vector<ALuint> buffers_;  // by SoundId; 0 for a cue that could not be made
  std::array<ALuint, kVoices> sources_{};
  int next_ = 0;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeOpenAlAudio(std::string& error) {
  auto audio = std::make_unique<OpenAlAudio>();
  if (!audio->Open(error)) return nullptr;
  return audio;
}

}  // namespace vorn
