#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/IndexSet.h"

namespace vorn {

class SceneObject;

/// A list of objects that always knows which of them are not active in the hierarchy: each
/// object tells the list when that changes, so the first inactive one is found without looking
/// at the active ones (object pools hand out their free copies this way). An object is in one
/// list at a time; an object removed from the world leaves its list.
class InactiveSet {
 public:
  static constexpr std::size_t npos = IndexSet::npos;

  InactiveSet() = default;
  InactiveSet(const InactiveSet&) = delete;
  InactiveSet& operator=(const InactiveSet&) = delete;
  ~InactiveSet();

  /// Appends `object` as entry size(); it leaves any list it was in.
  void Add(SceneObject& object);
  /// Room for `count` entries, so that adding them does not allocate on the way.
  void Reserve(std::size_t count);
  /// Empties the list.
  void Clear();
  std::size_t size() const { return objects_.size(); }

  /// The index of the first entry below `limit` whose object is still in the world and not active
  /// in the hierarchy, or npos.
  std::size_t FirstInactive(std::size_t limit) const {
    const std::size_t i = inactive_.FindFirst();
    return i < limit ? i : npos;
  }

 private:
  friend class SceneObject;
  void Changed(uint32_t index, bool active);
  void Forget(uint32_t index);

  std::vector<SceneObject*> objects_;  // nullptr once removed from the world
  IndexSet inactive_;
};

}  // namespace vorn
