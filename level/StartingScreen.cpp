#include "level/StartingScreen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "level/GameManager.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(StartingScreen, "")

void StartingScreen::Reflect(vorn::TypeBuilder<StartingScreen>&) {}

void StartingScreen::OnFirstTick() {
  GameManager& manager = GameManager::Instance();
  manager.LoadGame();
  vorn::World& world = object().world();
  // Saved names are looked up in the scene list, never taken as file paths.
  if (world.project().FindScene(manager.currentLevel)) {
    world.LoadScene(manager.currentLevel);
    return;
  }
  vorn::Log::Error("The saved level \"" + manager.currentLevel + "\" is not a scene of the game; starting at \"" +
                   kFirstLevel + "\"");
  world.LoadScene(kFirstLevel);
}

}  // namespace VornRunner
