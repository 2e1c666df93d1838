#pragma once
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

class CameraShake;

/// One visual effect: its particle systems and an optional camera shake, fired together by
/// `Play`. Played where it stands, or used as a template whose spawned copies are played.
class VornFeedback : public vorn::SceneComponent {
  VORN_COMPONENT(VornFeedback);

 public:
  /// Empty: no shake.
  vorn::Ref<CameraShake> cameraShake;
  /// Played and stopped in this order, each with its child systems.
  std::vector<vorn::Ref<vorn::ParticleSystem>> particleSystems;

  /// The camera shake (its routine runs on this bundle), then the particles.
  void Play();
  /// Stops emitting; live particles live out their lifetime.
  void Stop();

  /// Spawns a free-standing copy of this bundle's object at `position` with the identity
  /// rotation and no parent, puts it in play and returns the copy's bundle. Templates usually
  /// wait out of play in the scene; their copies are meant to show.
  VornFeedback& SpawnCopy(vorn::Vec3 position) const;
};

}  // namespace VornRunner
