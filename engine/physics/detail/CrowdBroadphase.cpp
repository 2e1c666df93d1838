#include "engine/physics/detail/CrowdBroadphase.h"

#include <algorithm>
#include <limits>

namespace vorn::detail {

void CrowdBroadphase::Reserve(std::size_t slots) {
  position_.reserve(slots);
  inWorld_.reserve(slots);
  loose_.reserve(slots);
  entries_.reserve(slots);
  fresh_.reserve(slots);
  columns_.reserve(slots);
  large_.reserve(slots);
  nextLarge_.reserve(slots);
  looseBoxes_.reserve(slots);
}

void CrowdBroadphase::Resize(std::size_t count) {
  if (count <= position_.size()) return;
  position_.resize(count, kNowhere);
  inWorld_.resize(count, 0);
  loose_.resize(count, 0);
}

void CrowdBroadphase::Clear(uint32_t slot) {
  inWorld_[slot] = 0;
  Unlist(slot);  // back in the world, it is sorted in as a newcomer
}

void CrowdBroadphase::Unlist(uint32_t slot) {
  int32_t& at = position_[slot];
  if (at >= 0) {
    entries_[static_cast<std::size_t>(at)].slot = kGone;
    ++gone_;
  } else if (at == kFresh) {
    for (Entry& f : fresh_)
      if (f.slot == slot) f.slot = kGone;
    ++gone_;
  }
  at = kNowhere;
}

void CrowdBroadphase::Moved(uint32_t slot, Vec3 lo, Vec3 hi) {
  for (Entry& e : looseBoxes_)
    if (e.slot == slot) {
      e = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, e.group, e.mask, slot, 0};
      return;
    }
  loose_[slot] = 1;
  looseBoxes_.push_back({lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, 0, 0, slot, 0});
}

bool CrowdBroadphase::Bounds(Vec3& lo, Vec3& hi) const {
  lo = lo_;
  hi = hi_;
  bool any = any_;
  for (const Entry& e : looseBoxes_) {
    if (!inWorld_[e.slot]) continue;
    lo = any ? Vec3{std::min(lo.x, e.minX), std::min(lo.y, e.minY), std::min(lo.z, e.minZ)}
             : Vec3{e.minX, e.minY, e.minZ};
    hi = any ? Vec3{std::max(hi.x, e.maxX), std::max(hi.y, e.maxY), std::max(hi.z, e.maxZ)}
             : Vec3{e.maxX, e.maxY, e.maxZ};
    any = true;
  }
  return any;
}

void CrowdBroadphase::Update() {
  for (const Entry& e : looseBoxes_) loose_[e.slot] = 0;
  looseBoxes_.clear();

  // The column width follows the widest small box (with a hair to spare for rounding), so a
  // box overlaps only boxes of its own and the neighbouring columns.
  const float width = std::max(nextWidth_ * 1.0001f, 0.01f);
  nextWidth_ = 0;
  const bool rewidth = width != width_;
  width_ = width;
  inverseWidth_ = 1.0f / width;
  spanZ_ = nextSpanZ_;
  nextSpanZ_ = 0;

  // Last update's order without the boxes that left; the columns Set gave them unless the
  // width changed.
  if (gone_ > 0 || rewidth) {
    std::size_t kept = 0;
    for (Entry& e : entries_) {
      if (e.slot == kGone) continue;
      if (rewidth) e.column = ColumnOf(e.minX);
      entries_[kept++] = e;
    }
    entries_.resize(kept);
    kept = 0;
    for (Entry& e : fresh_) {
      if (e.slot == kGone) continue;
      if (rewidth) e.column = ColumnOf(e.minX);
      fresh_[kept++] = e;
    }
    fresh_.resize(kept);
    gone_ = 0;
  }
  if (rewidth) {
    std::sort(entries_.begin(), entries_.end(), Before);
  } else {
    RepairOrder();
  }
  if (!fresh_.empty()) {
    std::sort(fresh_.begin(), fresh_.end(), Before);
    if (entries_.empty()) {
      entries_.swap(fresh_);  // the newcomers are the whole order
    } else {
      // Merged in place from the back: the last newcomer goes after every box that is not
      // later than it (so tied boxes keep the old ones first), and the boxes after it move up
      // in one block; then the newcomer before it.
      std::size_t i = entries_.size(), j = fresh_.size();
      entries_.resize(i + j);
      Entry* e = entries_.data();
      const Entry* f = fresh_.data();
      for (; j > 0; --j) {
        const Entry& next = f[j - 1];
        const std::size_t at = static_cast<std::size_t>(std::upper_bound(e, e + i, next, Before) - e);
        std::move_backward(e + at, e + i, e + i + j);
        e[at + j - 1] = next;
        i = at;
      }
    }
    fresh_.clear();
  }

  large_.swap(nextLarge_);
  nextLarge_.clear();
  std::sort(large_.begin(), large_.end(), [](const Entry& a, const Entry& b) { return a.minZ < b.minZ; });

  constexpr float kFar = std::numeric_limits<float>::max();
  float lo[3] = {kFar, kFar, kFar}, hi[3] = {-kFar, -kFar, -kFar};
  const auto grow = [&](const Entry& e) {
    lo[0] = std::min(lo[0], e.minX), lo[1] = std::min(lo[1], e.minY), lo[2] = std::min(lo[2], e.minZ);
    hi[0] = std::max(hi[0], e.maxX), hi[1] = std::max(hi[1], e.maxY), hi[2] = std::max(hi[2], e.maxZ);
  };
  for (const Entry& e : large_) grow(e);
  columns_.clear();
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    grow(e);
    position_[e.slot] = static_cast<int32_t>(i);
    if (columns_.empty() || columns_.back().column != e.column) columns_.push_back({e.column, i, i, e.minX, e.maxX});
    Column& col = columns_.back();
    col.end = i + 1;
    col.minX = std::min(col.minX, e.minX);
    col.maxX = std::max(col.maxX, e.maxX);
  }
  any_ = !entries_.empty() || !large_.empty();
  lo_ = {lo[0], lo[1], lo[2]};
  hi_ = {hi[0], hi[1], hi[2]};
}

void CrowdBroadphase::RepairOrder() {
  // Insertion sort: linear while the boxes keep nearly the order of the last update.
  std::vector<Entry>& e = entries_;
  std::size_t budget = kRepairBudgetPerEntry * e.size() + 64;
  for (std::size_t i = 1; i < e.size(); ++i) {
    if (!Before(e[i], e[i - 1])) continue;
    const Entry moving = e[i];
    std::size_t j = i;
    while (j > 0 && Before(moving, e[j - 1])) {
      e[j] = e[j - 1];
      --j;
      if (--budget == 0) break;
    }
    e[j] = moving;
    if (budget == 0) {
      std::sort(e.begin(), e.end(), Before);
      return;
    }
  }
}

}  // namespace vorn::detail
