#include "game/combat/Module_LaserShooter.h"

#include <cstddef>
#include <limits>

#include "engine/render/Color.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/CarrierRules.h"
#include "game/combat/DroneShip.h"
#include "game/core/ContentFields.h"
#include "game/core/DerivativeValueReader.h"
#include "game/core/Utilities.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/modules/ModuleKindRegistry.h"
#include "game/ship/modules/ModuleRange.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

// The ticks a second the authored damage per tick is meant for.
constexpr float kTicksPerSecond = 60.0f;

// The beam: a hot ribbon that thins toward the target, drawn above the shapes and below the
// drones.
constexpr float kBeamStartWidth = 0.11f;
constexpr float kBeamEndWidth = 0.05f;
constexpr engine::Color kBeamStartColour{1.0f, 0.93f, 0.75f, 0.95f};
constexpr engine::Color kBeamEndColour{1.0f, 0.36f, 0.62f, 0.85f};
constexpr int kBeamOrder = 24;

LaserModuleValues Read(const engine::JsonNode& module, int /*maxLevel*/) {
  LaserModuleValues values;
  values.damagePerTick = ReadDerivativeValue(module["damagePerTick"]);
  values.range = ReadPositive(module, "range", kMaxModuleRange);
  return values;
}

BaseModule& Add(engine::GameObject& root, const LaserModuleValues& values) {
  auto& module = root.AddComponent<Module_LaserShooter>();
  module.damagePerTick = values.damagePerTick;
  module.enemyDetector = &AddModuleRange(root, values.range);
  module.laserStartPoint = &root.CreateChild("Laser Start");
  auto& beam = root.CreateChild("Beam").AddComponent<engine::LineRenderer>();
  beam.startWidth = kBeamStartWidth;
  beam.endWidth = kBeamEndWidth;
  beam.startColor = kBeamStartColour;
  beam.endColor = kBeamEndColour;
  beam.sortingOrder = kBeamOrder;
  module.LaserLR = &beam;
  return module;
}

const ModuleKindRegistration<LaserModuleValues> kLaser{{"damagePerTick", "range"}, &Read, &Add};

ShipHealthHandler* LiveHealth(const DroneShip& drone) {
  ShipHealthHandler* health = drone.healthHandler.get();
  return health != nullptr && health->CurrentHealth() > 0.0f ? health : nullptr;
}

}  // namespace

void Module_LaserShooter::Init(Kelvora::FactionType side, int shapeID, int level) {
  // The framework's Init, then the window length: what the timed variant's Init does.
  BaseModule_Timed::Init(side, shapeID, level);
  ClearBeam();
  sortTargets = true;
}

void Module_LaserShooter::SetMetaLevel(int MetaLevel) {
  BaseModule_Timed::SetMetaLevel(MetaLevel);
  damage = damagePerTick.GetValueByLevel(MetaLevel, false);
}

void Module_LaserShooter::Activate() {
  BaseModule_Timed::Activate();
  ClearBeam();
  targetsInRange.clear();
  if (const engine::CircleCollider2D* reach = enemyDetector.get()) {
    for (const engine::Collider2D* other : OverlappingNow(*reach)) Consider(*other);
  }
}

void Module_LaserShooter::Deactivate() {
  BaseModule_Timed::Deactivate();
  ClearBeam();
}

void Module_LaserShooter::OnTriggerEnter2D(engine::Collider2D& other) {
  if (isActive) Consider(other);
}

void Module_LaserShooter::Consider(const engine::Collider2D& other) {
  DroneShip* drone = other.gameObject().GetComponent<DroneShip>();
  if (drone == nullptr || drone->Faction != TargetSide(faction) || LiveHealth(*drone) == nullptr) return;
  targetsInRange.emplace_back(drone);
}

void Module_LaserShooter::OnActiveUpdate(float deltaTime) {
  // Once a battle is decided (or with none being fought) nothing burns, as carriers stop flying:
  // the ship goes on ticking its modules until the build phase, and kills then would pay after
  // the round was scored.
  if (!BattleInProgress()) {
    ClearBeam();
    return;
  }
  // Every second tick; the first tick after Init does not sort.
  const bool sortNow = !sortTargets;
  sortTargets = !sortTargets;
  if (sortNow) SortTargets();

  ShipHealthHandler* target = closestDrone.get();
  if (target == nullptr || target->CurrentHealth() <= 0.0f) {
    ClearBeam();
    return;
  }
  const engine::Vec3 at = target->transform().position();
  engine::GameObject* start = laserStartPoint.get();
  const engine::Vec3 from = start != nullptr ? start->transform().position() : transform().position();
  if (engine::LineRenderer* beam = LaserLR.get()) beam->SetPositions({from, at});
  target->TakeDamage(damage * deltaTime * kTicksPerSecond, at, 0.0f);
  // Turned after the hit, to where the target is then, if it is still there.
  const ShipHealthHandler* after = closestDrone.get();
  if (start != nullptr && after != nullptr) {
    const engine::Vec3 to = after->transform().position() - from;
    start->transform().SetRotation(FacingDegrees(to) - 90.0f);
  }
}

void Module_LaserShooter::SortTargets() {
  for (std::size_t i = targetsInRange.size(); i-- > 0;) {
    const DroneShip* drone = targetsInRange[i].get();
    if (drone == nullptr || LiveHealth(*drone) == nullptr)
      targetsInRange.erase(targetsInRange.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const engine::Vec3 own = transform().position();
  const DroneShip* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (const DroneShip* drone : engine::Live(targetsInRange)) {
    const float distance = Utilities::DistanceSquared(own, drone->transform().position());
    if (distance < nearestDistance) {
      nearest = drone;
      nearestDistance = distance;
    }
  }
  // With none left the old choice stays, and is refused once it is dead or gone.
  if (nearest != nullptr) closestDrone = nearest->healthHandler.get();
}

void Module_LaserShooter::OnCycleComplete() {
  ClearBeam();
}

void Module_LaserShooter::ClearBeam() {
  if (engine::LineRenderer* beam = LaserLR.get()) beam->SetPositionCount(0);
}

}  // namespace Kelvora::Drovane::Gameplay
