#pragma once
// Engine-internal: the pair search made for crowds of small colliders.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vec3.h"

namespace vorn::detail {

/// Finds the pairs of boxes that overlap and whose layers meet, for thousands of small movers.
///
/// Boxes live in slots (one per collider). The small ones, no wider along x than 2 m and no
/// longer along z than 8 m, are kept in columns as wide as the widest of them, each column sorted by the boxes' near z,
/// in one array in that order: a box set again is written where it already stands, and since crowds run along z the
/// order of the last update needs only a short insertion pass; newcomers are sorted apart and merged in from the back.
/// Pairs come from one sweep of each column against itself and its right neighbour. The few larger boxes (walls,
/// floors, fortresses) are swept against each other along z and look up the columns they cover.
class CrowdBroadphase {
 public:
  /// Room for this many slots without allocating.
  void Reserve(std::size_t slots);
  /// Slots from 0 to count - 1 exist (never fewer than before); new ones start out of the world.
  void Resize(std::size_t count);
  /// The slot's box (world space) and layer filter for the next Update: it meets boxes whose
  /// group bit is in `mask` and whose mask holds its group. Every slot in the world is set
  /// before each Update.
  void Set(uint32_t slot, const Vec3& lo, const Vec3& hi, uint32_t group, uint32_t mask);
  /// Asks the cache for where the slot's next Set will write.
  void Prefetch(uint32_t slot) const {
    if (slot >= position_.size()) return;
    const int32_t at = position_[slot];
    if (at >= 0) __builtin_prefetch(&entries_[static_cast<std::size_t>(at)], 1);
  }
  /// The slot takes no part until it is set again.
  void Clear(uint32_t slot);
  /// Brings the columns up to date with the boxes set since the last Update.
  void Update();
  /// A box moved after the Update: queries see it where it is now until the next Update.
  void Moved(uint32_t slot, Vec3 lo, Vec3 hi);

  /// Calls visit(a, b) once for every pair of slots in the world whose boxes overlap and whose
  /// layers meet, as of the last Update.
  template <class Visit>
  void ForEachPair(Visit&& visit) const;
  /// Calls visit(slot) for every slot in the world whose box overlaps [lo, hi].
  template <class Visit>
  void Query(Vec3 lo, Vec3 hi, Visit&& visit) const;

  /// The box around every slot in the world; false when there is none.
  bool Bounds(Vec3& lo, Vec3& hi) const;
  /// The width of a column along x, metres.
  float ColumnWidth() const { return width_; }

 private:
  struct Entry {
    float minX, minY, minZ, maxX, maxY, maxZ;
    uint32_t group, mask, slot;
    int32_t column;
  };
  struct Column {
    int32_t column;
    uint32_t begin, end;
    float minX, maxX;  // of its boxes
  };
  // Past this width along x a box is large: it would make every column that wide.
  static constexpr float kMaxColumnWidth = 2.0f;
  // Past this length along z a box is large too: it would widen every search along a column.
  static constexpr float kMaxSmallLength = 8.0f;
  // Beyond this many element moves the repair of last step's order gives way to a full sort.
  static constexpr std::size_t kRepairBudgetPerEntry = 8;
  static constexpr int32_t kNowhere = -1;  // a slot not in the columns
  static constexpr int32_t kFresh = -2;    // a slot waiting in fresh_
  static constexpr uint32_t kGone = ~0u;   // an entry whose slot left

  static bool Before(const Entry& a, const Entry& b) {
    return a.column != b.column ? a.column < b.column : a.minZ < b.minZ;
  }
  static bool Overlap(const Entry& a, const Entry& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY && a.minZ <= b.maxZ &&
           b.minZ <= a.maxZ;
  }
  template <class Visit>
  static void Test(const Entry& a, const Entry& b, Visit& visit) {
    if ((a.mask & b.group) != 0 && (b.mask & a.group) != 0 && Overlap(a, b)) visit(a.slot, b.slot);
  }
  int32_t ColumnOf(float x) const;
  void RepairOrder();
  void Unlist(uint32_t slot);

  // Per slot.
  std::vector<int32_t> position_;  // in entries_, or kNowhere or kFresh
  std::vector<uint8_t> inWorld_, loose_;

