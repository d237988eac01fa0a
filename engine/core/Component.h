#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Time;
class World;
class Scene;
class Collider2D;

// Behaviour attached to a GameObject. The world calls the hooks in this order:
//   Awake      once, when the object is first active (at once if it already is);
//   OnEnable   each time the component becomes active and enabled;
//   Start      once, before its first Update;
//   FixedUpdate / Update / LateUpdate while active and enabled;
//   OnDisable  each time it stops being active and enabled (also before destruction);
//   OnDestroy  once, when destroyed, if Awake ran.
// Trigger contacts arrive after each physics step while the component is active and enabled.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  World& world() const;
  Time& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy, enabled, and its OnEnable has run.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component; it stops when the component is disabled or
  // destroyed. A component that is not active and enabled cannot start routines.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed call by name, on scaled time. Cancelled by name, or like any routine on disable.
  void Invoke(const std::string& name, float delay, std::function<void()> action);
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Trigger hooks are called only on components whose class overrides one of them (seen when
  // the component is added, so overrides must be public): most take none, and a call to an
  // empty hook for every contact of every step adds up.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  bool takesTriggerCalls() const { return takesTriggerCalls_; }

  // The per-frame hooks, as bits of `FrameHooks`.
  enum FrameHook : unsigned { kFixedUpdate = 1u, kUpdate = 2u, kLateUpdate = 4u };
  static constexpr int kFrameHookCount = 3;
  // A hook with nothing to do for a while (an effect that is not playing) can stop ticking: the
  // world skips the component for that hook until it ticks again. A component ticks every hook
  // its class has until it says otherwise; a call for a hook the class lacks changes nothing.
  void SetTicking(FrameHook hook, bool ticking);
  // Whether the class has `hook` and the component has not stopped it.
  bool IsTicking(FrameHook hook) const { return (frameHooks_ & hook) != 0 && (resting_ & hook) == 0; }

  // Whether T overrides a trigger hook: naming the hook through T finds the override's class.
  template <class T>
  static constexpr bool OverridesTriggerHooks() {
    using Hook = void (Component::*)(Collider2D&);
    return !std::is_same_v<decltype(&T::OnTriggerEnter2D), Hook> ||
           !std::is_same_v<decltype(&T::OnTriggerStay2D), Hook>;
  }

  // The frame hooks T overrides, found the same way. The world walks, for each hook, only the
  // components whose class has it: most components of a battle (colliders, renderers, bodies)
  // have none, and three passes over all of them with an empty call each were a good part of a
  // frame.
  template <class T>
  static constexpr unsigned FrameHooksOf() {
    using Hook = void (Component::*)();
    return (std::is_same_v<decltype(&T::FixedUpdate), Hook> ? 0u : kFixedUpdate) |
           (std::is_same_v<decltype(&T::Update), Hook> ? 0u : kUpdate) |
           (std::is_same_v<decltype(&T::LateUpdate), Hook> ? 0u : kLateUpdate);
  }

 private:
  friend class GameObject;
  friend class World;

  void Activate();    // object became active: Awake if needed, then OnEnable if enabled
  void Deactivate();  // object became inactive: OnDisable if live
  void GoLive();
  void GoDormant();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool takesTriggerCalls_ = false;
  unsigned frameHooks_ = 0;
  unsigned resting_ = 0;  // hooks that do not tick
  std::size_t liveIndex_[kFrameHookCount] = {};
};

}  // namespace engine
