#pragma once
#include "engine/scene/SceneComponent.h"
#include "engine/scene/Signal.h"
#include "touch/ControllerEvent.h"

namespace VornRunner {

/// Reads the current touches once per frame and republishes them: `ControllerValue` with the
/// movement of each moving finger, `StationaryTouch` for each resting finger and `EndedTouch`
/// for each lifted finger, in list order. Beginning and cancelled touches raise nothing.
class MobileControls : public vorn::SceneComponent {
  VORN_COMPONENT(MobileControls);

 public:
  /// y of the last moving touch's movement, pixels, positive upward.
  float vertical = 0;
  /// x of the last moving touch's movement, pixels, positive to the right.
  float horizontal = 0;
  ControllerEvent ControllerValue;
  vorn::Signal<> StationaryTouch;
  vorn::Signal<> EndedTouch;

  void OnFrame() override;
};

}  // namespace VornRunner
