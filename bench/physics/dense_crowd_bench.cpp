// The floor for the crowd trade: the same match as crowd_trade_bench (two crowds of N clones
// run head-on in lanes at 5 m/s, an ally and an enemy that start to touch are both lost, and the
// front of each side's free list takes over the lost clone's lane at its side's start line), kept
// as plainly as it can be. Positions live in arrays per side; a step moves every live clone in one
// loop, bins the clones that can still meet (those within the band where both sides overlap along
// z) into a uniform grid of 0.6 m cells by counting sort, and lists the touching pairs as keys of
// their two entry numbers; the sorted keys diffed against last step's give the new pairs, which
// trade in key order just as the engine's contact dispatch does. Reports milliseconds per step,
// the same per clone (both sides), the trades of 500 steps (which must equal the trade bench's),
// and heap allocations per steady step (steps 250 to 500), which must be 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "support/AllocationCounter.h"
#include "support/CrowdSizes.h"
#include "support/MatchBench.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpeed = 5;
constexpr float kRadius = 0.3f;
constexpr float kSpacing = 0.8f;
constexpr float kStartZ = 10.05f;
constexpr float kTouchSlop = 1e-4f;  // the engine's: spheres this far apart still touch
constexpr float kCell = 2 * kRadius + kTouchSlop;

// One side's clones, pool order; the live ones hold a serial (the engine numbers every entry).
struct Side {
  std::vector<float> x, y, z;
  std::vector<uint32_t> serial;
  std::vector<int32_t> lane;
  std::vector<int64_t> lostAt;
  std::vector<uint8_t> live;
  std::vector<int32_t> freeRing;  // spare clones, first out first
  std::size_t freeHead = 0, freeSize = 0;
  vorn::Vec3 stepMove;  // this side's move a step, in world axes

  void Push(int32_t clone) {
    freeRing[(freeHead + freeSize) % freeRing.size()] = clone;
    ++freeSize;
  }
  int32_t Pop() {
    const int32_t v = freeRing[freeHead];
    freeHead = (freeHead + 1) % freeRing.size();
    --freeSize;
    return v;
  }
};

