/*
 * Runs a repeating timer that reuses one clone pick-up instead of creating new ones. OnFirstTick
 * starts the clock, so the first placement comes a full cool-down later. When the time is up,
 * SpawnEnabler draws a spot, CreateEnabler fills in and activates the pick-up there, and
 * ActivateAIOnSpawn points the runner at the same spot. Pick only records that a pick-up was taken
 * and does not affect the timer.
 */
#include "crowd/EnablerSpawner.h"

#include <cstdio>

#include "crowd/EnableCloning.h"
#include "crowd/EnableShield.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(EnablerSpawner, "")
void EnablerSpawner::Reflect(vorn::TypeBuilder<EnablerSpawner>& type) {
  type.Field("picked", &EnablerSpawner::picked)
      .Field("activateAI", &EnablerSpawner::activateAI)
      .Field("Ai", &EnablerSpawner::Ai)
      .Field("maxClones", &EnablerSpawner::maxClones)
      .Field("minClones", &EnablerSpawner::minClones)
      .Field("enabler", &EnablerSpawner::enabler)
      .Field("shield", &EnablerSpawner::shield)
      .Field("spawnCoolDown", &EnablerSpawner::spawnCoolDown)
      .Field("spawnLocations", &EnablerSpawner::spawnLocations)
      .Field("currentTime", &EnablerSpawner::currentTime);
  type.Method("SpawnEnabler", &EnablerSpawner::SpawnEnabler).Method("Pick", &EnablerSpawner::Pick);
}

void EnablerSpawner::OnCreate() {
  // In AI mode no listener is added, so taking a pick-up leaves picked unchanged.
  if (activateAI) return;
  if (vorn::SceneObject* e = enabler.Get())
    if (auto* cloning = e->GetComponent<EnableCloning>()) cloning->enablerPicked.AddListener([this] { Pick(); }, this);
  if (vorn::SceneObject* s = shield.Get())
    if (auto* shieldPickup = s->GetComponent<EnableShield>())
      shieldPickup->shieldPicked.AddListener([this] { Pick(); }, this);
}

void EnablerSpawner::OnFirstTick() { currentTime = vorn::Time::TimeSinceStart(); }

void EnablerSpawner::OnFrame() { SpawnEnabler(); }

void EnablerSpawner::SpawnEnabler() {
  const float now = vorn::Time::TimeSinceStart();
  if (now < currentTime + spawnCoolDown) return;
  const int count = static_cast<int>(spawnLocations.size());
  // Without a spawn point there is nowhere to place; the timer still restarts.
  if (vorn::SceneObject* spot = count > 0 ? ChooseSpawnerPosition(vorn::Random::Range(0, count)) : nullptr) {
    // A fresh identifier marks each placement, since the same pick-up object is used again and
    // again.
    const vorn::Guid id = vorn::Random::NewGuid();
    CreateEnabler(vorn::Random::Range(minClones, maxClones), spot, id);
    ActivateAIOnSpawn(spot);
  }
  // The next wait counts from this frame, not from the moment the placement was due. With a 5 s
  // cool-down, a placement due at 10.00 but made at 10.02 is followed by one no earlier than
  // 15.02.
  currentTime = now;
  picked = false;
}

void EnablerSpawner::CreateEnabler(int numberOfClones, vorn::SceneObject* spawnLocation, vorn::Guid enablerID) {
  vorn::SceneObject* e = enabler.Get();
  if (!e) return;
  if (auto* cloning = e->GetComponent<EnableCloning>()) {
    cloning->numberOfClones = numberOfClones;
    cloning->enablerId = enablerID;
  }
  if (auto* text = e->GetComponentInChildren<vorn::UIText>(true)) {
    // Sixteen characters hold any 32-bit count: the plus sign, up to 11 characters for the number
    // and the terminator make 13.
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "+%d", numberOfClones);
    text->text.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  // Count, text and position are set before activation, so the pick-up enters play complete. A
  // null location keeps the old position.
  if (spawnLocation) e->SetPosition(spawnLocation->position());
  e->SetActive(true);
}

void EnablerSpawner::CreateShield(vorn::SceneObject* spawnLocation, vorn::Guid shieldID) {
  vorn::SceneObject* s = shield.Get();
  if (!s) return;
  if (spawnLocation) s->SetPosition(spawnLocation->position());
  if (auto* shieldPickup = s->GetComponent<EnableShield>()) shieldPickup->shiledId = shieldID;
  s->SetActive(true);
}

int EnablerSpawner::ChooseNumberOfClones() { return vorn::Random::Range(minClones, maxClones); }

vorn::SceneObject* EnablerSpawner::ChooseSpawnerPosition(int rand) {
  // An index outside the list gives nullptr, as does an entry whose reference is empty;
  // SpawnEnabler treats both as no spot.
  if (rand < 0 || rand >= static_cast<int>(spawnLocations.size())) return nullptr;
  return spawnLocations[static_cast<std::size_t>(rand)].Get();
}

void EnablerSpawner::ActivateAIOnSpawn(vorn::SceneObject* spawnLocation) {
  if (!activateAI) return;
  if (AIMovement* ai = Ai.Get()) {
    ai->enablerLocation = spawnLocation;
    ai->movingToEnabler = true;
  }
}

void EnablerSpawner::Pick() { picked = true; }

}  // namespace VornRunner
