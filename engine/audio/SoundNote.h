#pragma once

namespace vorn {

/// One note of a sound cue: a pitch glide with a short attack and an exponential decay, a mix
/// of sine and triangle, and some noise. A cue is a few of them, possibly overlapping.
struct SoundNote {
  /// Seconds into the cue.
  double start = 0;
  /// Seconds.
  double length = 0.1;
  /// Pitch at the start and at the end (Hz); the glide runs on a log scale.
  double fromHz = 440;
  double toHz = 440;
  /// 0 pure sine .. 1 pure triangle.
  double triangle = 0;
  /// 0..1 share of noise.
  double noise = 0;
  /// How fast it dies away (1/seconds).
  double decay = 10;
  double gain = 0.5;
};

}  // namespace vorn
