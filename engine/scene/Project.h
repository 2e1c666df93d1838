#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/ScreenSize.h"
#include "engine/math/Vec2.h"

namespace vorn {

/// content/project.json: layers, which layers meet, the physics step, the screen and the scenes.
struct ProjectSettings {
  std::array<std::string, 32> layerNames{};
  /// Bit j of collisionMask[i]: layers i and j meet. All layers meet unless the file says otherwise.
  std::array<uint32_t, 32> collisionMask{};
  /// Fixed physics step length, seconds.
  float fixedDeltaTime = 0.02f;
  /// Default screen size, pixels.
  Vec2 screenSize = kDefaultScreenSize;
  struct SceneEntry {
    std::string name;
    std::string file;  ///< relative to the content directory
  };
  /// The scene list, in order; the first level is listed first after any starting scene.
  std::vector<SceneEntry> scenes;
  std::string startScene;  ///< scene ./play opens with no arguments
  /// A desktop key and an input button it holds, from "keyButtons" ({"Space": ["Jump", …]}):
  /// several keys may hold one button, one key several buttons. Key names are the window's.
  struct KeyButton {
    std::string key;
    std::string button;
  };
  std::vector<KeyButton> keyButtons;
  /// A desktop key and the axis it moves while held, from "keyAxes" ({"Horizontal": {"Right": 1,
  /// "Left": -1}, …}): -1..1, the strongest held key each way wins.
  struct KeyAxis {
    std::string key;
    std::string axis;
    float value = 0;
  };
  std::vector<KeyAxis> keyAxes;
  /// The animator bools that pose the jointed figures, from "figureBools" ({"fall": …,
  /// "rise": …, "runAgain": …, "running": …}): the game's own parameter names. Empty: that
  /// pose is not asked for by a bool (a figure still runs while it moves).
  struct FigureBools {
    std::string fall;
    std::string rise;
    std::string runAgain;
    std::string running;
  };
  FigureBools figureBools;
  std::string contentDir;  ///< absolute, no trailing slash

  ProjectSettings();
  /// The layer number of a name, or -1.
  int LayerByName(std::string_view name) const;
  bool LayersCollide(int a, int b) const { return (collisionMask[a & 31] >> (b & 31)) & 1u; }
  void SetLayersCollide(int a, int b, bool collide);
  /// The scene file (absolute path) of a listed scene name; nothing when the name is not listed.
  std::optional<std::string> SceneFile(std::string_view sceneName) const;
  const SceneEntry* FindScene(std::string_view sceneName) const;

  /// Reads a project file; on bad data the error is "FILE: /json/pointer: what is wrong".
  static Result<ProjectSettings> Load(const std::string& path);
};

}  // namespace vorn
