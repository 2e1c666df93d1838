#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScreenSize.h"
#include "engine/math/Vec2.h"

namespace vorn {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame.
struct Touch {
  int fingerId = 0;
  /// Screen pixels, x to the right, y up, origin at the bottom left.
  Vec2 position;
  /// Movement since the previous frame, in pixels.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

/// How far the UI keeps clear of each screen edge (a notch, rounded corners, a home bar), pixels.
struct SafeInsets {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

/// This frame's input, written by the back end (window, input script or bot) before the
/// frame runs and read by game code during it.
class InputState {
 public:
  InputState();

  /// Starts a new frame: touches are cleared, pointer and button edges reset, named
  /// buttons' edges reset. Held values stay until the back end changes them.
  void BeginFrame(float unscaledDeltaTime);

  // Back-end side.
  void AddTouch(const Touch& touch);
  void SetPointer(Vec2 position, bool primaryHeld);
  void SetAxisRaw(std::string_view name, float value);
  void SetButton(std::string_view name, bool held);
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  /// The screen's unsafe edges; screen-space UI anchors to the rest (zero until a window says).
  void SetSafeInsets(SafeInsets insets) { safeInsets_ = insets; }
  void SetMultiTouch(bool on) { multiTouch_ = on; }
  /// Finishes the frame's input: smooths the axes and derives "Mouse X" and "Mouse Y".
  void EndInput();

  // Game side.
  std::span<const Touch> Touches() const { return touches_; }
  bool MultiTouchEnabled() const { return multiTouch_; }
  Vec2 PointerPosition() const { return pointer_; }
  /// Pointer movement since the previous frame, pixels.
  Vec2 PointerDelta() const { return pointerDelta_; }
  bool PrimaryDown() const { return primaryHeld_ && !primaryWasHeld_; }
  bool PrimaryHeld() const { return primaryHeld_; }
  bool PrimaryUp() const { return !primaryHeld_ && primaryWasHeld_; }
  /// A smoothed axis in -1..1 (moves toward the raw value at 3 units a second); 0 if unknown.
  float Axis(std::string_view name) const;
  float AxisRaw(std::string_view name) const;
  bool Button(std::string_view name) const;
  bool ButtonDown(std::string_view name) const;
  bool ButtonUp(std::string_view name) const;
  /// Screen size in pixels.
  Vec2 ScreenSize() const { return screenSize_; }
  /// Pixels of each screen edge the UI keeps clear of.
  SafeInsets safeInsets() const { return safeInsets_; }
  /// Asks the app to close after this frame (a window closes; headless runs ignore it).
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  struct AxisValue {
    std::string name;
    float raw = 0;
    float smoothed = 0;
  };
  struct ButtonValue {
    std::string name;
    bool held = false;
    bool wasHeld = false;
  };
  AxisValue* FindAxis(std::string_view name);
  const AxisValue* FindAxis(std::string_view name) const;
  ButtonValue* FindButton(std::string_view name);
  const ButtonValue* FindButton(std::string_view name) const;

  std::vector<Touch> touches_;
  std::vector<AxisValue> axes_;
  std::vector<ButtonValue> buttons_;
  Vec2 pointer_;
  Vec2 previousPointer_;
  Vec2 pointerDelta_;
  bool pointerKnown_ = false;
  bool primaryHeld_ = false;
  bool primaryWasHeld_ = false;
  bool multiTouch_ = true;
  Vec2 screenSize_ = kDefaultScreenSize;
  SafeInsets safeInsets_;
  float frameTime_ = 0;
  bool quitRequested_ = false;
};

/// Game-side access to the current world's input.
namespace Input {
/// The input the functions below read; the world that becomes current installs its own.
void SetSource(const InputState* state);
std::span<const Touch> Touches();
int TouchCount();
bool MultiTouchEnabled();
Vec2 MousePosition();
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
Vec2 ScreenSize();
}  // namespace Input

}  // namespace vorn
