#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/ScreenSize.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Project.h"

namespace vorn {

class InputState;
class World;

/// Keys the window translates, numbered as the desktop window library numbers them.
enum class Key : int {
  Space = 32,
  A = 65,
  B = 66,
  C = 67,
  D = 68,
  E = 69,
  F = 70,
  G = 71,
  J = 74,
  K = 75,
  P = 80,
  Q = 81,
  R = 82,
  S = 83,
  T = 84,
  V = 86,
  W = 87,
  Escape = 256,
  Enter = 257,
  Tab = 258,
  Right = 262,
  Left = 263,
  Down = 264,
  Up = 265,
  LeftShift = 340,
  LeftControl = 341,
};

/// Turns window events into the game's input model, one frame at a time. Events arrive
/// between frames (in framebuffer pixels, y up); `Apply` writes the frame's input:
/// - the primary mouse button held and dragged is touch 0: Began on the frame it went down,
///   then Moved or Stationary, Ended on the frame it came up (a press and release between two
///   frames gives Began, then Ended the frame after);
/// - the mouse is the pointer with its primary button;
/// - arrows and W/A/S/D feed the axes Player1_Horizontal / Player1_Vertical (and Horizontal /
///   Vertical);
/// - keys hold the input buttons the project's key map names (content/project.json's
///   "keyButtons": Space is Player1_Jump and Jump, Escape is "Cancel", on which a level pauses
///   and the title closes the game, and so on);
/// - F also shows or hides the frame rate readout.
class WindowInput {
 public:
  void OnCursor(Vec2 pixel);
  void OnMouseButton(bool down, Vec2 pixel);
  void OnKey(int key, bool down);
  void OnScreenSize(Vec2 pixels) { screen_ = pixels; }

  /// Writes this frame's touches, pointer, axes, buttons and screen size, and clicks any
  /// UIButton of `world` released over after being pressed on it.
  void Apply(InputState& input, World* world = nullptr);

  /// The keys that hold named buttons. False when a key name is not one the window knows
  /// (that binding is left out).
  bool SetKeyButtons(std::span<const ProjectSettings::KeyButton> bindings);

  /// Whether the window shows its frame rate (switched by F).
  bool fpsShown() const { return fpsShown_; }
  void SetFpsShown(bool shown) { fpsShown_ = shown; }
  Vec2 cursor() const { return cursor_; }

 private:
  static constexpr int kKeyCount = 349;
  bool Held(Key k) const { return keys_[static_cast<int>(k)]; }

  Vec2 screen_ = kDefaultScreenSize;
  Vec2 cursor_;
  Vec2 lastTouch_;
  bool held_ = false;
  bool pressedSinceFrame_ = false;
  bool releasedSinceFrame_ = false;
  Vec2 pressAt_;
  Vec2 releaseAt_;
  bool touching_ = false;
  bool endPending_ = false;
  Vec2 endAt_;
  bool fpsShown_ = false;
  bool keys_[kKeyCount] = {};
  struct KeyBinding {
    Key key;
    std::string button;
  };
  std::vector<KeyBinding> keyButtons_;
  // The button the primary press went down on, by object slot, to click on release.
  uint32_t pressedButtonIndex_ = 0;
  uint32_t pressedButtonGeneration_ = 0;
};

}  // namespace vorn
