#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/IPoolable.h"
#include "game/combat/CollisionDetector2D.h"
#include "game/core/SharedTypes.h"

// A growing ring (or, with an angle under 360, a cone around its nose) that damages and disables
// what of the target side it sweeps over: a pooled object whose child `wave` carries the sprite
// and a trigger circle and grows from nothing to maxSize. Each entry into the circle is one hit;
// staying inside is not hit again. It goes back to its pool at full size or as soon as no battle
// is being fought.
class PulseWave : public engine::Component, public engine::IPoolable {
 public:
  // Authored: the relay of the wave's collider and the object that grows.
  engine::Ref<Kelvora::Drovane::Gameplay::CollisionDetector2D> collisionDetector;
  engine::Ref<engine::GameObject> wave;
  // Placed on what it hits (a burst and the hit sound) and handed back after fxDespawnDelay.
  const engine::Prefab<engine::GameObject>* hitFX = nullptr;
  float fxDespawnDelay = 0.3f;
  // Seconds a hit disables a drone; set by the shooter before Init.
  float DisableDuration = 0.0f;

  // Starts from nothing; lives maxSize / growthSpeed seconds. `angle` is the opening in degrees
  // of the cone around the wave's right axis that can be hit (360: all around).
  void Init(float maxSize, float growthSpeed, Kelvora::FactionType targetFaction, float damage, float angle);

  Kelvora::FactionType TargetFaction() const { return targetFaction_; }
  float Damage() const { return damage_; }
  float MaxSize() const { return maxSize_; }
  float Angle() const { return angle_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnReturnedToPool() override;

 private:
  void OnHit(engine::Collider2D& other);
  void SetSize(float size);

  Kelvora::FactionType targetFaction_ = Kelvora::FactionType::Null;
  float damage_ = 0.0f;
  float maxSize_ = 0.0f;
  float growthSpeed_ = 0.0f;
  float angle_ = 360.0f;
  engine::Connection hit_;
};
