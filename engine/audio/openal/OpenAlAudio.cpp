// OpenAL playback: every cue is synthesised once into a buffer when the device opens; a small
// ring of sources plays them, and a cue that finds every source busy is dropped.
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdlib>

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
    alGenBuffers(kSoundCueCount, buffers_.data());
    for (int i = 0; i < kSoundCueCount; ++i) {
      const std::vector<int16_t> pcm = SynthesizeCue(static_cast<SoundCue>(i), kSampleRate);
      alBufferData(buffers_[static_cast<std::size_t>(i)], AL_FORMAT_MONO16, pcm.data(),
                   static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kSampleRate);
    }
    alGenSources(kVoices, sources_.data());
    if (alGetError() != AL_NO_ERROR) {
      error = "cannot make the sound buffers";
      return false;
    }
    ready_ = true;
    return true;
  }

  ~OpenAlAudio() override {
    if (ready_) {
      alSourceStopv(kVoices, sources_.data());
      alDeleteSources(kVoices, sources_.data());
      alDeleteBuffers(kSoundCueCount, buffers_.data());
    }
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
  }

 protected:
  void Emit(SoundCue cue, float volume) override {
    if (!ready_) return;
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
  std::array<ALuint, kSoundCueCount> buffers_{};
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
