#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/IPoolable.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Routine.h"
#include "game/core/SharedTypes.h"

class ShipHealthHandler;

// A homing missile of the barrage launchers and homing drones: a pooled object with a trigger
// circle and no rigid body, moved through its transform. It first drifts out of its launcher
// along its nose, waits a moment, then chases its target (plus the aim offset), turning toward
// it and flying where its nose points with a speed that grows. It hits like a projectile (also
// while drifting) and goes back to its pool when it hits, when its chase has lasted lifeTime or
// as soon as no battle is being fought.
class Projectile_Homing : public engine::Component, public engine::IPoolable {
 public:
  // Authored.
  float pushoutDuration = 0.0f;  // seconds of drift
  float pushoutSpeed = 0.0f;     // units per second
  float lifeTime = 5.0f;         // seconds of chase
  float speed = 10.0f;           // units per second at the start of the chase
  // Added to the speed every nominal frame (1/60 s) of the chase, in proportion to the frame's
  // time: the same gain at any frame rate, none while the clock stands.
  float acceleration = 1.0f;
  float rotationSpeed = 10.0f;  // share of the turn toward the target per second
  float delayAfterPushout = 0.0f;
  bool onlyDamageTarget = false;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  // Placed where it hits (a burst and the hit sound) and handed back after fxDespawnDelay.
  const engine::Prefab<engine::GameObject>* hitFX = nullptr;
  float fxDespawnDelay = 0.4f;
  float Damage = 1.0f;

  // Launches it at `target`'s object plus `offsetPos`, after the launcher has placed it and set
  // Damage: the drift starts along its nose.
  void Init(ShipHealthHandler* target, engine::Vec3 offsetPos);

  Kelvora::FactionType TargetFaction() const { return targetFaction_; }
  bool IsChasing() const { return chaseTarget_; }
  // Seconds of chase so far.
  float Age() const { return age_; }
  // The chase speed now.
  float CurrentSpeed() const { return speed_; }
  engine::Vec3 LastMoveDir() const { return lastMoveDir_; }
  // What it was launched at, while that is there.
  ShipHealthHandler* Target() const { return targetHealthHandler_.get(); }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTakenFromPool() override;
  void OnReturnedToPool() override;

 private:
  engine::Routine Drift();
  void ReturnToPool();

  engine::Vec3 lastMoveDir_{};
  float age_ = 0.0f;
  engine::Vec3 offsetPos_{};
  engine::Ref<engine::GameObject> target_;
  engine::Ref<ShipHealthHandler> targetHealthHandler_;
  Kelvora::FactionType targetFaction_ = Kelvora::FactionType::Null;
  bool chaseTarget_ = false;
  float speed_ = 10.0f;
  engine::RoutineHandle drift_;
};
