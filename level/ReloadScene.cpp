#include "level/ReloadScene.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(ReloadScene, "")

void ReloadScene::Reflect(vorn::TypeBuilder<ReloadScene>& type) {
  type.Field("sceneName", &ReloadScene::sceneName);
  type.Method("Reload", &ReloadScene::Reload);
}

void ReloadScene::Reload() {
  vorn::World& world = object().world();
  // Copied: the current scene's name changes when the load happens.
  const std::string name = sceneName.empty() ? world.sceneName() : sceneName;
  world.LoadScene(name);
}

}  // namespace VornRunner
