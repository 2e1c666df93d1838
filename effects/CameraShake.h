#pragma once
#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// The noise channel of a virtual camera, held together with its camera so that it reads as
/// empty once the camera is gone.
struct NoiseChannelHandle {
  vorn::Ref<vorn::VirtualCamera> camera;
  vorn::NoiseChannel* channel = nullptr;
  vorn::NoiseChannel* Get() const { return camera ? channel : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
};

/// Turns shake requests into a timed noise on the scene's virtual camera: full gain while a
/// request's routine waits, then for one more `ShakeDuration` while the remaining time runs down.
class CameraShake : public vorn::SceneComponent {
  VORN_COMPONENT(CameraShake);

 public:
  /// Seconds: the wait of a request, and what the remaining time is held at while requested.
  float ShakeDuration = 0.3f;
  float ShakeAmplitude = 1.2f;
  float ShakeFrequency = 2.0f;
  /// Set while a request's routine waits.
  bool shake = false;
  vorn::Ref<vorn::VirtualCamera> VirtualCamera;

  void OnFirstTick() override;
  void OnFrame() override;

  /// A new shake request, not yet started; the caller starts it on a component of its own.
  vorn::Routine Shake();

  float remainingShakeTime() const { return ShakeElapsedTime; }

 private:
  static vorn::Routine ShakeRoutine(vorn::Ref<CameraShake> self);

  /// Remaining shake time in seconds (it counts down).
  float ShakeElapsedTime = 0;
  NoiseChannelHandle virtualCameraNoise;
};

}  // namespace VornRunner
