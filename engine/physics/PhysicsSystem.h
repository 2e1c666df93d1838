#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Vec3.h"

namespace vorn {

class World;
class Collider;
class CharacterController;
struct RaycastHit;

/// The world's collision layer: colliders register with it, and after each physics step's
/// component calls it runs detection and dispatches trigger entries and collision starts.
///
/// The contact rule. Detection first collects every new touching pair of the step; then the
/// pairs are delivered one after another, each as two calls, one to every component of each
/// side. Just before a pair's first call the pair is checked: if either object has left play
/// since the pairs were collected (deactivated, its collider disabled, or destroyed, even if it
/// came back since), the pair is skipped, both calls, as a collider out of play touches nothing.
/// A pair whose first call was made always gets its second, whatever the first call did: an
/// ally and an enemy clone that meet both hear of it and are both lost, while a third clone
/// that touched one of them in the same step hears nothing. Within one side's call, the
/// components after one that destroyed its own object are not called.
///
/// Queries (rays, character moves) see colliders where the last detection saw them inside a
/// physics step; outside physics steps the first query of a frame brings them up to date, and
/// the first query after a collider entered always does.
class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;
  /// Brings colliders up to date, finds new touching pairs, then calls both sides of each.
  virtual void DetectAndDispatch() = 0;

  // Used by colliders.
  /// The collider's object became active: it is in the world from now on.
  virtual void Enter(Collider& collider) = 0;
  /// The collider's object became inactive: it leaves the world until it enters again.
  virtual void Leave(Collider& collider) = 0;
  /// The collider is going away for good.
  virtual void Forget(Collider& collider) = 0;

  /// The first collider of a layer in `layerMask` along the ray, within maxDistance. `hit` may be
  /// null. Rays hit triggers too.
  virtual bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit* hit) = 0;
  /// Sweeps the controller's capsule along `displacement`, sliding along solid colliders it
  /// meets, and moves its object. True when it touched something.
  virtual bool MoveCharacter(CharacterController& controller, Vec3 displacement, bool& grounded) = 0;
};

/// The physics back end of this build.
std::unique_ptr<PhysicsSystem> MakePhysicsSystem(World& world);

}  // namespace vorn
