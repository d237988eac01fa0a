/*
 * Registers the barrage launcher kind with its catalogue reader and builder, and runs the module
 * in battle. Read turns a catalogue entry into values, and Add builds the component, its reach and
 * its launch points from them. In play, Activate and OnTriggerEnter2D both pass colliders to
 * Consider, which fills the target list that OnCycleComplete prunes and then shoots at. The damage
 * of a volley is the one cached by the last SetMetaLevel.
 */
#include "game/combat/Module_BarrageLauncher.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/CarrierRules.h"
#include "game/combat/Projectile_Homing.h"
#include "game/combat/WeaponsDB.h"
#include "game/core/ContentFields.h"
#include "game/core/DerivativeValueReader.h"
#include "game/core/SOReferenceProvider.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/modules/ModuleKindRegistry.h"
#include "game/ship/modules/ModuleRange.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

// Missiles a volley; the shipped launchers fire 3.
constexpr int kMaxBarrageCount = 16;
// Launch points sit in a row across the shape's centre, this far apart.
constexpr float kLaunchPointSpacing = 0.3f;

// Null when there is no registry, so callers check the result before a lookup.
const WeaponsDB* Weapons() {
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  return registry != nullptr ? registry->WeaponsDB() : nullptr;
}

BarrageModuleValues Read(const engine::JsonNode& module, int /*maxLevel*/) {
  BarrageModuleValues values;
  values.BarrageCount = ReadInt(module, "BarrageCount", 1, kMaxBarrageCount);
  values.damage = ReadDerivativeValue(module["damage"]);
  values.range = ReadPositive(module, "range", kMaxModuleRange);
  values.missile = ReadNonEmptyString(module, "missile");
  return values;
}

// One launch point per missile (never fewer, which would leave missiles without one), nose up;
// Activate turns them to the side's front.
BaseModule& Add(engine::GameObject& root, const BarrageModuleValues& values) {
  auto& module = root.AddComponent<Module_BarrageLauncher>();
  module.BarrageCount = values.BarrageCount;
  module.damage = values.damage;
  module.missile = values.missile;
  module.range = &AddModuleRange(root, values.range);
  // Centres the row on the root: 3 missiles give a first x of -0.5 * 2 * 0.3 = -0.3 and points at
  // -0.3, 0 and 0.3, while a single missile leaves from 0.
  const float first = -0.5f * static_cast<float>(values.BarrageCount - 1) * kLaunchPointSpacing;
  for (int i = 0; i < values.BarrageCount; ++i) {
    engine::GameObject& point = root.CreateChild("Launch Point " + std::to_string(i));
    point.transform().SetLocalPosition({first + static_cast<float>(i) * kLaunchPointSpacing, 0.0f, 0.0f});
    point.transform().SetLocalRotation(90.0f);
    module.rocketLaunchPoints.emplace_back(&point);
  }
  // Each missile sounds as the missile's own launch sound, when the catalogue is there to say.
  if (const WeaponsDB* weapons = Weapons()) {
    if (const CarrierLook* look = weapons->GetLook(CarrierKind::Missile, values.missile))
      module.OnFire = AddClipFeedback(root, look->fireSound);
  }
  return module;
}

const ModuleKindRegistration<BarrageModuleValues> kBarrage{
    {"BarrageCount", "damage", "range", "missile"}, &Read, &Add, {{"missile", ModuleReferenceKind::Missile}}};

}  // namespace

void Module_BarrageLauncher::SetMetaLevel(int MetaLevel) {
  BaseModule::SetMetaLevel(MetaLevel);
  // Worked out once here, so a volley reads a plain number; GetDamageVal can ask for other levels
  // without changing it.
  dmg = damage.GetValueByLevel(MetaLevel, false);
}

void Module_BarrageLauncher::Activate() {
  BaseModule::Activate();
  targetsInRange.clear();
  const float front = faction == FactionType::Enemy ? -90.0f : 90.0f;
  // Set as a world rotation, unlike the local one given in Add, so the points face the front
  // however the module is turned.
  for (engine::GameObject* point : engine::Live(rocketLaunchPoints)) point->transform().SetRotation(front);
  if (const engine::CircleCollider2D* reach = range.get()) {
    for (const engine::Collider2D* other : OverlappingNow(*reach)) Consider(*other);
  }
}

void Module_BarrageLauncher::OnTriggerEnter2D(engine::Collider2D& other) {
  // Arrivals before activation are dropped here; Activate picks them up if they still overlap.
  if (isActive) Consider(other);
}

void Module_BarrageLauncher::Consider(const engine::Collider2D& other) {
  ShipHealthHandler* target = HitTarget(other, TargetSide(faction));
  if (target != nullptr && target->CurrentHealth() > 0.0f) targetsInRange.emplace_back(target);
}

void Module_BarrageLauncher::OnCycleComplete() {
  // Runs from the back because erase shifts the later entries down: those have been checked
  // already, and the order of arrival is kept for the round robin.
  for (std::size_t i = targetsInRange.size(); i-- > 0;) {
    const ShipHealthHandler* target = targetsInRange[i].get();
    if (target == nullptr || target->CurrentHealth() <= 0.0f)
      targetsInRange.erase(targetsInRange.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Missiles go back to their pool as soon as no battle is fought; a volley then would only sound.
  if (targetsInRange.empty() || !BattleInProgress()) return;

  const WeaponsDB* weapons = Weapons();
  const engine::Prefab<Projectile_Homing>* prefab =
      weapons != nullptr ? weapons->GetMissile(missile) : nullptr;
  // Reached only with a target and a battle, so an unknown id is logged just by cycles that would
  // have fired.
  if (prefab == nullptr) {
    engine::Log::Error(
        "Module_BarrageLauncher: no missile \"{}\" in the weapon catalogue; the volley is not fired",
        missile);
    return;
  }
  engine::ObjectPool& pool = engine::ObjectPool::Of(world());
  std::size_t t = 0;
  for (int i = 0; i < BarrageCount; ++i) {
    // The modulo starts again at the first point when missiles outnumber points; with no points,
    // or one that is gone, the missile leaves from the module itself.
    const engine::GameObject* point =
        rocketLaunchPoints.empty()
            ? nullptr
            : rocketLaunchPoints[static_cast<std::size_t>(i) % rocketLaunchPoints.size()].get();
    const engine::Transform& from = point != nullptr ? point->transform() : transform();
    Projectile_Homing& shot = pool.Take(*prefab, from.position(), from.rotation());
    shot.Damage = dmg;
    shot.Init(targetsInRange[t].get(), {});
    if (engine::FeedbackPlayer* feedback = OnFire.get()) feedback->Play();
    // Wraps to the first target after the last: 3 missiles on 2 targets go to 0, 1, 0. The next
    // volley starts at target 0 again.
    t = t + 1 == targetsInRange.size() ? 0 : t + 1;
  }
}

}  // namespace Kelvora::Drovane::Gameplay
