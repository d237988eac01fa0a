#pragma once

#include <string>

#include "engine/render/Color.h"

namespace Kelvora::Drovane {

// The three kinds of damage carriers the weapons fire.
enum class CarrierKind { Projectile, Missile, Wave };

// "projectile", "missile", "wave".
const char* CarrierKindName(CarrierKind kind);

// How a carrier looks and sounds, and how many copies its pool keeps ready.
struct CarrierLook {
  std::string sprite;
  engine::Color color;
  // Width and height of the sprite in world units (a wave's at scale 1).
  float size = 0.2f;
  int order = 25;
  // The trigger circle (a wave's at scale 1).
  float colliderRadius = 0.1f;
  // A trail of `trailTime` seconds (none when 0), `trailWidth` wide at the carrier.
  float trailTime = 0.0f;
  float trailWidth = 0.0f;
  // Clip names of the game's sounds; empty: silent. The fire sound plays through the shooting
  // behaviour, the hit sound with the hit effect.
  std::string fireSound;
  std::string hitSound;
  // The spark burst where it hits (none when hitBurstDuration is 0), in the carrier's colour;
  // the effect is handed back fxDespawnDelay seconds after the hit.
  float hitBurstDuration = 0.0f;
  float hitBurstRadius = 0.3f;
  int hitBurstSparks = 5;
  float fxDespawnDelay = 0.3f;
  // Copies built ahead of the first battle.
  int prewarm = 0;
};

// A projectile (Projectile2D).
struct ProjectileDefinition {
  std::string id;
  CarrierLook look;
  float Speed = 10.0f;
  float LifeTime = 5.0f;
  bool OnlyDamageTarget = false;
};

// A homing missile (Projectile_Homing).
struct MissileDefinition {
  std::string id;
  CarrierLook look;
  float pushoutDuration = 0.0f;
  float pushoutSpeed = 0.0f;
  float delayAfterPushout = 0.0f;
  float lifeTime = 5.0f;
  float speed = 10.0f;
  float acceleration = 1.0f;  // units per second gained each nominal frame (1/60 s)
  float rotationSpeed = 10.0f;
  bool onlyDamageTarget = false;
};

// A pulse wave (PulseWave): its sizes, growth and cone come from the shooter that emits it.
struct WaveDefinition {
  std::string id;
  CarrierLook look;
};

}  // namespace Kelvora::Drovane
