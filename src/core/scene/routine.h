// Routines that wait: C++20 coroutines run by the scene.
//
//   engine::Routine Blink() {
//     co_await engine::WaitForSeconds{0.5f};   // resumes in the first frame at least 0.5 s later
//     co_await engine::NextFrame{};            // resumes in the next frame
//   }
//   StartRoutine(Blink());                      // inside a component
//
// A routine runs at once up to its first wait. Resumptions happen in the frame's routine step,
// never in the frame in which the routine waited. A routine stops, and its coroutine frame is
// destroyed, when its component is destroyed or its object deactivated.
#pragma once

#include <exception>
#include <utility>

#include "core/compat/compat.h"

namespace engine {

struct WaitForSeconds {
  float seconds;
};
struct NextFrame {};

class Routine {
 public:
  struct promise_type {
    float waitSeconds = 0.0f;  // what the routine waits for at its current suspension

    Routine get_return_object() {
      return Routine(compat::coroutine_handle<promise_type>::from_promise(*this));
    }
    compat::suspend_always initial_suspend() noexcept { return {}; }
    compat::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    compat::suspend_always await_transform(WaitForSeconds wait) {
      waitSeconds = wait.seconds;
      return {};
    }
    compat::suspend_always await_transform(NextFrame) {
      waitSeconds = 0.0f;
      return {};
    }
  };
  using Handle = compat::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  // Runs to the next wait; returns the seconds of that wait (0 for one frame).
  float Resume() {
    handle_.resume();
    return handle_.promise().waitSeconds;
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
