#pragma once
#include "engine/scene/SceneComponent.h"

namespace vorn {

/// Marks an object as a moving body. The engine runs no dynamics: every object moves by its
/// own components, and colliders meet whether or not a body is present. The marker carries the
/// scene data for code that wants to tell moving bodies from scenery.
class Rigidbody : public SceneComponent {
  VORN_COMPONENT(Rigidbody);

 public:
  /// Moved by code only (always so here; kept for scene data).
  bool isKinematic = false;
};

}  // namespace vorn
