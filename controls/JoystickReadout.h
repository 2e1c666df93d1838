#pragma once
#include <array>

#include "engine/math/Vec2.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Shows a joystick's output on screen: the last direction and the number of shots. Scene data
/// binds a joystick's `JoystickValue` to `ShowDirection` and its `Shoot` to `CountShot`.
class JoystickReadout : public vorn::SceneComponent {
  VORN_COMPONENT(JoystickReadout);

 public:
  vorn::Ref<vorn::UIText> directionText;
  vorn::Ref<vorn::UIText> shotText;
  vorn::Vec2 lastDirection;
  int shots = 0;

  void OnFirstTick() override;
  void ShowDirection(vorn::Vec2 value);
  void CountShot();

 private:
  void Refresh();
  std::array<char, 64> buffer_{};
};

}  // namespace VornRunner
