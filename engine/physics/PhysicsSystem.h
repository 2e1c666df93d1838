#pragma once
#include <memory>

namespace vorn {

class World;

/// The world's collision layer: colliders register with it, and after each physics step's
/// component calls it runs detection and dispatches trigger entries and collision starts.
class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;
  /// Brings colliders up to date, finds new touching pairs, then calls both sides of each.
  virtual void DetectAndDispatch() = 0;
};

/// The physics back end of this build.
std::unique_ptr<PhysicsSystem> MakePhysicsSystem(World& world);

}  // namespace vorn
