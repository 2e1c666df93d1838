#include "engine/physics/PhysicsSystem.h"

namespace vorn {
namespace {
class NoPhysics final : public PhysicsSystem {
 public:
  void DetectAndDispatch() override {}
};
}  // namespace

std::unique_ptr<PhysicsSystem> MakePhysicsSystem(World&) { return std::make_unique<NoPhysics>(); }

}  // namespace vorn
