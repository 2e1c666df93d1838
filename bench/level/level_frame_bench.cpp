// Steady frames of a level's flow: the level timer running, the follow camera
// easing after a moving character, and idle collectibles with their start
// timers. A frame must allocate nothing.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "engine/scene/World.h"
#include "level/LevelManager.h"
#include "support/FrameLoop.h"

namespace {

// Builds a small level from JSON text, starts it and times its frames. The LevelRig constructor
// does the loading and the first ten frames, so none of that is counted. BM_LevelFrame then
// repeats the same Advance() for the counted frames.
constexpr float kDt = 1.0f / 60;

struct LevelRig {
  explicit LevelRig(int collectibles) {
    std::string scene = R"({"objects": [
          {"id": "manager", "name": "LevelManager", "tag": "LevelManager",
           "components": [{"type": "LevelManager", "currentLevel": "Level 1", "nextLevel": "Day 2"}]},
          {"id": "player", "name": "Player", "position": [0, 0, 0]},
          {"id": "camera", "name": "Camera", "position": [0, 5, -8],
           "components": [{"type": "FollowCam", "player": {"ref": "player"}, "offset": [0, 5, -8], "cameraSmooth": 1.5}]})";
    // Each gem brings its own leading comma, so the list stays valid with no gems at all. They
    // stand one unit apart along z: 10 gems fill z = 0 to 9.
    for (int i = 0; i < collectibles; ++i) {
      scene += R"(, {"id": "gem)" + std::to_string(i) + R"(", "position": [0, 1, )" + std::to_string(i) +
               R"(], "components": [{"type": "MeshRenderer"}, {"type": "Pickable", "destroyAfterStart": false}]})";
    }
    scene += "]}";
    if (!world.LoadSceneJson(scene).ok()) throw std::runtime_error("level bench scene");
    player = world.FindByFileId("player");
    world.FindByFileId("manager")->GetComponent<VornRunner::LevelManager>()->GameStarted();
    // Ten frames carry the player about 1.67 units before counting begins.
    for (int i = 0; i < 10; ++i) Advance();
  }
  void Advance() {
    // The move, about 0.167 units, comes before the step so that the step already sees the new
    // position.
    player->Translate({0, 0, 10 * kDt}, vorn::Space::World);
    world.Step(kDt);
  }
  vorn::World world;
  vorn::SceneObject* player = nullptr;
};

void BM_LevelFrame(benchmark::State& state) {
  LevelRig rig(static_cast<int>(state.range(0)));
  vorn::bench::RunCountedFrames(state, [&] { rig.Advance(); });
}
BENCHMARK(BM_LevelFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
