#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"

namespace vorn {

class SceneComponent;

/// The world's routines: each started on an owning component, resumed when its wait (scaled
/// seconds, real seconds or the next frame) is over, stopped when it ends, when it is stopped
/// by its handle or when its owner goes. Only the routines that are due are looked at.
class RoutineScheduler {
 public:
  /// Waits end when the clock is within this of their time, so 18 frames of 1/60 s make 0.3 s.
  static constexpr double kTimeEpsilon = 1e-6;

  /// Reads the world's clock at each start and pass.
  explicit RoutineScheduler(const FrameTime& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine's first step now, up to its first wait; its handle, or 0.
  RoutineHandle Start(SceneComponent& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const SceneComponent& owner);
  /// Whether the component owns routines that are still alive.
  static bool Owns(const SceneComponent& owner);
  /// Resumes the routines whose wait is over by now, in the order they were started. Routines
  /// started or made to wait again during the pass wait for the next one.
  void Run();
  /// Frees every coroutine without running it again (the world's end).
  void Clear();
  /// Number of routines alive.
  std::size_t count() const { return live_; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // A routine's slot; slots are reused, the generation tells a stale RoutineHandle apart.
  struct Entry {
    Routine::Handle handle;
    SceneComponent* owner = nullptr;
    uint32_t generation = 1;
    uint32_t prevOfOwner = kNone;  // the owner's routines, linked through their slots
    uint32_t nextOfOwner = kNone;
    Routine::WaitKind wait = Routine::WaitKind::None;
    double until = 0;         // seconds on the wait's clock, or the frame after which it is due
    uint64_t startOrder = 0;  // resumes in the same pass go oldest first
    uint64_t ticket = 0;      // of its current wait: wake-ups with another are stale
    bool running = false;
    bool dead = true;
    bool queued = false;  // a wake-up of its current wait is in a queue
  };
  // A routine's place in a wake-up queue.
  struct Wake {
    double until;  // seconds on the wait's clock, or the frame after which it is due
    uint64_t ticket;
    uint64_t startOrder;
    uint32_t slot;
  };

  void Resume(uint32_t slot);
  void Kill(uint32_t slot);
  void QueueWake(uint32_t slot);
  static void TakeDue(std::vector<Wake>& heap, double now, std::vector<Wake>& due);
  void DropStaleWakes();

  const FrameTime& time_;
  std::vector<Entry> routines_;
  std::vector<uint32_t> free_;
  // Waiting routines by clock: min-heaps on the due time for scaled and real seconds, and the
  // frame waits in the order they were made (their frames never decrease).
  std::vector<Wake> scaledWakes_;
  std::vector<Wake> realWakes_;
  std::vector<Wake> frameWakes_;
  std::vector<Wake> dueWakes_;
  uint64_t starts_ = 0;
  uint64_t wakeTickets_ = 0;
  std::size_t staleWakes_ = 0;  // wake-ups left in the queues by routines that were stopped
  std::size_t live_ = 0;
};

}  // namespace vorn
