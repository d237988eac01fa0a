#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/IPoolable.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/SharedTypes.h"

class ShipHealthHandler;

// A shot of the projectile shooters, straight or homing: a pooled object with a trigger circle
// and no rigid body, moved through its transform every frame. It hits the first object of its
// target's side it touches (any drone or the mothership; only the target itself when
// OnlyDamageTarget is set), passes through the other side, and goes back to its pool when it
// hits, when its LifeTime is over or as soon as no battle is being fought.
class Projectile2D : public engine::Component, public engine::IPoolable {
 public:
  // Units per second.
  float Speed = 10.0f;
  float Damage = 1.0f;
  bool OnlyDamageTarget = false;
  // Steers toward the target (plus the aim offset) every frame while the target exists.
  bool Homing = false;
  engine::Ref<ShipHealthHandler> TargetHealthHandler;
  // Direction of travel; a straight shot's is set once, at launch.
  engine::Vec3 lastMoveDir{};

  // Authored.
  float LifeTime = 5.0f;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  // Placed where it hits (a spark and the hit sound) and handed back after fxDespawnDelay.
  const engine::Prefab<engine::GameObject>* hitFX = nullptr;
  float fxDespawnDelay = 0.3f;

  // Aims at `healthHandler`'s object plus `offsetPos` and makes its side the one this hits.
  // Called after the shooter has set Homing, the position, the rotation and Damage.
  void SetTarget(ShipHealthHandler* healthHandler, engine::Vec3 offsetPos);

  // Null while pooled.
  Kelvora::FactionType TargetFaction() const { return targetFaction_; }
  // Seconds since it left.
  float Age() const { return age_; }

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTakenFromPool() override;
  void OnReturnedToPool() override;

 private:
  void ReturnToPool();

  Kelvora::FactionType targetFaction_ = Kelvora::FactionType::Null;
  engine::Ref<engine::GameObject> target_;
  float age_ = 0.0f;
  engine::Vec3 offsetPos_{};
  // lastMoveDir as last turned to, and its unit vector.
  engine::Vec3 facedMoveDir_{};
  engine::Vec3 direction_{};
};
