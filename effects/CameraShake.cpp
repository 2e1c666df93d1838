#include "effects/CameraShake.h"

#include "engine/render/RenderFields.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace vorn {
/// Looked up at the first tick: a scene file may only leave it empty; dumps show the gains.
template <>
struct FieldTraits<VornRunner::NoiseChannelHandle> {
  static void Read(VornRunner::NoiseChannelHandle& out, const nlohmann::json& j, FieldReadContext&) {
    if (!j.is_null()) throw FieldError{"the noise channel is looked up at the first tick; leave it null", ""};
    out = {};
  }
  static nlohmann::json Write(const VornRunner::NoiseChannelHandle& h) {
    if (const NoiseChannel* n = h.Get()) return FieldTraits<NoiseChannel>::Write(*n);
    return nullptr;
  }
  static void Copy(const VornRunner::NoiseChannelHandle&, VornRunner::NoiseChannelHandle& to, const CopyMap&) {
    to = {};
  }
};
}  // namespace vorn

namespace VornRunner {

VORN_REGISTER_COMPONENT(CameraShake, "")
void CameraShake::Reflect(vorn::TypeBuilder<CameraShake>& type) {
  type.Field("ShakeDuration", &CameraShake::ShakeDuration)
      .Field("ShakeAmplitude", &CameraShake::ShakeAmplitude)
      .Field("ShakeFrequency", &CameraShake::ShakeFrequency)
      .Field("ShakeElapsedTime", &CameraShake::ShakeElapsedTime)
      .Field("shake", &CameraShake::shake)
      .Field("VirtualCamera", &CameraShake::VirtualCamera)
      .Field("virtualCameraNoise", &CameraShake::virtualCameraNoise);
}

void CameraShake::OnFirstTick() {
  if (vorn::VirtualCamera* cam = VirtualCamera.Get()) {
    virtualCameraNoise.camera = cam;
    virtualCameraNoise.channel = cam->GetNoise();
  }
}

void CameraShake::OnFrame() {
  if (shake) ShakeElapsedTime = ShakeDuration;
  vorn::NoiseChannel* noise = virtualCameraNoise.Get();
  if (!VirtualCamera || !noise) return;
  if (ShakeElapsedTime > 0) {
    noise->amplitudeGain = ShakeAmplitude;
    noise->frequencyGain = ShakeFrequency;
    ShakeElapsedTime -= vorn::Time::DeltaTime();
  } else {
    noise->amplitudeGain = 0;
    ShakeElapsedTime = 0;
  }
}

vorn::Routine CameraShake::Shake() { return ShakeRoutine(this); }

// Holds a checked reference rather than `this`: the routine runs on the bundle that started it,
// which may outlive this camera shake.
vorn::Routine CameraShake::ShakeRoutine(vorn::Ref<CameraShake> self) {
  if (!self) co_return;
  self->shake = true;
  const float wait = self->ShakeDuration;
  co_await vorn::WaitSeconds{wait};
  if (self) self->shake = false;
}

}  // namespace VornRunner
