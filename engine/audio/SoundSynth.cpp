/*
 * Turns notes into samples by adding each one into a shared buffer of doubles, then clamping and
 * rounding the sum. The buffer grows to the latest end among the rendered notes, so notes may
 * overlap or leave gaps. One noise state runs on from note to note, so their order affects the
 * noise.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Gives -1 at phase 0, 0 at a quarter turn and 1 at half a turn, so it runs a quarter turn behind
// the sine.
double Triangle(double phase) {
  const double x = phase / kTwoPi;
  return 4 * std::fabs(x - std::floor(x + 0.5)) - 1;
}

void Render(std::vector<double>& mix, int rate, const SoundNote& n, uint32_t& noiseState) {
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
    // Summing the phase step by step keeps the wave continuous while the pitch glides.
    phase += kTwoPi * hz / rate;
    if (phase > kTwoPi) phase -= kTwoPi;
    const double tone = (1 - n.triangle) * std::sin(phase) + n.triangle * Triangle(phase);
    noiseState = noiseState * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^23 give 0 to just under 2, shifted to -1..1.
    const double white = static_cast<double>(noiseState >> 8) / 8388608.0 - 1.0;
    lowNoise += (white - lowNoise) * 0.25;  // a softer, darker noise
    // Ramps over the first 4 ms and last 10 ms avoid clicks at the note's edges.
    const double attack = std::min(1.0, t / 0.004);
    const double release = std::min(1.0, (n.length - t) / 0.01);
    const double envelope = attack * release * std::exp(-n.decay * t);
    mix[first + i] += n.gain * envelope * ((1 - n.noise) * tone + n.noise * lowNoise * 2);
  }
}

// FNV-1a of the name: each cue its own noise, the same on every run.
uint32_t NoiseSeed(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

}  // namespace

std::vector<int16_t> SynthesizeCue(std::string_view name, std::span<const SoundNote> notes, int sampleRate) {
  const int rate = std::max(8000, sampleRate);
  std::vector<double> mix;
  uint32_t noise = NoiseSeed(name);
  for (const SoundNote& n : notes)
    if (n.length > 0 && n.start >= 0 && n.fromHz > 0 && n.toHz > 0) Render(mix, rate, n, noise);
  std::vector<int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000.0));
  return pcm;
}

}  // namespace vorn
