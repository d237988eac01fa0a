/*
 * Turns a module's catalogue data into label and value texts and shows them in a pool of row
 * objects that grows on demand. Init looks up the meta level, asks StatRows for the texts and
 * takes a row object for each text pair from GetNewStatPair, which hands out existing rows before
 * it makes new ones. lastUsedPairIndex_ is the cursor they share: rows below it belong to the
 * current display, rows from it on are spare and get hidden. StatRows touches no panel state, so
 * it works without a panel.
 */
#include "game/meta/screens/UpgradePanel.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/build/ShapesDBSO.h"
#include "game/combat/DroneDB.h"
#include "game/combat/Module_BarrageLauncher.h"
#include "game/combat/Module_LaserShooter.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/ModuleDeck.h"
#include "game/production/Module_Test.h"
#include "game/save/GameDataManager.h"
#include "game/ship/modules/Module_Healing.h"
#include "game/ship/modules/Module_Shield.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "game/ship/modules/Module_Warden.h"

namespace Kelvora::Drovane {
namespace {

using Gameplay::BarrageModuleValues;
using Gameplay::HealingModuleValues;
using Gameplay::LaserModuleValues;
using Gameplay::ShieldModuleValues;
using Gameplay::StatModifierModuleValues;
using Gameplay::UnitModuleValues;
using Gameplay::WardenModuleValues;

// At most 7 significant digits, trailing zeros dropped: 1.05f x 100 reads "105", not the
// 104.99999 of the shortest exact form.
std::string General(float value) {
  // The g format turns to an exponent once a value needs more than 7 integer digits: 1234567
  // prints in full, 12345678 prints as 1.234568e+07.
  return fmt::format("{:.7g}", value);
}

// A value by level whose base is itself read by meta level, as the shield and stat modules do.
float Rebased(const DerivativeValue& byLevel, const DerivativeValue& baseByMeta, int metaLevel, int level) {
  // UpdateBaseValue changes the object it is called on, so the rebasing is done on a copy and the
  // module's own values stay as they were.
  DerivativeValue value = byLevel.Copy();
  value.UpdateBaseValue(baseByMeta.GetValueByLevel(metaLevel, false));
  return value.GetValueByLevel(level, false);
}

// The plain "Boost" after the switch catches a type value outside the listed cases, so the row
// still has a label.
const char* StatLabel(Gameplay::StatType type) {
  switch (type) {
    case Gameplay::StatType::DamageMultiplier:
      return "Damage Boost";
    case Gameplay::StatType::FireRateMultiplier:
      return "FireRate Boost";
    case Gameplay::StatType::MoveSpeedMultiplier:
      return "Movement Boost";
  }
  return "Boost";
}

}  // namespace

std::vector<UpgradePanel::StatRow> UpgradePanel::StatRows(const ShapeTemplate& shape, int metaLevel) {
  const ModuleDefinition& module = shape.definition.module;
  const Gameplay::ModuleValues* values = module.values.get();
  const auto* unit = values != nullptr ? values->As<UnitModuleValues>() : nullptr;
  // "Type" goes in before the first early return, so a module without values still shows one row,
  // reading "Support".
  std::vector<StatRow> rows{{"Type", unit != nullptr ? "Unit" : "Support"}};
  if (values == nullptr) return rows;
  // Read at level 0, not at metaLevel, unlike the laser's active time below.
  const float cooldown = module.cooldown.GetValueByLevel(0, false);
  if (unit != nullptr) {
    const auto* registry = Helper::SOReferenceProvider::Instance();
    const DroneDB* drones = registry != nullptr ? registry->DronesDB() : nullptr;
    const DroneTemplate* drone = drones != nullptr ? drones->GetDroneByID(unit->droneId) : nullptr;
    // A drone id without a template leaves the "Type" row alone: there is no definition to read
    // health, damage or fire rate from.
    if (drone == nullptr) {
      engine::Log::Error("UpgradePanel: module {} makes drone {}, which the drone catalogue does not have",
                         shape.ShapeID(), unit->droneId);
      return rows;
    }
    rows.emplace_back("Health", General(drone->definition.GetHP(metaLevel)));
    rows.emplace_back("Damage", General(drone->definition.GetDamage(metaLevel)));
    rows.emplace_back("FireRate", General(drone->definition.GetFireRate(metaLevel)) + "/s");
    rows.emplace_back("Prod. Time", fmt::format("{0} sec", General(cooldown)));
  } else if (const auto* stat = values->As<StatModifierModuleValues>()) {
    // The whole multiplier is shown, not the gain: a rebased value of 1.2 reads "120%", not "20%".
    rows.emplace_back(
        StatLabel(stat->Type),
        fmt::format("{0}%", General(Rebased(stat->StatValue, stat->BaseValue, metaLevel, 0) * 100.0f)));
  } else if (const auto* warden = values->As<WardenModuleValues>()) {
    rows.emplace_back("Prod. Boost", General(warden->productionMultiplier.GetValueByLevel(metaLevel, false)));
  } else if (const auto* healing = values->As<HealingModuleValues>()) {
    rows.emplace_back("HP restored", General(healing->healingAmount.GetValueByLevel(metaLevel, false)));
    rows.emplace_back("Cooldown", General(cooldown));
  } else if (const auto* shield = values->As<ShieldModuleValues>()) {
    rows.emplace_back("Shield restored",
                      General(Rebased(shield->shieldValue, shield->BaseValue_Shield, metaLevel, 0)));
  } else if (const auto* laser = values->As<LaserModuleValues>()) {
    // activeDuration is optional; a laser module without one shows "0sec".
    const float active =
        module.activeDuration ? module.activeDuration->GetValueByLevel(metaLevel, false) : 0.0f;
    rows.emplace_back("Damage", General(laser->damagePerTick.GetValueByLevel(metaLevel, false)));
    rows.emplace_back("Active Time", fmt::format("{0}sec", General(active)));
    rows.emplace_back("Cooldown", fmt::format("{0}sec", General(cooldown)));
  } else if (const auto* barrage = values->As<BarrageModuleValues>()) {
    rows.emplace_back("Damage", General(barrage->damage.GetValueByLevel(metaLevel, false)));
    rows.emplace_back("Cooldown", fmt::format("{0}sec", General(cooldown)));
  }
  return rows;
}

void UpgradePanel::Init(const ShapeTemplate& shape) {
  // Keeps the address, not a copy, so the template has to outlive any use of shape().
  shape_ = &shape;
  // Starting again at 0 makes this display reuse the rows of the last one before it creates more.
  lastUsedPairIndex_ = 0;
  const auto* registry = Helper::SOReferenceProvider::Instance();
  const ShapesDBSO* shapes = registry != nullptr ? registry->ShapesDB() : nullptr;
  const auto& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  // Without a shape catalogue the stats are those of meta level 0.
  metaLevel_ =
      shapes != nullptr ? ModuleDeck::MetaLevel(record, shapes->GetDeckCatalogue(), shape.ShapeID()) : 0;
  for (const auto& [label, value] : StatRows(shape, metaLevel_)) {
    // A null pair drops its row and the loop goes on with the next.
    if (StatLabelPair* pair = GetNewStatPair()) pair->Init(label, value);
  }
  // Rows a longer display used before would still show its stats.
  for (std::size_t i = lastUsedPairIndex_; i < labelPairs_.size(); ++i) {
    if (StatLabelPair* pair = labelPairs_[i].get()) pair->gameObject().SetActive(false);
  }
}

// Returns the row at the cursor, made active, and moves the cursor on. The cursor grows by one at
// a time and never passes the pool's size, so one new row is enough to make the index valid.
StatLabelPair* UpgradePanel::GetNewStatPair() {
  if (lastUsedPairIndex_ >= labelPairs_.size()) {
    engine::GameObject* container = statsContainer.get();
    if (container == nullptr || !statRowTemplate) {
      engine::Log::Error("UpgradePanel: no stats container or row template; the stats are not shown");
      // The cursor stays where it is, so Init's hiding loop still starts at the right row.
      return nullptr;
    }
    labelPairs_.emplace_back(&statRowTemplate->Instantiate(container->transform()));
  }
  StatLabelPair* pair = labelPairs_[lastUsedPairIndex_++].get();
  // A reused row may be inactive, hidden by a shorter display or by OnDisable.
  if (pair != nullptr) pair->gameObject().SetActive(true);
  return pair;
}

// Hides the rows but keeps them in the pool; the next Init takes them again and activates those it
// needs.
void UpgradePanel::OnDisable() {
  for (const engine::Ref<StatLabelPair>& row : labelPairs_) {
    if (StatLabelPair* pair = row.get()) pair->gameObject().SetActive(false);
  }
}

}  // namespace Kelvora::Drovane
