// The steady-state crowd trade on the physics layer alone: two crowds of N sphere triggers run
// head-on in lanes; an ally and an enemy that start to overlap are both lost, and the front of
// each side's free list takes over the lost clone's slot at its side's start line, so both sides
// stay at N. Reports milliseconds per 0.02 s step (movement, detection and dispatch), the trades
// of 500 steps, and heap allocations per steady-state step (steps 250 to 500), which must be 0.
// BM_CrowdDetection times the detection and dispatch of the same match alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"
#include "support/CrowdSizes.h"
#include "support/MatchBench.h"

namespace {

constexpr int kAllyLayer = 10;
constexpr int kEnemyLayer = 11;
constexpr float kStep = 0.02f;  // 50 Hz
constexpr float kSpeed = 5;     // 0.1 m a step
constexpr float kRadius = 0.3f;
constexpr float kSpacing = 0.8f;
constexpr float kStartZ = 10.05f;

class CrowdTrade;

// One clone: runs forward, and trades when it meets a clone of the other side.
class Clone : public vorn::SceneComponent {
 public:
  CrowdTrade* match = nullptr;
  int side = 0;  // 0 allies, 1 enemies
  int index = 0;
  int slot = 0;
  int64_t lostAt = -1;  // the step it was lost in
  void OnPhysicsStep() override { object().Translate({0, 0, kSpeed * vorn::Time::DeltaTime()}); }
  void OnTriggerEntry(vorn::Collider& other) override;
};

// A FIFO of clone indices with room for the whole pool: never allocates once made.
class FreeList {
 public:
  explicit FreeList(std::size_t capacity) : ring_(capacity) {}
  void Push(int v) {
    ring_[(head_ + size_) % ring_.size()] = v;
    ++size_;
  }
  int Pop() {
    const int v = ring_[head_];
    head_ = (head_ + 1) % ring_.size();
    --size_;
    return v;
  }

 private:
  std::vector<int> ring_;
  std::size_t head_ = 0, size_ = 0;
};

vorn::ProjectSettings Project() {
  vorn::ProjectSettings p;
  p.fixedDeltaTime = kStep;
  p.layerNames[kAllyLayer] = "AllyClone";
  p.layerNames[kEnemyLayer] = "EnemyClone";
  p.SetLayersCollide(kAllyLayer, kAllyLayer, false);
  p.SetLayersCollide(kEnemyLayer, kEnemyLayer, false);
  return p;
}

class CrowdTrade {
 public:
  explicit CrowdTrade(int n) : n_(n), cols_(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))))) {
    const int pool = n + n / 4;
    for (int s = 0; s < 2; ++s) {
      free_.emplace_back(static_cast<std::size_t>(pool));
      clones_[s].reserve(static_cast<std::size_t>(pool));
      for (int i = 0; i < pool; ++i) {
        vorn::SceneObject& o = world_.CreateObject(s == 0 ? "Ally" : "Enemy");
        o.SetLayer(s == 0 ? kAllyLayer : kEnemyLayer);
        if (s == 1) o.SetRotation(vorn::Quat::Euler(0, 180, 0));
        const bool spare = i >= n;
        if (spare) {
          o.SetPosition({0, -100, 0});
          free_[static_cast<std::size_t>(s)].Push(i);
        } else {
          const int row = i / cols_;
          o.SetPosition({LaneX(i), 0, (s == 0 ? -1.0f : 1.0f) * (kStartZ + kSpacing * static_cast<float>(row))});
        }
        auto* c = o.AddComponent<vorn::SphereCollider>();
        c->radius = kRadius;
        c->isTrigger = true;
        Clone* clone = o.AddComponent<Clone>();
        clone->match = this;
        clone->side = s;
        clone->index = i;
        clone->slot = spare ? -1 : i;
        clones_[s].push_back(clone);
        if (spare) o.SetActive(false);  // parked out of the world
      }
    }
  }

  void Step() {
    ++step_;
    world_.Step(kStep);
  }

  // The physics layer's share of a step: the clones are moved by hand, then only detection and
  // dispatch run (and are timed), without the frame loop around them.
  double DetectOnly() {
    ++step_;
    for (auto& side : clones_)
      for (Clone* c : side)
        if (c->object().activeSelf()) c->object().Translate({0, 0, kSpeed * kStep});
    const auto begin = std::chrono::steady_clock::now();
    world_.physics().DetectAndDispatch();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }

  void Meet(Clone& a, vorn::Collider& other) {
    Clone* b = other.object().GetComponent<Clone>();
    if (!b || b->side == a.side || a.lostAt == step_ || b->lostAt == step_) return;
    Lose(a);
    Lose(*b);
    ++trades_;
  }

  int64_t trades() const { return trades_; }

 private:
  float LaneX(int slot) const {
    const int lane = slot % cols_;
    return (static_cast<float>(lane) - static_cast<float>(cols_ - 1) / 2.0f) * kSpacing;
  }

  void Lose(Clone& lost) {
    lost.lostAt = step_;
    lost.object().SetActive(false);
    FreeList& free = free_[static_cast<std::size_t>(lost.side)];
    free.Push(lost.index);
    Clone& next = *clones_[lost.side][static_cast<std::size_t>(free.Pop())];
    next.slot = lost.slot;
    next.object().SetPosition({LaneX(lost.slot), 0, lost.side == 0 ? -kStartZ : kStartZ});
    next.object().SetActive(true);
  }

  vorn::World world_{Project()};
  int n_;
  int cols_;
  std::vector<Clone*> clones_[2];
  std::vector<FreeList> free_;
  int64_t step_ = 0;
  int64_t trades_ = 0;
};

void Clone::OnTriggerEntry(vorn::Collider& other) { match->Meet(*this, other); }

void BM_CrowdTrade(benchmark::State& state) {
  vorn::bench::MeasureMatch<CrowdTrade>(
      state, [](CrowdTrade&) {}, [](CrowdTrade& match) { match.Step(); });
}
// Detection and dispatch alone, per step and per clone in play (both sides).
void BM_CrowdDetection(benchmark::State& state) {
  vorn::bench::MeasureMatch<CrowdTrade>(
      state, [](CrowdTrade& match) { match.Step(); },  // first ticks
      [](CrowdTrade& match) { return match.DetectOnly(); });
}
BENCHMARK(BM_CrowdDetection)->Apply(vorn::bench::CrowdSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CrowdTrade)->Apply(vorn::bench::CrowdSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
