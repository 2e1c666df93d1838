#pragma once
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/ScreenSize.h"
#include "engine/core/TouchTracker.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Project.h"

namespace vorn {

class InputState;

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
/// - the primary mouse button is a finger of the touch tracker (touch 0 when it is alone): a
///   press is a finger down, dragging moves it, a release lifts it, and losing the focus
///   cancels it; the mouse is also the pointer;
/// - keys feed the axes of the project's key map (content/project.json's "keyAxes": the
///   arrows and W/A/S/D are Player1_Horizontal / Player1_Vertical, and so on);
/// - keys hold the input buttons the project's key map names ("keyButtons": Space is
///   Player1_Jump and Jump, Escape is "Cancel", on which a level pauses and the title closes the
///   game, and so on);
/// - F also shows or hides the frame rate readout.
/// What a press on an on-screen button does is the frame loop's UIPointerPass, as for touches.
class WindowInput {
 public:
  /// The mouse's id among the tracker's pointers (no browser or phone numbers a finger so).
  static constexpr int64_t kMousePointer = std::numeric_limits<int64_t>::min();

  void OnCursor(Vec2 pixel);
  void OnMouseButton(bool down, Vec2 pixel);
  /// The window lost the keyboard and mouse: a held button is canceled, keys are let go.
  void OnFocusLost();
  void OnKey(int key, bool down);
  void OnScreenSize(Vec2 pixels) { screen_ = pixels; }

  /// Writes this frame's touches, pointer, axes, buttons and screen size.
  void Apply(InputState& input);

  /// The keys that hold named buttons. False when a key name is not one the window knows
  /// (that binding is left out).
  bool SetKeyButtons(std::span<const ProjectSettings::KeyButton> bindings);
  /// The keys that move named axes; false as for SetKeyButtons.
  bool SetKeyAxes(std::span<const ProjectSettings::KeyAxis> bindings);

  /// The fingers; a browser adds its touches to the mouse's.
  TouchTracker& touches() { return touches_; }

  /// Whether the window shows its frame rate (switched by F).
  bool fpsShown() const { return fpsShown_; }
  void SetFpsShown(bool shown) { fpsShown_ = shown; }
  Vec2 cursor() const { return cursor_; }

 private:
  static constexpr int kKeyCount = 349;
  bool Held(Key k) const { return keys_[static_cast<int>(k)]; }

  Vec2 screen_ = kDefaultScreenSize;
  Vec2 cursor_;
  TouchTracker touches_;
  bool fpsShown_ = false;
  bool keys_[kKeyCount] = {};
  struct KeyBinding {
    Key key;
    std::string button;
  };
  std::vector<KeyBinding> keyButtons_;
  struct AxisBinding {
    Key key;
    std::string axis;
    float value;
  };
  std::vector<AxisBinding> keyAxes_;
};

}  // namespace vorn
