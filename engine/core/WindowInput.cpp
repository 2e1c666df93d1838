#include "engine/core/WindowInput.h"

#include "engine/core/Input.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"

namespace vorn {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};
constexpr NamedKey kKeyNames[] = {
    {"Space", Key::Space},
    {"A", Key::A},
    {"B", Key::B},
    {"C", Key::C},
    {"D", Key::D},
    {"E", Key::E},
    {"F", Key::F},
    {"G", Key::G},
    {"J", Key::J},
    {"K", Key::K},
    {"P", Key::P},
    {"Q", Key::Q},
    {"R", Key::R},
    {"S", Key::S},
    {"T", Key::T},
    {"V", Key::V},
    {"W", Key::W},
    {"Escape", Key::Escape},
    {"Enter", Key::Enter},
    {"Tab", Key::Tab},
    {"Right", Key::Right},
    {"Left", Key::Left},
    {"Down", Key::Down},
    {"Up", Key::Up},
    {"LeftShift", Key::LeftShift},
    {"LeftControl", Key::LeftControl},
};

// The topmost active, enabled button under a point (the last one made wins).
UIButton* ButtonAt(World& world, Vec2 point) {
  UIButton* hit = nullptr;
  for (UIButton* b : world.FindObjectsOfType<UIButton>())
    if (b->enabled() && b->Contains(point)) hit = b;
  return hit;
}

}  // namespace

bool WindowInput::SetKeyButtons(std::span<const ProjectSettings::KeyButton> bindings) {
  keyButtons_.clear();
  bool allKnown = true;
  for (const ProjectSettings::KeyButton& b : bindings) {
    const NamedKey* found = nullptr;
    for (const NamedKey& k : kKeyNames)
      if (k.name == b.key) found = &k;
    if (found)
      keyButtons_.push_back({found->key, b.button});
    else
      allKnown = false;
  }
  return allKnown;
}

void WindowInput::OnCursor(Vec2 pixel) { cursor_ = pixel; }

void WindowInput::OnMouseButton(bool down, Vec2 pixel) {
  cursor_ = pixel;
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
  if (key < 0 || key >= kKeyCount) return;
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
  if (touching_ && endPending_) {
    // Released last frame right after going down: end now.
    t.phase = TouchPhase::Ended;
    t.position = endAt_;
    t.deltaPosition = {endAt_.x - lastTouch_.x, endAt_.y - lastTouch_.y};
    emit = true;
    touching_ = false;
    endPending_ = false;
    deferred = pressedSinceFrame_;
  }
  if (!emit && pressedSinceFrame_ && !touching_) {
    t.phase = TouchPhase::Began;
    t.position = pressAt_;
    touching_ = true;
    endPending_ = releasedSinceFrame_;
    endAt_ = releaseAt_;
    emit = true;
  } else if (!emit && touching_) {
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
    if (pressedSinceFrame_) {
      UIButton* b = ButtonAt(*world, pressAt_);
      const ObjectId id = b ? b->object().id() : ObjectId{};
      pressedButtonIndex_ = id.index;
      pressedButtonGeneration_ = id.generation;
    }
    if (releasedSinceFrame_ && pressedButtonGeneration_ != 0) {
      SceneObject* o = world->Resolve({pressedButtonIndex_, pressedButtonGeneration_});
      pressedButtonGeneration_ = 0;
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
  const float v = (Held(Key::Up) || Held(Key::W) ? 1.0f : 0.0f) - (Held(Key::Down) || Held(Key::S) ? 1.0f : 0.0f);
  input.SetAxisRaw("Player1_Horizontal", h);
  input.SetAxisRaw("Player1_Vertical", v);
  input.SetAxisRaw("Horizontal", h);
  input.SetAxisRaw("Vertical", v);
  // Several keys may feed one button: held when any of them is.
  for (const KeyBinding& b : keyButtons_) {
    bool held = false;
    for (const KeyBinding& other : keyButtons_)
      if (other.button == b.button && Held(other.key)) held = true;
    input.SetButton(b.button, held);
  }
}

}  // namespace vorn
