#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Reflect.h"
#include "engine/scene/Signal.h"
#include "engine/scene/World.h"

namespace {

class SignalOwner : public vorn::SceneComponent {
  VORN_COMPONENT(SignalOwner);

 public:
  int heard = 0;
};

VORN_REGISTER_COMPONENT(SignalOwner, "")
void SignalOwner::Reflect(vorn::TypeBuilder<SignalOwner>&) {}

// A handle answers for its own world, whichever world is current: the same slot in another
// world neither keeps it alive nor empties it.
TEST(RefTest, AHandleChecksItsOwnWorld) {
  auto first = std::make_unique<vorn::World>();
  vorn::SceneObject& kept = first->CreateObject("kept");
  vorn::SceneObject& dropped = first->CreateObject("dropped");
  vorn::Ref<vorn::SceneObject> keptRef = &kept;
  vorn::Ref<vorn::SceneObject> droppedRef = &dropped;
  auto* listener = kept.AddComponent<SignalOwner>();
  vorn::Signal<> signal;
  signal.AddListener([listener] { ++listener->heard; }, listener);

  vorn::World second;  // now current, with no objects of its own yet
  EXPECT_EQ(keptRef.Get(), &kept);
  signal.Raise();
  EXPECT_EQ(listener->heard, 1);

  vorn::Ref<vorn::SceneObject> otherRef = &second.CreateObject("a");
  second.CreateObject("b");  // the slots of `kept` and `dropped`, alive in this world
  first->Destroy(dropped);
  first->Step(0.02f);
  EXPECT_FALSE(droppedRef);
  EXPECT_EQ(keptRef.Get(), &kept);

  first.reset();
  EXPECT_FALSE(keptRef) << "its world is gone";
  signal.Raise();
  EXPECT_EQ(otherRef->name(), "a");
}

}  // namespace
