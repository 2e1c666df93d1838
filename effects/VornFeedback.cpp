#include "effects/VornFeedback.h"

#include "effects/CameraShake.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(VornFeedback, "")
void VornFeedback::Reflect(vorn::TypeBuilder<VornFeedback>& type) {
  type.Field("cameraShake", &VornFeedback::cameraShake).Field("particleSystems", &VornFeedback::particleSystems);
  type.Method("Play", &VornFeedback::Play).Method("Stop", &VornFeedback::Stop);
}

void VornFeedback::Play() {
  // A routine needs an active owner; a bundle out of play only plays its particles.
  if (CameraShake* shaker = cameraShake.Get(); shaker && object().activeInHierarchy()) StartRoutine(shaker->Shake());
  for (const auto& system : particleSystems)
    if (vorn::ParticleSystem* ps = system.Get()) ps->Play(true);
}

void VornFeedback::Stop() {
  for (const auto& system : particleSystems)
    if (vorn::ParticleSystem* ps = system.Get()) ps->Stop(true);
}

}  // namespace VornRunner

namespace VornRunner {

VornFeedback& VornFeedback::SpawnCopy(vorn::Vec3 position) const {
  const vorn::SceneObject& templ = object();
  // the copy's bundle sits at the same place among the copy's bundles
  std::size_t index = 0;
  for (const auto& c : templ.components()) {
    if (c.get() == this) break;
    if (dynamic_cast<const VornFeedback*>(c.get())) ++index;
  }
  vorn::SceneObject& copy = templ.world().Spawn(templ, position, vorn::Quat::Identity());
  copy.SetActive(true);
  VornFeedback* found = nullptr;
  for (const auto& c : copy.components()) {
    if (auto* f = dynamic_cast<VornFeedback*>(c.get())) {
      if (index == 0) {
        found = f;
        break;
      }
      --index;
    }
  }
  return *found;  // the copy carries every component of the template
}

}  // namespace VornRunner
