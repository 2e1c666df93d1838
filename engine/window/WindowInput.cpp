/*
 * Collects cursor, mouse-button and key events as they arrive and turns them into one frame's
 * input state when Apply runs. The handlers store current state plus "since the last frame" flags,
 * so a press and release that both fall between two frames still reach the game. Apply then
 * derives a single touch, the pointer, clicks on on-screen buttons, the axes and the named buttons
 * from that stored state. The touch may need a second Apply to end, and a new press arriving
 * meanwhile is held over to the one after.
 */
#include "engine/window/WindowInput.h"

#include "engine/core/Input.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"

namespace vorn {

namespace {

// One link from a key to a named button. Both sides may repeat in the table: Space drives two
// names, and Player1_Shoot has two keys.
struct ButtonKey {
  Key key;
  const char* name;
};
constexpr ButtonKey kButtons[] = {
    {Key::Space, "Player1_Jump"},
    {Key::E, "Player1_Interact"},
    {Key::LeftShift, "Player1_Run"},
    {Key::Q, "Player1_Dash"},
    {Key::F, "Player1_Fly"},
    {Key::Enter, "Player1_Shoot"},
    {Key::LeftControl, "Player1_Shoot"},
    {Key::R, "Player1_Reload"},
    {Key::Tab, "Player1_SwitchWeapon"},
    {Key::P, "Player1_Pause"},
    {Key::G, "Player1_Grab"},
    {Key::T, "Player1_Throw"},
    {Key::C, "Player1_SwitchCharacter"},
    {Key::V, "Player1_Push"},
    {Key::B, "Player1_Glide"},
    {Key::J, "Player1_Jetpack"},
    {Key::K, "Player1_Swim"},
    {Key::Space, "Jump"},
    {Key::Enter, "Fire1"},
    {Key::LeftControl, "Fire1"},
    {Key::Escape, "Cancel"},
};

// The topmost active, enabled button under a point (the last one made wins).
UIButton* ButtonAt(World& world, Vec2 point) {
  UIButton* hit = nullptr;
  for (UIButton* b : world.FindObjectsOfType<UIButton>())
    if (b->enabled() && b->Contains(point)) hit = b;
  return hit;
}

}  // namespace

void WindowInput::OnCursor(Vec2 pixel) { cursor_ = pixel; }

void WindowInput::OnMouseButton(bool down, Vec2 pixel) {
  cursor_ = pixel;
  // Comparing with held_ lets only real changes through, so a repeated down event cannot move
  // pressAt_ in the middle of a press.
  if (down && !held_) {
    held_ = true;
    pressedSinceFrame_ = true;
    pressAt_ = pixel;
  } else if (!down && held_) {
    held_ = false;
    releasedSinceFrame_ = true;
    releaseAt_ = pixel;
  }
}

void WindowInput::OnKey(int key, bool down) {
  // The key code indexes keys_ directly, so anything out of range is dropped here.
  if (key < 0 || key >= kKeyCount) return;
  // Toggles only on the change from up to down. Repeated down events while F stays held find
  // keys_[key] already true, so this line must run before the store below.
  if (down && !keys_[key] && key == static_cast<int>(Key::F)) fpsShown_ = !fpsShown_;
  keys_[key] = down;
}

void WindowInput::Apply(InputState& input, World* world) {
  input.SetScreenSize(screen_);

  // Touch 0 from the primary button.
  Touch t;
  t.fingerId = 0;
  bool emit = false;
  bool deferred = false;  // a new press waits for the next frame
  // Second half of a short tap. Began and Ended need separate frames because one Apply adds at
  // most one touch.
  if (touching_ && endPending_) {
    // Released last frame right after going down: end now.
    t.phase = TouchPhase::Ended;
    t.position = endAt_;
    t.deltaPosition = {endAt_.x - lastTouch_.x, endAt_.y - lastTouch_.y};
    emit = true;
    touching_ = false;
    endPending_ = false;
    // This frame's touch is already spent on the end, so a press that has also arrived keeps its
    // flags and becomes Began in the next Apply.
    deferred = pressedSinceFrame_;
  }
  if (!emit && pressedSinceFrame_ && !touching_) {
    t.phase = TouchPhase::Began;
    t.position = pressAt_;
    touching_ = true;
    // A tap going down at (10,10) and up at (12,10) between two frames gives Began at (10,10) now,
    // then Ended at (12,10) with delta (2,0) on the next Apply.
    endPending_ = releasedSinceFrame_;
    endAt_ = releaseAt_;
    emit = true;
  } else if (!emit && touching_) {
    // A release ends the touch where the button came up, even if the cursor has moved on since.
    const Vec2 at = releasedSinceFrame_ ? releaseAt_ : cursor_;
    t.position = at;
    t.deltaPosition = {at.x - lastTouch_.x, at.y - lastTouch_.y};
    if (releasedSinceFrame_) {
      t.phase = TouchPhase::Ended;
      touching_ = false;
    } else {
      t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    emit = true;
  }
  if (emit) {
    input.AddTouch(t);
    lastTouch_ = t.position;
  }

  // The pointer: a press between frames counts as held for this frame.
  input.SetPointer(cursor_, held_ || pressedSinceFrame_);

  // Buttons on screen: pressed on one, released on the same one.
  if (world && !deferred) {
    // The button is remembered by id rather than by pointer, because it may be gone by the time of
    // the release. A press on empty space stores the empty id.
    if (pressedSinceFrame_) {
      UIButton* b = ButtonAt(*world, pressAt_);
      const ObjectId id = b ? b->object().id() : ObjectId{};
      pressedButtonIndex_ = id.index;
      pressedButtonGeneration_ = id.generation;
    }
    // Generation 0 stands for "no button pressed". It is cleared below before the click, so one
    // press gives at most one click.
    if (releasedSinceFrame_ && pressedButtonGeneration_ != 0) {
      SceneObject* o = world->Resolve({pressedButtonIndex_, pressedButtonGeneration_});
      pressedButtonGeneration_ = 0;
      // The button is checked again at release: it must still exist, be active and enabled, and
      // lie under the release point.
      UIButton* b = o && o->activeInHierarchy() ? o->GetComponent<UIButton>() : nullptr;
      if (b && b->enabled() && b->Contains(releaseAt_)) b->Click();
    }
  }
  if (!deferred) {
    pressedSinceFrame_ = false;
    releasedSinceFrame_ = false;
  }

  // Keyboard.
  const float h = (Held(Key::Right) || Held(Key::D) ? 1.0f : 0.0f) - (Held(Key::Left) || Held(Key::A) ? 1.0f : 0.0f);
  // Opposite keys cancel out: W alone gives 1, S alone -1, and both together 1 - 1 = 0.
  const float v = (Held(Key::Up) || Held(Key::W) ? 1.0f : 0.0f) - (Held(Key::Down) || Held(Key::S) ? 1.0f : 0.0f);
  input.SetAxisRaw("Player1_Horizontal", h);
  input.SetAxisRaw("Player1_Vertical", v);
  input.SetAxisRaw("Horizontal", h);
  input.SetAxisRaw("Vertical", v);
  // Several keys may feed one button: held when any of them is.
  for (const ButtonKey& b : kButtons) {
    // Each row looks at every row with the same name. With Enter down and LeftControl up, writing
    // each row's own key would let the LeftControl row reset Fire1 to false.
    bool held = false;
    for (const ButtonKey& other : kButtons)
      if (std::string_view(other.name) == b.name && Held(other.key)) held = true;
    input.SetButton(b.name, held);
  }
}

}  // namespace vorn
