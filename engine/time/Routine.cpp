/*
 * Runs coroutines as timed routines, each with a RoutineState whose frames list is a call stack of
 * awaited routines. Start takes over the coroutine and runs it to its first wait; the wait types
 * record what they need through SetWait, and the two phase methods resume the innermost frame once
 * that wait is over. A nested routine that ends hands control, and any exception, straight to its
 * parent. Ended entries stay in routines_ until CompactIfIdle finds no phase or resume in
 * progress, and are then recycled.
 */
#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Valid only once Start or a parent's await has set the promise's state. The initial suspend
// guarantees that no routine body runs before that.
RoutineState& StateOf(Routine::Handle handle) {
  return *handle.promise().state;
}

void SetWait(Routine::Handle handle, RoutineWait wait) {
  RoutineState& state = StateOf(handle);
  // Overwrites whatever frame the caller filled in. IsDue compares against it, so a wait cannot
  // end in the frame that made it.
  wait.requestedFrame = state.scheduler->time().frameCount();
  state.wait = std::move(wait);
}

// Small tolerance so that a wait of N frame steps does not slip a frame through rounding.
constexpr double kTimeEpsilon = 1e-7;

// Routine frames by size in steps of kFrameGrain, up to kLargestKeptFrame; larger ones come and go
// through the heap. The sanitizer build keeps none, so that it still sees a frame used after its
// end.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kLargestKeptFrame = 2048;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFrames = false;
#else
constexpr bool kKeepFrames = true;
#endif

struct FreeFrame {
  FreeFrame* next;
};

// Returns the list head by reference, so callers can push and pop through it. The lists are per
// thread and need no lock.
FreeFrame*& KeptFrames(std::size_t bucket) {
  thread_local FreeFrame* kept[kLargestKeptFrame / kFrameGrain + 1] = {};
  return kept[bucket];
}

// Rounds up: 100 bytes give bucket 2, and 2048 bytes give bucket 32, the last slot of the array.
std::size_t BucketOf(std::size_t size) {
  return (size + kFrameGrain - 1) / kFrameGrain;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (!kKeepFrames || size > kLargestKeptFrame) return ::operator new(size);
  const std::size_t bucket = BucketOf(size);
  if (FreeFrame* frame = KeptFrames(bucket)) {
    KeptFrames(bucket) = frame->next;
    return frame;
  }
  // Allocates the full bucket size, not the size asked for, so the block fits any later frame of
  // the same bucket: a 100-byte frame gets 128 bytes.
  return ::operator new(bucket* kFrameGrain);
}

// Must choose between heap and list by the same test as operator new. The link is written into the
// dead frame's own memory, so keeping a block costs no allocation.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!kKeepFrames || size > kLargestKeptFrame) {
    ::operator delete(frame);
    return;
  }
  const std::size_t bucket = BucketOf(size);
  auto* kept = static_cast<FreeFrame*>(frame);
  kept->next = KeptFrames(bucket);
  KeptFrames(bucket) = kept;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  // The state and the exception are copied out first, because destroying the coroutine also
  // destroys its promise.
  RoutineState& state = *self.promise().state;
  std::exception_ptr exception = self.promise().exception;
  state.frames.pop_back();
  self.destroy();
  if (state.frames.empty()) {
    state.finished = true;
    if (exception) state.pendingException = exception;
    // The root has ended, so control returns to Resume, which logs a pending exception.
    return std::noop_coroutine();
  }
  // Null after a normal end. The parent resumes at once, in the same frame, and its await_resume
  // rethrows what is set here.
  state.pendingException = exception;
  return state.frames.back();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
  RoutineState& state = StateOf(parent);
  // Ownership passes from the Routine object to the frames list, so the destructor will not
  // destroy the child a second time.
  Handle child = Release();
  child.promise().state = &state;
  state.frames.push_back(child);
  awaitingState_ = &state;
  return child;
}

void Routine::await_resume() {
  // The nested routine has finished and destroyed itself; pass on what it threw.
  if (awaitingState_ != nullptr && awaitingState_->pendingException) {
    // Cleared as it is thrown, so that a parent that catches it and then ends normally leaves
    // nothing for Resume to log.
    std::rethrow_exception(std::exchange(awaitingState_->pendingException, nullptr));
  }
}

void WaitSeconds::await_suspend(Routine::Handle handle) const {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::ScaledSeconds;
  // Stored as a point on the scaled clock, not a countdown: 0.5 seconds asked for at 10.0 is due
  // at 10.5.
  wait.until = StateOf(handle).scheduler->time().timePrecise() + seconds;
  SetWait(handle, std::move(wait));
}

void WaitRealSeconds::await_suspend(Routine::Handle handle) const {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::RealSeconds;
  wait.until = StateOf(handle).scheduler->time().realtimeSinceStartup() + seconds;
  SetWait(handle, std::move(wait));
}

void NextFrame::await_suspend(Routine::Handle handle) const {
  SetWait(handle, RoutineWait{RoutineWait::Kind::NextFrame, 0, 0.0, {}});
}

void EndOfFrame::await_suspend(Routine::Handle handle) const {
  SetWait(handle, RoutineWait{RoutineWait::Kind::EndOfFrame, 0, 0.0, {}});
}

void WaitUntil::await_suspend(Routine::Handle handle) {
  SetWait(handle, RoutineWait{RoutineWait::Kind::Until, 0, 0.0, std::move(predicate)});
}

