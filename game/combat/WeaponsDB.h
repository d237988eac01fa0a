#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/pool/ObjectPool.h"
#include "game/combat/Projectile2D.h"
#include "game/combat/Projectile_Homing.h"
#include "game/combat/PulseWave.h"
#include "game/combat/WeaponDefinition.h"

namespace Kelvora::Drovane {

// The catalogue of damage carriers (content/weapons.json): per carrier its definition, the
// template the weapons take copies of from the pool and the template of its hit effect. The
// templates live as long as the catalogue, which the registry keeps for the whole run: pools are
// keyed by template, so a template owned by a scene would leave a fresh pool behind every match.
// Each carrier is on the "Projectile" layer of the layer table.
class WeaponsDB {
 public:
  WeaponsDB(std::vector<ProjectileDefinition> projectiles, std::vector<MissileDefinition> missiles,
            std::vector<WaveDefinition> waves);
  ~WeaponsDB();
  WeaponsDB(const WeaponsDB&) = delete;
  WeaponsDB& operator=(const WeaponsDB&) = delete;

  // The templates by id, or null when no carrier of that kind has the id.
  const engine::Prefab<Projectile2D>* GetProjectile(std::string_view id) const;
  const engine::Prefab<Projectile_Homing>* GetMissile(std::string_view id) const;
  const engine::Prefab<PulseWave>* GetWave(std::string_view id) const;
  // The hit effect of a carrier, or null when it has none (or there is no such carrier).
  const engine::Prefab<engine::GameObject>* GetHitEffect(CarrierKind kind, std::string_view id) const;
  // The look of a carrier, or null.
  const CarrierLook* GetLook(CarrierKind kind, std::string_view id) const;
  bool Contains(CarrierKind kind, std::string_view id) const { return GetLook(kind, id) != nullptr; }

  // In authored order.
  std::vector<ProjectileDefinition> Projectiles() const;
  std::vector<MissileDefinition> Missiles() const;
  std::vector<WaveDefinition> Waves() const;

  // Builds the copies each carrier asks for ahead of time (CarrierLook::prewarm), and as many of
  // its hit effect.
  void PrewarmAll(engine::ObjectPool& pool) const;
  // Every carrier and hit effect handed out goes back to the pool now (a build phase begins).
  // Returns how many did.
  int ReturnAllInFlight(engine::ObjectPool& pool) const;

 private:
  template <class Definition, class T>
  struct Entry {
    Definition definition;
    std::unique_ptr<engine::Prefab<engine::GameObject>> hitEffect;
    std::unique_ptr<engine::Prefab<T>> prefab;
  };

  std::vector<Entry<ProjectileDefinition, Projectile2D>> projectiles_;
  std::vector<Entry<MissileDefinition, Projectile_Homing>> missiles_;
  std::vector<Entry<WaveDefinition, PulseWave>> waves_;
};

}  // namespace Kelvora::Drovane
