#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "engine/core/Subsystem.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

// The running game: time, scenes, components, routines and engine subsystems, stepped one
// frame at a time. Frame order:
//   input (subsystems' BeginFrame) -> scene loads and unloads -> Start of new components ->
//   fixed steps (subsystems' FixedStep, then FixedUpdate) -> Update -> routines waiting for a
//   frame, seconds or a condition -> LateUpdate -> end-of-frame routines -> render ->
//   pending destroys.
// A frame here is one step of the simulation; the application runs a whole number of them for
// each picture it shows.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return routines_; }

  // Runs one frame whose real length was `unscaledSeconds`. Without `render` the subsystems'
  // Render is left out: a frame whose picture nobody sees.
  void Step(float unscaledSeconds, bool render = true);
  // Draws the world as it stands without running a frame: only the subsystems' Render, the
  // clock, the frame count and the input untouched (a window showing a paused replay, or a
  // picture in which no step came due).
  void Redraw();
  // Raised at the start of every Redraw, for what must show the state of a world that does not
  // step (the line over a paused replay); nothing of the game may change in it.
  Signal<>& redrawing() { return redrawing_; }

  // Destroys at the end of the frame, or once `delay` seconds of scaled time have passed.
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component, float delay = 0.0f);

  template <class T, class... Args>
  T& AddSubsystem(Args&&... args) {
    auto subsystem = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *subsystem;
    subsystems_.push_back(std::move(subsystem));
    return ref;
  }
  template <class T>
  T* GetSubsystem() const {
    for (const auto& subsystem : subsystems_) {
      if (auto* typed = dynamic_cast<T*>(subsystem.get())) return typed;
    }
    return nullptr;
  }

  // Frame pacing of the window; headless runs ignore it.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  // Game steps per displayed frame, at least 1: the application steps the world this many times
  // for each frame it shows (and renders the last), so a faster game runs the same whole steps,
  // only more of them a frame, and plays out exactly as it would at 1. Read at each frame's start.
  int stepsPerFrame() const { return stepsPerFrame_; }
  void SetStepsPerFrame(int steps) { stepsPerFrame_ = steps < 1 ? 1 : steps; }

  // Watching a replay: while paused the application runs no step but still draws; the rate
  // (1, 2 or 4; at least 1) multiplies the steps due on top of stepsPerFrame. Read at each
  // frame's start, and the pause also before each step.
  bool playbackPaused() const { return playbackPaused_; }
  void SetPlaybackPaused(bool paused) { playbackPaused_ = paused; }
  int playbackRate() const { return playbackRate_; }
  void SetPlaybackRate(int rate) { playbackRate_ = rate < 1 ? 1 : rate; }

  // Asks the application to stop after the current frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Raised once when the application is about to quit, before the scenes are torn down.
  Signal<>& applicationQuitting() { return applicationQuitting_; }
  void NotifyApplicationQuitting();

  std::size_t liveComponentCount() const { return liveCount_; }

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;

  void AddLive(Component& component);
  void RemoveLive(Component& component);
  void SetTicking(Component& component, Component::FrameHook hook, bool ticking);
  void RunStarts();
  template <class Call>
  void ForEachSubsystem(Call call);
  template <class Hook>
  void ForEachStarted(Component::FrameHook which, Hook hook);
  void CompactLive(int list);
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);

  Time time_;
  RoutineScheduler routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;

  // Per frame hook, the active and enabled components whose class has it, in the order they
  // went live, null where one left; beside each, whether it ticks (0 where one left).
  struct LiveList {
    std::vector<Component*> components;
    std::vector<std::uint8_t> ticking;
    std::size_t count = 0;
  };
  LiveList live_[Component::kFrameHookCount];
  std::size_t liveCount_ = 0;
  int liveWalkers_ = 0;
  std::vector<Ref<Component>> pendingStart_;

  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Object>> spareDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  double fixedAccumulator_ = 0.0;
  int targetFrameRate_ = 60;
  int stepsPerFrame_ = 1;
  int playbackRate_ = 1;
  bool playbackPaused_ = false;
  bool quitRequested_ = false;
  bool quitNotified_ = false;
  Signal<> applicationQuitting_;
  Signal<> redrawing_;
};

// Shorthands for the world of an object or component.
void Destroy(GameObject& object, float delay = 0.0f);
void Destroy(Component& component, float delay = 0.0f);

}  // namespace engine
