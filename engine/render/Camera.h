#pragma once
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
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
  /// Sky gradient behind the scene: colour at the top of the screen and at the horizon. A
  /// transparent top colour (alpha 0) draws a flat `backgroundColor` instead.
  Rgba skyTopColor{0, 0, 0, 0};
  Rgba skyHorizonColor{0.55f, 0.75f, 0.95f, 1};
  /// Linear distance fog from `fogStart` to `fogEnd` metres from the camera; off while
  /// `fogEnd` <= `fogStart`.
  Rgba fogColor{0.55f, 0.75f, 0.95f, 1};
  float fogStart = 0;
  float fogEnd = 0;
  /// World direction the sun's light travels in (normalised when drawn), and the share of
  /// light that reaches faces turned away from it (0..1).
  Vec3 lightDirection{-0.4f, -1, 0.3f};
  float ambient = 0.55f;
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
