/*
 * Turns the frame's touch list into signals, one for each moved, ended or stationary touch. The
 * signals carry no finger id, so listeners cannot tell fingers apart.
 */
#include "touch/MobileControls.h"

#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(MobileControls, "")
void MobileControls::Reflect(vorn::TypeBuilder<MobileControls>& type) {
  type.Field("vertical", &MobileControls::vertical)
      .Field("horizontal", &MobileControls::horizontal)
      .Field("ControllerValue", &MobileControls::ControllerValue)
      .Field("StationaryTouch", &MobileControls::StationaryTouch)
      .Field("EndedTouch", &MobileControls::EndedTouch);
}

void MobileControls::OnFrame() {
  for (const vorn::Touch& touch : vorn::Input::Touches()) {
    switch (touch.phase) {
      case vorn::TouchPhase::Moved:
        // Stored before the raise, so a listener reading the fields sees this finger's movement.
        // The values stay as they are after the finger stops moving.
        horizontal = touch.deltaPosition.x;
        vertical = touch.deltaPosition.y;
        ControllerValue.Raise({horizontal, vertical});
        break;
      case vorn::TouchPhase::Ended:
        EndedTouch.Raise();
        break;
      case vorn::TouchPhase::Stationary:
        StationaryTouch.Raise();
        break;
      case vorn::TouchPhase::Began:
      case vorn::TouchPhase::Canceled:
        break;
    }
  }
}

}  // namespace VornRunner
