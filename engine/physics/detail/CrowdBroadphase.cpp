#include "engine/physics/detail/CrowdBroadphase.h"

#include <limits>

namespace vorn::detail {

void CrowdBroadphase::Reserve(std::size_t slots) {
  for (auto* v : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_}) v->reserve(slots);
  group_.reserve(slots);
  mask_.reserve(slots);
  inWorld_.reserve(slots);
  sorted_.reserve(slots);
  loose_.reserve(slots);
  entries_.reserve(slots);
  scratch_.reserve(slots);
  fresh_.reserve(slots);
  columns_.reserve(slots);
  large_.reserve(slots);
  looseSlots_.reserve(slots);
}

void CrowdBroadphase::Resize(std::size_t count) {
  for (auto* v : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_}) v->resize(count, 0.0f);
  group_.resize(count, 0);
  mask_.resize(count, 0);
  inWorld_.resize(count, 0);
  sorted_.resize(count, 0);
  loose_.resize(count, 0);
}

void CrowdBroadphase::Set(uint32_t slot, Vec3 lo, Vec3 hi, uint32_t group, uint32_t mask) {
  minX_[slot] = lo.x;
  minY_[slot] = lo.y;
  minZ_[slot] = lo.z;
  maxX_[slot] = hi.x;
  maxY_[slot] = hi.y;
  maxZ_[slot] = hi.z;
  group_[slot] = group;
  mask_[slot] = mask;
  inWorld_[slot] = 1;
}

void CrowdBroadphase::Clear(uint32_t slot) {
  inWorld_[slot] = 0;
  sorted_[slot] = 0;  // back in the world, it is sorted in as a newcomer
}

void CrowdBroadphase::Renumbered() { renumbered_ = true; }

void CrowdBroadphase::Moved(uint32_t slot, Vec3 lo, Vec3 hi) {
  minX_[slot] = lo.x;
  minY_[slot] = lo.y;
  minZ_[slot] = lo.z;
  maxX_[slot] = hi.x;
  maxY_[slot] = hi.y;
  maxZ_[slot] = hi.z;
  if (loose_[slot]) return;
  loose_[slot] = 1;
  looseSlots_.push_back(slot);
}

int32_t CrowdBroadphase::ColumnOf(float x) const {
  // Far-out coordinates share the outermost columns: the sweep stays right, only slower there.
  const float c = std::floor(x / width_);
  constexpr float kLimit = 1 << 30;
  return static_cast<int32_t>(std::clamp(c, -kLimit, kLimit));
}

CrowdBroadphase::Entry CrowdBroadphase::Make(uint32_t s) const {
  return {minX_[s], minY_[s], minZ_[s], maxX_[s], maxY_[s], maxZ_[s], group_[s], mask_[s], s, ColumnOf(minX_[s])};
}

bool CrowdBroadphase::Bounds(Vec3& lo, Vec3& hi) const {
  lo = lo_;
  hi = hi_;
  bool any = any_;
  for (uint32_t s : looseSlots_) {
    if (!inWorld_[s]) continue;
    lo = any ? Vec3{std::min(lo.x, minX_[s]), std::min(lo.y, minY_[s]), std::min(lo.z, minZ_[s])}
             : Vec3{minX_[s], minY_[s], minZ_[s]};
    hi = any ? Vec3{std::max(hi.x, maxX_[s]), std::max(hi.y, maxY_[s]), std::max(hi.z, maxZ_[s])}
             : Vec3{maxX_[s], maxY_[s], maxZ_[s]};
    any = true;
  }
  return any;
}

void CrowdBroadphase::Update() {
  for (uint32_t s : looseSlots_) loose_[s] = 0;
  looseSlots_.clear();
  const std::size_t slots = inWorld_.size();
  if (renumbered_) {
    std::fill(sorted_.begin(), sorted_.end(), uint8_t{0});
    entries_.clear();
    renumbered_ = false;
  }

  // The column width follows the widest small box, so a box overlaps only its neighbours.
  float width = 0, spanZ = 0;
  any_ = false;
  lo_ = Vec3{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  hi_ = -lo_;
  for (std::size_t s = 0; s < slots; ++s) {
    if (!inWorld_[s]) continue;
    any_ = true;
    lo_ = {std::min(lo_.x, minX_[s]), std::min(lo_.y, minY_[s]), std::min(lo_.z, minZ_[s])};
    hi_ = {std::max(hi_.x, maxX_[s]), std::max(hi_.y, maxY_[s]), std::max(hi_.z, maxZ_[s])};
    const float w = maxX_[s] - minX_[s];
    if (w <= kMaxColumnWidth) width = std::max(width, w);
  }
  width = std::max(width, 0.01f);
  const bool rewidth = width != width_;
  width_ = width;

  // Last step's order, without the boxes that left or grew large.
  scratch_.clear();
  for (const Entry& old : entries_) {
    const uint32_t s = old.slot;
    if (!inWorld_[s] || !sorted_[s] || maxX_[s] - minX_[s] > width_) {
      if (inWorld_[s] && sorted_[s]) sorted_[s] = 0;
      continue;
    }
    scratch_.push_back(Make(s));
    spanZ = std::max(spanZ, maxZ_[s] - minZ_[s]);
  }
  fresh_.clear();
  large_.clear();
  for (std::size_t s = 0; s < slots; ++s) {
    if (!inWorld_[s]) continue;
    const auto slot = static_cast<uint32_t>(s);
    if (maxX_[s] - minX_[s] > width_) {
      large_.push_back(Make(slot));
    } else if (!sorted_[s]) {
      sorted_[s] = 1;
      fresh_.push_back(Make(slot));
      spanZ = std::max(spanZ, maxZ_[s] - minZ_[s]);
    }
  }
  spanZ_ = spanZ;
  if (rewidth) {
    std::sort(scratch_.begin(), scratch_.end(), Before);
  } else {
    RepairOrder();
  }
  std::sort(fresh_.begin(), fresh_.end(), Before);
  std::sort(large_.begin(), large_.end(), [](const Entry& a, const Entry& b) { return a.minX < b.minX; });

  entries_.resize(scratch_.size() + fresh_.size());
  std::merge(scratch_.begin(), scratch_.end(), fresh_.begin(), fresh_.end(), entries_.begin(), Before);

  columns_.clear();
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (columns_.empty() || columns_.back().column != entries_[i].column)
      columns_.push_back({entries_[i].column, i, i});
    columns_.back().end = i + 1;
  }
}

void CrowdBroadphase::RepairOrder() {
  // Insertion sort: linear while the boxes keep nearly the order of the last step.
  std::size_t budget = kRepairBudgetPerEntry * scratch_.size() + 64;
  for (std::size_t i = 1; i < scratch_.size(); ++i) {
    Entry moving = scratch_[i];
    std::size_t j = i;
    while (j > 0 && Before(moving, scratch_[j - 1])) {
      scratch_[j] = scratch_[j - 1];
      --j;
      if (--budget == 0) break;
    }
    scratch_[j] = moving;
    if (budget == 0) {
      std::sort(scratch_.begin(), scratch_.end(), Before);
      return;
    }
  }
}

}  // namespace vorn::detail
