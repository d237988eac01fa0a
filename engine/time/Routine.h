#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// A timed routine: a coroutine that a component starts and owns.
//
//   Routine Blink() { co_await WaitSeconds(0.5f); ... co_await NextFrame(); ... }
//   StartRoutine(Blink());
//
// It runs at once up to its first wait and resumes in the frame phase its wait belongs to.
// Routines may await other routines (`co_await Other();`), which run to completion first.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    // Frames are kept for reuse by size: shooters and hit numbers start routines all through a
    // battle, and a steady frame allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine from inside another routine runs it as a nested step.
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume();

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
  RoutineState* awaitingState_ = nullptr;  // set while a parent routine awaits this one
};

// Identifies a started routine; stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };
  Kind kind = Kind::None;
  int requestedFrame = 0;
  double until = 0.0;
  std::function<bool()> predicate;
};

struct RoutineState {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  std::string name;                             // set for delayed calls, which can be cancelled by name
  std::vector<std::coroutine_handle<>> frames;  // root first, innermost awaited routine last
  RoutineWait wait;
  std::exception_ptr pendingException;  // raised by a nested routine, rethrown in its parent
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

// Awaitables. Every wait lasts at least until the next frame, except EndOfFrame, which resumes
// in the end-of-frame phase of the current frame.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Seconds on the world's wall clock: they pass while the time scale is 0, and with the steps
// the world runs, not with the machine's clock.
struct WaitRealSeconds {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle);
  void await_resume() const noexcept {}
};

class Time;

// Gives a routine its world's clock without suspending: `const Time& t = co_await CurrentTime{};`
struct CurrentTime {
  const Time* time = nullptr;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle handle) noexcept;
  const Time& await_resume() const noexcept { return *time; }
};

// Runs every world's routines in their frame phases.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine, std::string name = {});
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  void StopNamed(const Component& owner, const std::string& name);
  bool IsRunningNamed(const Component& owner, const std::string& name) const;
  std::size_t ActiveCount() const;

  // Frame phases: waits for a frame, seconds or a condition resume after Update; waits for the
  // end of the frame resume after LateUpdate.
  void RunFramePhase();
  void RunEndOfFramePhase();

  const Time& time() const { return time_; }

 private:
  void Resume(RoutineState& state);
  void RequestStop(RoutineState& state);
  void Finish(RoutineState& state);
  void CompactIfIdle();
  bool IsDue(const RoutineState& state) const;

  const Time& time_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  // Finished states, kept with the memory of their lists for the next routine started.
  std::vector<std::unique_ptr<RoutineState>> spare_;
  std::uint64_t lastId_ = 0;
  int phaseDepth_ = 0;
};

}  // namespace engine