  float width_ = 1.0f;  // of a column
  float inverseWidth_ = 1.0f;
  float spanZ_ = 0.0f;          // the longest small box along z
  float nextWidth_ = 0.0f;      // the widest small box set since the last Update
  float nextSpanZ_ = 0.0f;      // the longest one along z
  std::size_t gone_ = 0;        // entries whose slot left since the last Update
  std::vector<Entry> entries_;  // small boxes by column, then near z
  std::vector<Entry> fresh_;    // small boxes set since the last Update that were not in the columns
  std::vector<Column> columns_;
  std::vector<Entry> large_;  // by near z
  std::vector<Entry> nextLarge_;
  std::vector<Entry> looseBoxes_;  // boxes moved since the last Update, where they are now
  bool any_ = false;
  Vec3 lo_, hi_;
};

// Set and ColumnOf run for every box each step: inline, in the sync's loop.
inline void CrowdBroadphase::Set(uint32_t slot, const Vec3& lo, const Vec3& hi, uint32_t group, uint32_t mask) {
  inWorld_[slot] = 1;
  int32_t& at = position_[slot];
  const float width = hi.x - lo.x;
  Entry* e;
  if (width > kMaxColumnWidth || hi.z - lo.z > kMaxSmallLength) {
    Unlist(slot);
    e = &nextLarge_.emplace_back();
  } else {
    nextWidth_ = std::max(nextWidth_, width);
    if (at >= 0) {
      e = &entries_[static_cast<std::size_t>(at)];  // where it stood: the order needs little repair
    } else if (at == kFresh) {
      e = &*std::find_if(fresh_.begin(), fresh_.end(), [slot](const Entry& f) { return f.slot == slot; });
    } else {
      e = &fresh_.emplace_back();
      at = kFresh;
    }
  }
  // field by field, straight into place
  e->minX = lo.x;
  e->minY = lo.y;
  e->minZ = lo.z;
  e->maxX = hi.x;
  e->maxY = hi.y;
  e->maxZ = hi.z;
  e->group = group;
  e->mask = mask;
  e->slot = slot;
  e->column = ColumnOf(lo.x);
  nextSpanZ_ = std::max(nextSpanZ_, hi.z - lo.z);
}

inline int32_t CrowdBroadphase::ColumnOf(float x) const {
  // Far-out coordinates share the outermost columns: the sweep stays right, only slower there.
  constexpr float kLimit = 1 << 30;
  const float c = x * inverseWidth_;
  if (!(c > -kLimit)) return c != c ? std::numeric_limits<int32_t>::min() : -(1 << 30);  // NaN as x86 converts it
  if (c >= kLimit) return 1 << 30;
  // the floor by hand (std::floor is a call without SSE4.1): exact, since such a float's
  // whole part is an int32
  const auto whole = static_cast<int32_t>(c);
  return static_cast<float>(whole) > c ? whole - 1 : whole;
}

template <class Visit>
void CrowdBroadphase::ForEachPair(Visit&& visit) const {
  const Entry* e = entries_.data();
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    const Column& col = columns_[k];
    for (uint32_t i = col.begin; i < col.end; ++i)
      for (uint32_t j = i + 1; j < col.end && e[j].minZ <= e[i].maxZ; ++j) Test(e[i], e[j], visit);
    if (k + 1 == columns_.size() || columns_[k + 1].column != col.column + 1) continue;
    // The right neighbour, unless their boxes leave a gap along x (lanes of a crowd wider apart
    // than a runner): each pair is found from the side whose near z comes first.
    const Column& right = columns_[k + 1];
    if (col.maxX < right.minX) continue;
    uint32_t p = right.begin;
    for (uint32_t i = col.begin; i < col.end; ++i) {
      while (p < right.end && e[p].minZ < e[i].minZ) ++p;
      for (uint32_t j = p; j < right.end && e[j].minZ <= e[i].maxZ; ++j) Test(e[i], e[j], visit);
    }
    p = col.begin;
    for (uint32_t j = right.begin; j < right.end; ++j) {
      while (p < col.end && e[p].minZ <= e[j].minZ) ++p;
      for (uint32_t i = p; i < col.end && e[i].minZ <= e[j].maxZ; ++i) Test(e[j], e[i], visit);
    }
  }
  for (std::size_t i = 0; i < large_.size(); ++i) {
    const Entry& a = large_[i];
    for (std::size_t j = i + 1; j < large_.size() && large_[j].minZ <= a.maxZ; ++j) Test(a, large_[j], visit);
    // The columns whose boxes can reach across a.
    const int32_t first = ColumnOf(a.minX - width_), last = ColumnOf(a.maxX);
    auto col = std::lower_bound(columns_.begin(), columns_.end(), first,
                                [](const Column& c, int32_t v) { return c.column < v; });
    for (; col != columns_.end() && col->column <= last; ++col) {
      const float from = a.minZ - spanZ_;
      const Entry* j =
          std::lower_bound(e + col->begin, e + col->end, from, [](const Entry& x, float v) { return x.minZ < v; });
      for (; j != e + col->end && j->minZ <= a.maxZ; ++j) Test(a, *j, visit);
    }
  }
}

template <class Visit>
void CrowdBroadphase::Query(Vec3 lo, Vec3 hi, Visit&& visit) const {
  Entry box{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, 0, 0, 0, 0};
  const Entry* e = entries_.data();
  const int32_t first = ColumnOf(lo.x - width_), last = ColumnOf(hi.x);
  auto col = std::lower_bound(columns_.begin(), columns_.end(), first,
                              [](const Column& c, int32_t v) { return c.column < v; });
  for (; col != columns_.end() && col->column <= last; ++col) {
    const Entry* j = std::lower_bound(e + col->begin, e + col->end, lo.z - spanZ_,
                                      [](const Entry& x, float v) { return x.minZ < v; });
    for (; j != e + col->end && j->minZ <= hi.z; ++j)
      if (j->slot != kGone && !loose_[j->slot] && Overlap(box, *j)) visit(j->slot);
  }
  for (const Entry& l : large_)
    if (inWorld_[l.slot] && !loose_[l.slot] && Overlap(box, l)) visit(l.slot);
  for (const Entry& l : looseBoxes_)
    if (inWorld_[l.slot] && Overlap(box, l)) visit(l.slot);
}

}  // namespace vorn::detail
