#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/pool/ObjectPool.h"
#include "game/combat/Projectile2D.h"
#include "game/combat/Projectile_Homing.h"
#include "game/combat/PulseWave.h"
#include "game/combat/WeaponsDB.h"
#include "game/ship/ShipHealthHandler.h"
#include "tests/game/combat/BattleFixture.h"

namespace kelvora_test {

using Kelvora::Drovane::CarrierKind;
using Kelvora::Drovane::CarrierLook;
using Kelvora::Drovane::WeaponsDB;

// Test carriers with round numbers: a straight or homing "shot" (10 u/s for 1 s), a "seeker"
// that hits only its target, a "missile" that drifts 0.5 u in 0.25 s, waits 0.5 s and chases for
// 1 s from 3 u/s gaining 0.1 u/s a frame, and a "ring" wave of radius 0.5 at scale 1. Each
// leaves a 0.2 s hit effect with the hit sound; shots and missiles play "tick" when fired.
inline std::shared_ptr<WeaponsDB> MakeTestWeapons() {
  CarrierLook look;
  look.sprite = "circle";
  look.color = engine::Color{1.0f, 0.8f, 0.2f, 1.0f};
  look.size = 0.1f;
  look.colliderRadius = 0.05f;
  look.trailTime = 0.1f;
  look.trailWidth = 0.05f;
  look.fireSound = "tick";
  look.hitSound = "hit";
  look.hitBurstDuration = 0.1f;
  look.fxDespawnDelay = 0.2f;

  Kelvora::Drovane::ProjectileDefinition shot{"shot", look, 10.0f, 1.0f, false};
  Kelvora::Drovane::ProjectileDefinition seeker{"seeker", look, 10.0f, 1.0f, true};
  Kelvora::Drovane::MissileDefinition missile;
  missile.id = "missile";
  missile.look = look;
  missile.pushoutDuration = 0.25f;
  missile.pushoutSpeed = 2.0f;
  missile.delayAfterPushout = 0.5f;
  missile.lifeTime = 1.0f;
  missile.speed = 3.0f;
  missile.acceleration = 0.1f;
  missile.rotationSpeed = 8.0f;
  CarrierLook ringLook = look;
  ringLook.sprite = "ring";
  ringLook.size = 1.0f;
  ringLook.colliderRadius = 0.5f;
  ringLook.fireSound = "tick";
  Kelvora::Drovane::WaveDefinition ring{"ring", ringLook};
  return std::make_shared<WeaponsDB>(std::vector{shot, seeker}, std::vector{missile}, std::vector{ring});
}

// The test carriers, made before the battlefield so that their templates outlive the world's
// copies of them.
struct TestCarriers {
  std::shared_ptr<WeaponsDB> weapons = MakeTestWeapons();
};

// Two 3 x 4 motherships of 1000 points, the player's centred at (0, -8) and the enemy's at
// (0, 8), each with its hull trigger, under a match that is in its first battle; and the test
// carriers. Drones are stood in for by Target.
class CombatFixture : protected TestCarriers, public BattleFixture {
 protected:
  CombatFixture() {
    player = &MakeShip(SmallShip(), FactionType::Player, {0.0f, -8.0f, 0.0f});
    enemy = &MakeShip(SmallShip(), FactionType::Enemy, {0.0f, 8.0f, 0.0f});
    AddMatch();
    StartBattle();
  }

  static Kelvora::Content::ShipLayout SmallShip() {
    Kelvora::Content::ShipLayout layout;
    layout.rows = 3;
    layout.columns = 4;
    layout.cellSize = 1.0f;
    layout.MaxHP = DerivativeValue{1000.0f, 0.0f, CalcType::Linear};
    return layout;
  }

  // A drone's stand-in: a solid circle on the Drone layer with a health handler of `faction`
  // holding `health` points.
  ShipHealthHandler& Target(FactionType faction, engine::Vec3 position, float radius = 0.2f,
                            float health = 1000.0f) {
    engine::GameObject& object = test.CreateObject("Target");
    object.SetLayer(*engine::Layers::NameToLayer("Drone"));
    object.transform().SetPosition(position);
    object.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
    auto& handler = object.AddComponent<ShipHealthHandler>();
    handler.showFloatingDmg = false;
    handler.SetMaxHealth(health);
    handler.Init(faction, 1.0f);
    return handler;
  }
  static float Lost(const ShipHealthHandler& handler) {
    return handler.MaxHealth() - handler.CurrentHealth();
  }

  // A shot launched as the projectile shooters launch one.
  Projectile2D& Shoot(const char* id, engine::Vec3 from, float rotation, ShipHealthHandler& at, bool homing,
                      float damage = 1.0f) {
    Projectile2D& shot = pool().Take(*weapons->GetProjectile(id), from, rotation);
    shot.Homing = homing;
    shot.Damage = damage;
    shot.SetTarget(&at, {});
    if (!homing) shot.lastMoveDir = shot.transform().right();
    return shot;
  }

  Projectile_Homing& Launch(engine::Vec3 from, float rotation, ShipHealthHandler& at, float damage = 1.0f) {
    Projectile_Homing& missile = pool().Take(*weapons->GetMissile("missile"), from, rotation);
    missile.Damage = damage;
    missile.Init(&at, {});
    return missile;
  }

  PulseWave& Wave(engine::Vec3 at, float rotation, float maxSize, float growthSpeed, FactionType side,
                  float damage, float angle, float disableDuration = 0.0f) {
    PulseWave& wave = pool().Take(*weapons->GetWave("ring"), at, rotation);
    wave.DisableDuration = disableDuration;
    wave.Init(maxSize, growthSpeed, side, damage, angle);
    return wave;
  }

  // The active components of type T in the test scene, children included.
  template <class T>
  std::vector<T*> Active() {
    std::vector<T*> found;
    engine::Scene& scene = test.scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
      for (T* each : scene.GetRoot(i).GetComponentsInChildren<T>()) found.push_back(each);
    }
    return found;
  }

  // Clips started and still playing, by name.
  int Playing(const std::string& clip) const {
    int count = 0;
    for (const engine::AudioVoice& voice : audio->PlayingVoices()) count += voice.clip->name == clip ? 1 : 0;
    return count;
  }

  // The enemy mothership's hull falls; the match ends the battle at once.
  void DestroyEnemyShip() {
    ShipHealthHandler& hull = *enemy->HealthHandler();
    hull.TakeDamage(hull.CurrentHealth() + 1.0f, {}, 0.0f);
  }
};

}  // namespace kelvora_test
