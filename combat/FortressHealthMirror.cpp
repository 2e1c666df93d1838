/*
 * Writes the fortress's health to a HUD text when the value changes. A remaining health of 0 can
 * mean not yet started or fallen; seenStanding_, set once a positive health is seen, tells them
 * apart.
 */
#include "combat/FortressHealthMirror.h"

#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(FortressHealthMirror, "")
void FortressHealthMirror::Reflect(vorn::TypeBuilder<FortressHealthMirror>& type) {
  type.Field("fortress", &FortressHealthMirror::fortress).Field("text", &FortressHealthMirror::text);
}

float FortressHealthMirror::Shown() const {
  const DestructableBox* box = fortress.Get();
  if (!box) return 0;
  const float remaining = box->remainingHealth();
  // Until the fortress's first tick its remaining health still reads 0.
  if (!seenStanding_ && remaining <= 0 && box->object().activeInHierarchy()) return box->health;
  return remaining > 0 && box->object().activeInHierarchy() ? remaining : 0;
}

void FortressHealthMirror::OnFrame() {
  // Must come before Shown(), which reads the flag.
  if (const DestructableBox* box = fortress.Get(); box && box->remainingHealth() > 0) seenStanding_ = true;
  vorn::UIText* out = text.Get();
  if (!out) return;
  const float value = Shown();
  // Skips formatting an unchanged value; lastShown_ starts at -1, so a first value of 0 is still
  // written.
  if (value == lastShown_) return;
  lastShown_ = value;
  DestructableBox::FormatHealth(value, out->text);
}

}  // namespace VornRunner
