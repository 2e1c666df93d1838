#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kTwoPi = 6.283185307179586;

/// One note of a cue: a pitch glide with a short attack and an exponential decay, a mix of
/// sine and triangle, and some noise.
struct Note {
  double start;   ///< seconds into the cue
  double length;  ///< seconds
  double fromHz;
  double toHz;
  double triangle;  ///< 0 pure sine .. 1 pure triangle
  double noise;     ///< 0..1 share of noise
  double decay;     ///< how fast it dies away (1/seconds)
  double gain;
};

double Triangle(double phase) {
  const double x = phase / kTwoPi;
  return 4 * std::fabs(x - std::floor(x + 0.5)) - 1;
}

void Render(std::vector<double>& mix, int rate, const Note& n, uint32_t& noiseState) {
  const auto first = static_cast<std::size_t>(n.start * rate);
  const auto count = static_cast<std::size_t>(n.length * rate);
  if (mix.size() < first + count) mix.resize(first + count, 0.0);
  double phase = 0;
  double lowNoise = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double k = t / n.length;
    // Glides on a log scale, as the ear hears pitch.
    const double hz = n.fromHz * std::pow(n.toHz / n.fromHz, k);
    phase += kTwoPi * hz / rate;
    if (phase > kTwoPi) phase -= kTwoPi;
    const double tone = (1 - n.triangle) * std::sin(phase) + n.triangle * Triangle(phase);
    noiseState = noiseState * 1664525u + 1013904223u;
    const double white = static_cast<double>(noiseState >> 8) / 8388608.0 - 1.0;
    lowNoise += (white - lowNoise) * 0.25;  // a softer, darker noise
    const double attack = std::min(1.0, t / 0.004);
    const double release = std::min(1.0, (n.length - t) / 0.01);
    const double envelope = attack * release * std::exp(-n.decay * t);
    mix[first + i] += n.gain * envelope * ((1 - n.noise) * tone + n.noise * lowNoise * 2);
  }
}

}  // namespace

std::vector<int16_t> SynthesizeCue(SoundCue cue, int sampleRate) {
  const int rate = std::max(8000, sampleRate);
  std::vector<double> mix;
  uint32_t noise = 0x9e3779b9u + static_cast<uint32_t>(cue);
  auto add = [&](const Note& n) { Render(mix, rate, n, noise); };
  switch (cue) {
    case SoundCue::Pickup:
      add({0.00, 0.09, 660, 990, 0.3, 0, 14, 0.5});
      add({0.07, 0.12, 990, 1320, 0.3, 0, 16, 0.45});
      break;
    case SoundCue::Release:
      add({0.00, 0.32, 880, 300, 0.2, 0.55, 7, 0.55});
      break;
    case SoundCue::TradePop:
      add({0.00, 0.07, 520, 170, 0, 0.2, 40, 0.5});
      break;
    case SoundCue::FortressHit:
      add({0.00, 0.30, 120, 50, 0.4, 0.35, 11, 0.85});
      break;
    case SoundCue::Win: {
      const double notes[] = {523.25, 659.25, 783.99, 1046.5};
      for (int i = 0; i < 4; ++i)
        add({0.11 * i, i == 3 ? 0.45 : 0.13, notes[i], notes[i], 0.5, 0, i == 3 ? 4.0 : 9.0, 0.45});
      break;
    }
    case SoundCue::Lose: {
      const double notes[] = {392.0, 311.13, 261.63};
      for (int i = 0; i < 3; ++i)
        add({0.18 * i, i == 2 ? 0.5 : 0.2, notes[i], i == 2 ? notes[i] * 0.94 : notes[i], 0.6, 0, i == 2 ? 3.5 : 8.0,
             0.45});
      break;
    }
  }
  std::vector<int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000.0));
  return pcm;
}

}  // namespace vorn
