/*
 * Keeps a box's health and turns damage into visible effects. The first tick fills the current
 * health and finds the two scale effects on the same object; from then on ReceiveDamage pulses,
 * shrinks and subtracts, and either refreshes the text or starts the destroy routine. That routine
 * ends by raising the event through which other components learn of the fall.
 */
#include "combat/DestructableBox.h"

#include "engine/core/NumberFormat.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(DestructableBox, "")
void DestructableBox::Reflect(vorn::TypeBuilder<DestructableBox>& type) {
  type.Field("hitFeedBack", &DestructableBox::hitFeedBack)
      .Field("destroyFeedBack", &DestructableBox::destroyFeedBack)
      .Field("health", &DestructableBox::health)
      .Field("currentHealth", &DestructableBox::currentHealth)
      .Field("scaleLerper", &DestructableBox::scaleLerper)
      .Field("scaleDecrease", &DestructableBox::scaleDecrease)
      .Field("destroyEvent", &DestructableBox::destroyEvent)
      .Field("healthDisplay", &DestructableBox::healthDisplay);
  type.Method("ReceiveDamage", &DestructableBox::ReceiveDamage);
}

void DestructableBox::FormatHealth(float value, std::string& out) { vorn::FormatGeneral(value, 7, out); }

void DestructableBox::ShowHealth(float value) {
  if (vorn::UIText* text = healthDisplay.Get()) FormatHealth(value, text->text);
}

void DestructableBox::OnFirstTick() {
  ShowHealth(health);
  scaleLerper = object().GetComponent<ScaleLerper>();
  scaleDecrease = object().GetComponent<ScaleDecrease>();
  // Damage taken before the first tick is overwritten here.
  currentHealth = health;
}

// With a full health of 100, a hit of 30 passes 30 / 100 = 0.3 to the shrink and leaves 70. The
// share is of full health, not of what remains.
void DestructableBox::ReceiveDamage(float damage) {
  if (ScaleLerper* lerper = scaleLerper.Get(); lerper && object().activeInHierarchy())
    StartRoutine(lerper->RepeatLerp(lerper->minScale, lerper->maxScale, lerper->duration));
  // a full health of 0 would make every hit an infinite shrink
  if (ScaleDecrease* decrease = scaleDecrease.Get(); decrease && health > 0)
    decrease->DecreaseObjectScale(damage / health);
  currentHealth -= damage;
  // The lethal hit returns before ShowHealth, so the text never shows zero or a negative number.
  if (currentHealth <= 0) {
    if (object().activeInHierarchy()) StartRoutine(StartDestroy());
    return;
  }
  ShowHealth(currentHealth);
}

void DestructableBox::ProcessDamage() {
  throw NotImplementedError("DestructableBox::ProcessDamage is not implemented");
}

vorn::Routine DestructableBox::StartDestroy() {
  if (VornFeedback* templ = destroyFeedBack.Get()) templ->SpawnCopy(object().position()).Play();
  co_await vorn::NextFrame{};
  // Deactivated first, so listeners of the event already find the box out of play.
  object().SetActive(false);
  destroyEvent.Raise();
}

vorn::Routine DestructableBox::StartHit() {
  co_await vorn::WaitSeconds{0.1f};
  if (VornFeedback* templ = hitFeedBack.Get()) templ->SpawnCopy(object().position()).Play();
}

}  // namespace VornRunner
