#pragma once
#include "engine/math/Rgba.h"
#include "engine/scene/SceneComponent.h"

namespace vorn {

/// The perspective camera the scene is drawn from: its object's world position and rotation.
class Camera : public SceneComponent {
  VORN_COMPONENT(Camera);

 public:
  /// Vertical field of view, degrees.
  float fieldOfView = 60;
  /// Metres.
  float nearClip = 0.3f;
  float farClip = 500;
  Rgba backgroundColor{0.55f, 0.75f, 0.95f, 1};
};

/// The noise channel of a virtual camera: how strongly and how fast it shakes.
struct NoiseChannel {
  float amplitudeGain = 0;
  float frequencyGain = 0;
};

/// A virtual camera: drives the Camera on its object (or the scene's camera) and adds smooth
/// noise scaled by its noise channel's gains.
class VirtualCamera : public SceneComponent {
  VORN_COMPONENT(VirtualCamera);

 public:
  NoiseChannel noise;
  /// The noise channel, or nullptr when `hasNoise` is off.
  NoiseChannel* GetNoise() { return hasNoise ? &noise : nullptr; }
  bool hasNoise = true;
  /// Metres of shake at an amplitude gain of 1.
  float noiseAmplitude = 0.15f;
  /// Shakes a second at a frequency gain of 1.
  float noiseFrequency = 8;
};

}  // namespace vorn
