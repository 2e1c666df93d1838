#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include "engine/core/Coroutine.h"

namespace vorn {

/// Waits a routine can make: `co_await WaitSeconds{0.3f}`, `co_await WaitRealSeconds{2}`,
/// `co_await NextFrame{}`.
struct WaitSeconds {
  float seconds = 0;  ///< scaled seconds: these stand still while the time scale is 0
};
struct WaitRealSeconds {
  float seconds = 0;  ///< unscaled seconds
};
struct NextFrame {};

/// Identifies a started routine, to stop it; 0 is none.
using RoutineHandle = uint64_t;

/// A resumable sequence: a C++20 coroutine returning Routine. Calling the coroutine makes a
/// routine that has not started; SceneComponent::StartRoutine runs its first step at once and
/// owns it from then on. A Routine that is never started is simply freed.
class Routine {
 public:
  enum class WaitKind { None, Scaled, Real, Frame };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // The scheduler frees finished routines itself.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(WaitSeconds w) {
      wait = WaitKind::Scaled;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      wait = WaitKind::Real;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = WaitKind::Frame;
      seconds = 0;
      return {};
    }

    // Routine frames come from the scene memory, so starting routines in a steady state does
    // not touch the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace vorn
