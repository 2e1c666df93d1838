/*
 * Polls the shield flag late in each frame and turns the time since it was raised into a number of
 * lit segments. Show touches the scene only when that number changes.
 */
#include "combat/ShieldAura.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(ShieldAura, "")
void ShieldAura::Reflect(vorn::TypeBuilder<ShieldAura>& type) {
  type.Field("aura", &ShieldAura::aura)
      .Field("ringSegments", &ShieldAura::ringSegments)
      .Field("duration", &ShieldAura::duration);
}

void ShieldAura::OnFirstTick() {
  shield_ = object().GetComponent<PlayerShield>();
  // lit_ starts at -1, so this first call gets past the equality check and hides everything.
  Show(0);
}

void ShieldAura::OnLateFrame() {
  const PlayerShield* shield = shield_.Get();
  const bool up = shield && shield->abilityPermitted;
  const float now = vorn::Time::TimeSinceStart();
  // Only the change from down to up restarts the ring.
  if (up && !up_) upAt_ = now;
  up_ = up;
  if (!up) return Show(0);
  const auto count = static_cast<int>(ringSegments.size());
  // With 8 segments and 5 s, 2 s in leaves 0.6, or 4.8 segments, rounded up to 5. The small
  // subtraction below stops float error from lighting one too many. A duration of zero or less
  // keeps the ring full.
  const float left = duration > 0 ? std::clamp(1 - (now - upAt_) / duration, 0.0f, 1.0f) : 1.0f;
  // Never fewer than one while the shield holds: the ring empties as the shield drops.
  Show(std::max(1, static_cast<int>(std::ceil(left * static_cast<float>(count) - 1e-4f))));
}

void ShieldAura::Show(int lit) {
  if (lit == lit_) return;
  lit_ = lit;
  if (vorn::SceneObject* a = aura.Get()) a->SetActive(lit > 0);
  // The front of the list goes dark first: with 8 segments and 5 lit, indices 0 to 2 are off.
  for (std::size_t i = 0; i < ringSegments.size(); ++i)
    if (vorn::SceneObject* s = ringSegments[i].Get()) s->SetActive(static_cast<int>(ringSegments.size() - i) <= lit);
}

}  // namespace VornRunner
