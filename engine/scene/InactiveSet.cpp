/*
 * Keeps object pointers in order of addition and mirrors their inactive state in an index set.
 * Each object stores its list and index, which lets it report changes directly.
 */
#include "engine/scene/InactiveSet.h"

#include "engine/scene/SceneObject.h"

namespace vorn {

InactiveSet::~InactiveSet() { Clear(); }

void InactiveSet::Add(SceneObject& object) {
  if (object.inactiveSet_) object.inactiveSet_->Forget(object.inactiveSetIndex_);
  const auto index = static_cast<uint32_t>(objects_.size());
  objects_.push_back(&object);
  object.inactiveSet_ = this;
  object.inactiveSetIndex_ = index;
  // Insert needs room for the index, so this comes first.
  inactive_.Reserve(objects_.size());
  if (!object.activeInHierarchy()) inactive_.Insert(index);
}

void InactiveSet::Reserve(std::size_t count) {
  objects_.reserve(count);
  inactive_.Reserve(count);
}

void InactiveSet::Clear() {
  for (SceneObject* o : objects_)
    if (o) o->inactiveSet_ = nullptr;
  objects_.clear();
  inactive_.Clear();
}

void InactiveSet::Changed(uint32_t index, bool active) {
  if (active)
    inactive_.Erase(index);
  else
    inactive_.Insert(index);
}

void InactiveSet::Forget(uint32_t index) {
  // The slot stays, since erasing it would shift the indices other objects hold.
  objects_[index] = nullptr;
  inactive_.Erase(index);
}

}  // namespace vorn