bool CurrentTime::await_suspend(Routine::Handle handle) noexcept {
  time = &StateOf(handle).scheduler->time();
  // False resumes the routine immediately, so no wait is recorded. The clock is fetched here
  // because only await_suspend receives the handle.
  return false;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& state : routines_) {
    for (auto it = state->frames.rbegin(); it != state->frames.rend(); ++it) it->destroy();
    state->frames.clear();
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  std::unique_ptr<RoutineState> state;
  if (spare_.empty()) {
    state = std::make_unique<RoutineState>();
  } else {
    state = std::move(spare_.back());
    spare_.pop_back();
  }
  state->id = ++lastId_;
  state->owner = &owner;
  state->scheduler = this;
  state->name = std::move(name);
  handle.promise().state = state.get();
  state->frames.push_back(handle);
  RoutineState& started = *state;
  routines_.push_back(std::move(state));
  // A routine without waits is already over when this is returned; its id then matches nothing.
  const RoutineHandle result{started.id};
  Resume(started);
  CompactIfIdle();
  return result;
}

void RoutineScheduler::Resume(RoutineState& state) {
  ++phaseDepth_;
  // Reset before the body runs, since the body records its next wait; resetting afterwards would
  // erase it.
  state.wait = RoutineWait{};
  state.running = true;
  state.frames.back().resume();
  state.running = false;
  --phaseDepth_;
  if (state.finished && state.pendingException) {
    try {
      std::rethrow_exception(std::exchange(state.pendingException, nullptr));
    } catch (const std::exception& e) {
      Log::Error("Routine ended by an exception: {}", e.what());
    } catch (...) {
      Log::Error("Routine ended by an unknown exception");
    }
  }
  if (state.stopRequested && !state.finished) Finish(state);
}

void RoutineScheduler::RequestStop(RoutineState& state) {
  if (state.finished) return;
  // A routine stopped from its own code keeps running up to its next wait.
  if (state.running) {
    // Destroying a coroutine that is not suspended is undefined behaviour, so Resume finishes it
    // once control is back.
    state.stopRequested = true;
  } else {
    Finish(state);
  }
}

// Destroys the innermost frame first, as a nested routine may refer to locals of the routine
// awaiting it.
void RoutineScheduler::Finish(RoutineState& state) {
  for (auto it = state.frames.rbegin(); it != state.frames.rend(); ++it) it->destroy();
  state.frames.clear();
  state.finished = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& state : routines_) {
    // Ids count up from 1 and are not reused when a state is recycled, so an old or empty handle
    // stops nothing.
    if (state->id == handle.id) RequestStop(*state);
  }
  CompactIfIdle();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& state : routines_) {
    if (state->owner == &owner) RequestStop(*state);
  }
  CompactIfIdle();
}

void RoutineScheduler::StopNamed(const Component& owner, const std::string& name) {
  for (auto& state : routines_) {
    if (state->owner == &owner && state->name == name) RequestStop(*state);
  }
  CompactIfIdle();
}

bool RoutineScheduler::IsRunningNamed(const Component& owner, const std::string& name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const auto& state) {
    // A routine told to stop no longer counts here, though ActiveCount includes it until it has
    // finished.
    return state->owner == &owner && !state->finished && !state->stopRequested && state->name == name;
  });
}

std::size_t RoutineScheduler::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& state) { return !state->finished; }));
}

bool RoutineScheduler::IsDue(const RoutineState& state) const {
  const RoutineWait& wait = state.wait;
  if (wait.requestedFrame >= time_.frameCount()) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::ScaledSeconds:
      return time_.timePrecise() + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::RealSeconds:
      return time_.realtimeSinceStartup() + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::Until:
      // Asked once per frame phase until it returns true, starting in the frame after the wait
      // began.
      return wait.predicate();
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::EndOfFrame:
      return false;
  }
  return false;
}

void RoutineScheduler::RunFramePhase() {
  ++phaseDepth_;
  // Routines started during the pass land beyond this count; Start has already run them to their
  // first wait. Growing the list moves only the pointers, so the state reference stays valid.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& state = *routines_[i];
    if (state.finished || state.running || !IsDue(state)) continue;
    Resume(state);
  }
  --phaseDepth_;
  CompactIfIdle();
}

void RoutineScheduler::RunEndOfFramePhase() {
  ++phaseDepth_;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& state = *routines_[i];
    // No frame check here: a wait made earlier in this frame ends now, while one made during this
    // pass holds until the next pass.
    if (state.finished || state.running || state.wait.kind != RoutineWait::Kind::EndOfFrame) continue;
    Resume(state);
  }
  --phaseDepth_;
  CompactIfIdle();
}

void RoutineScheduler::CompactIfIdle() {
  // Entries are only removed when no phase or resume is walking the list.
  if (phaseDepth_ != 0) return;
  // Survivors slide down in their starting order: with A, an ended B and C, A stays, B goes to
  // spare_, C moves to slot 1 and the list shrinks to 2.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    std::unique_ptr<RoutineState>& state = routines_[i];
    if (!state->finished) {
      if (kept != i) routines_[kept] = std::move(state);
      ++kept;
      continue;
    }
    // Emptied but for the memory of its lists.
    state->owner = nullptr;
    state->name.clear();
    state->frames.clear();
    state->wait = RoutineWait{};
    state->pendingException = nullptr;
    state->running = false;
    state->stopRequested = false;
    state->finished = false;
    spare_.push_back(std::move(state));
  }
  routines_.resize(kept);
}

}  // namespace engine