class DenseTrade {
 public:
  explicit DenseTrade(int n) : cols_(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))))) {
    const int pool = n + n / 4;
    for (int s = 0; s < 2; ++s) {
      Side& side = sides_[s];
      const auto size = static_cast<std::size_t>(pool);
      side.x.assign(size, 0);
      side.y.assign(size, -100);
      side.z.assign(size, 0);
      side.serial.assign(size, 0);
      side.lane.assign(size, -1);
      side.lostAt.assign(size, -1);
      side.live.assign(size, 0);
      side.freeRing.assign(size, 0);
      // the clone's own forward, turned by its rotation as a Translate in its own axes would
      const vorn::Quat facing = s == 0 ? vorn::Quat::Identity() : vorn::Quat::Euler(0, 180, 0).Normalized();
      side.stepMove = facing * vorn::Vec3{0, 0, kSpeed * kStep};
      for (int i = 0; i < pool; ++i) {
        if (i >= n) {
          side.Push(i);
          continue;
        }
        const int row = i / cols_;
        Place(s, i, i, (s == 0 ? -1.0f : 1.0f) * (kStartZ + kSpacing * static_cast<float>(row)));
      }
    }
    const std::size_t most = 2 * static_cast<std::size_t>(pool);
    cellStart_.reserve(64 * static_cast<std::size_t>(cols_ + 4));
    cellFill_.reserve(64 * static_cast<std::size_t>(cols_ + 4));
    cellOf_.reserve(most);
    binned_.reserve(most);
    keys_.reserve(8 * most);
    previous_.reserve(8 * most);
    fresh_.reserve(8 * most);
  }

  void Step() {
    ++step_;
    for (Side& side : sides_) {
      const vorn::Vec3 d = side.stepMove;
      // Parked clones move too, out of sight: they are placed afresh when they come back, and a
      // loop without a branch runs in vector registers.
      const std::size_t count = side.x.size();
      for (std::size_t i = 0; i < count; ++i) {
        side.x[i] = side.x[i] + d.x;
        side.y[i] = side.y[i] + d.y;
        side.z[i] = side.z[i] + d.z;
      }
    }
    FindPairs();
    Dispatch();
  }

  int64_t trades() const { return trades_; }

 private:
  float LaneX(int lane) const {
    return (static_cast<float>(lane % cols_) - static_cast<float>(cols_ - 1) / 2.0f) * kSpacing;
  }

  void Place(int s, int clone, int lane, float z) {
    Side& side = sides_[s];
    const auto c = static_cast<std::size_t>(clone);
    side.x[c] = LaneX(lane);
    side.y[c] = 0;
    side.z[c] = z;
    side.lane[c] = lane;
    side.live[c] = 1;
    side.serial[c] = nextSerial_++;
  }

  // Only clones inside the band where both sides' z ranges overlap can touch one of the other side.
  void Band(float& lo, float& hi) const {
    float range[2][2];
    for (int s = 0; s < 2; ++s) {
      float a = INFINITY, b = -INFINITY;
      const Side& side = sides_[s];
      for (std::size_t i = 0; i < side.z.size(); ++i)
        if (side.live[i]) a = std::min(a, side.z[i]), b = std::max(b, side.z[i]);
      range[s][0] = a;
      range[s][1] = b;
    }
    lo = std::max(range[0][0], range[1][0]) - kCell;
    hi = std::min(range[0][1], range[1][1]) + kCell;
  }

  void FindPairs() {
    keys_.clear();
    float zLo, zHi;
    Band(zLo, zHi);
    if (!(zLo <= zHi)) return;
    const float xLo = LaneX(0) - kCell;
    const int gx = static_cast<int>((LaneX(cols_ - 1) + kCell - xLo) / kCell) + 1;
    const int gz = static_cast<int>((zHi - zLo) / kCell) + 1;
    // The enemies in the band, by cell (counting sort).
    const Side& enemies = sides_[1];
    cellStart_.assign(static_cast<std::size_t>(gx * gz + 1), 0);
    cellOf_.clear();
    binned_.clear();
    for (std::size_t i = 0; i < enemies.z.size(); ++i) {
      if (!enemies.live[i] || enemies.z[i] < zLo || enemies.z[i] > zHi) continue;
      const int cx = static_cast<int>((enemies.x[i] - xLo) / kCell);
      const int cz = static_cast<int>((enemies.z[i] - zLo) / kCell);
      const auto cell = static_cast<uint32_t>(cz * gx + cx);
      cellOf_.push_back({static_cast<uint32_t>(i), cell});
      ++cellStart_[cell + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    binned_.resize(cellOf_.size());
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (const auto& [clone, cell] : cellOf_) binned_[cellFill_[cell]++] = clone;
    // Each ally in the band against the enemies of the 3 x 3 cells around it.
    const Side& allies = sides_[0];
    for (std::size_t i = 0; i < allies.z.size(); ++i) {
      if (!allies.live[i] || allies.z[i] < zLo || allies.z[i] > zHi) continue;
      const int cx = static_cast<int>((allies.x[i] - xLo) / kCell);
      const int cz = static_cast<int>((allies.z[i] - zLo) / kCell);
      const vorn::Vec3 a{allies.x[i], allies.y[i], allies.z[i]};
      for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, gz - 1); ++z)
        for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, gx - 1); ++x) {
          const auto cell = static_cast<std::size_t>(z * gx + x);
          for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
            const uint32_t j = binned_[k];
            const vorn::Vec3 b{enemies.x[j], enemies.y[j], enemies.z[j]};
            if (!BoxesOverlap(a, b)) continue;
            const vorn::Vec3 d = a - b;
            if (d.Length() - 2 * kRadius > kTouchSlop) continue;
            const uint32_t sa = allies.serial[i], sb = enemies.serial[j];
            keys_.push_back(sa < sb ? Key(sa, sb, i, j, 0) : Key(sb, sa, j, i, 1));
          }
        }
    }
    std::sort(keys_.begin(), keys_.end(), [](const Key& p, const Key& q) { return p.key < q.key; });
  }

  // The engine's broadphase test of the two spheres' boxes comes first.
  static bool BoxesOverlap(vorn::Vec3 a, vorn::Vec3 b) {
    const auto meet = [](float p, float q) { return p - kRadius <= q + kRadius && q - kRadius <= p + kRadius; };
    return meet(a.x, b.x) && meet(a.y, b.y) && meet(a.z, b.z);
  }

  struct Key {
    Key() = default;
    Key(uint32_t lo, uint32_t hi, std::size_t first, std::size_t second, int firstSide)
        : key((uint64_t{lo} << 32) | hi),
          first(static_cast<uint32_t>(first)),
          second(static_cast<uint32_t>(second)),
          firstSide(firstSide) {}
    uint64_t key = 0;
    uint32_t first = 0, second = 0;  // clones of the lower serial's side, then the other's
    int firstSide = 0;
  };

  void Dispatch() {
    fresh_.clear();
    std::size_t p = 0;
    for (const Key& k : keys_) {
      while (p < previous_.size() && previous_[p] < k.key) ++p;
      if (p < previous_.size() && previous_[p] == k.key) continue;
      fresh_.push_back(k);
    }
    previous_.clear();
    for (const Key& k : keys_) previous_.push_back(k.key);
    for (const Key& k : fresh_) {
      const int sa = k.firstSide, sb = 1 - k.firstSide;
      // still in play as the pair was found: not lost, and not come back as a new entry
      if (!InPlay(sa, k.first, static_cast<uint32_t>(k.key >> 32)) ||
          !InPlay(sb, k.second, static_cast<uint32_t>(k.key)))
        continue;
      Lose(sa, k.first);
      Lose(sb, k.second);
      ++trades_;
    }
  }

  bool InPlay(int s, uint32_t clone, uint32_t serial) const {
    const Side& side = sides_[s];
    return side.live[clone] && side.serial[clone] == serial && side.lostAt[clone] != step_;
  }

  void Lose(int s, uint32_t clone) {
    Side& side = sides_[s];
    side.lostAt[clone] = step_;
    side.live[clone] = 0;
    side.Push(static_cast<int32_t>(clone));
    const int32_t next = side.Pop();
    Place(s, next, side.lane[clone], s == 0 ? -kStartZ : kStartZ);
  }

  struct Binned {
    uint32_t clone, cell;
  };
  int cols_;
  Side sides_[2];
  uint32_t nextSerial_ = 1;
  std::vector<Binned> cellOf_;
  std::vector<uint32_t> cellStart_, cellFill_, binned_;
  std::vector<Key> keys_, fresh_;
  std::vector<uint64_t> previous_;
  int64_t step_ = 0;
  int64_t trades_ = 0;
};

void BM_DenseTrade(benchmark::State& state) {
  vorn::bench::MeasureMatch<DenseTrade>(
      state, [](DenseTrade&) {}, [](DenseTrade& match) { match.Step(); });
}
BENCHMARK(BM_DenseTrade)->Apply(vorn::bench::CrowdSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
