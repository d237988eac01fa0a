/*
 * Runs one side's mothership: it sets up cells and health, keeps the module list and ticks it
 * during battle. Registration only edits the lists and tells listeners; the tick scale and stat
 * multipliers are worked out when the battle phase is announced, so a module placed later does not
 * affect them until the next such announcement. Switching modules on is left to callers of
 * ActivateModules, while game over switches them off here.
 */
#include "game/ship/SpaceShip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SafeNumbers.h"
#include "engine/time/Time.h"
#include "game/build/grid/GridGenerator.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/TalentsDB.h"
#include "game/save/GameDataManager.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/modules/BaseModule.h"
#include "game/ship/modules/Module_Shield.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "game/ship/modules/Module_Warden.h"

namespace Kelvora::Drovane::Gameplay {
namespace {

// The mothership's handlers run before the ones registered at the default priority.
constexpr int kHandlerPriority = 5;

// The mothership-health talent factor of a side: the player's own value; for the opponent, the
// catalogue talent at the player's level shifted by the bot's level modifier.
float HealthTalentFactor(Kelvora::FactionType faction) {
  const SaveSystem::UserDataBlob& record = Pelliq::GameDataManager::GetInstance().PlayerData();
  constexpr auto kIndex = static_cast<std::size_t>(TalentType::MOTHERSHIP_HP);
  if (faction == Kelvora::FactionType::Player) {
    // The list may be shorter than the talent enum, so the index is checked before it is read.
    if (kIndex < record.TalentValues.size()) return record.TalentValues[kIndex];
    engine::Log::Error("SpaceShip: the player record has no mothership health talent value; using 1");
    return 1.0f;
  }
  // The registry, its catalogue and the talent may each be absent; a factor of 1 then leaves the
  // base health as it is.
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const Talent* talent = registry != nullptr && registry->TalentsDB() != nullptr
                             ? registry->TalentsDB()->GetTalentByType(TalentType::MOTHERSHIP_HP)
                             : nullptr;
  if (talent == nullptr) {
    engine::Log::Error("SpaceShip: no mothership health talent in the catalogue; using 1");
    return 1.0f;
  }
  const int playerLevel = kIndex < record.TalentLevels.size() ? record.TalentLevels[kIndex] : 1;
  // The shifted level is floored at zero: player level 3 with a modifier of -5 asks for level 0.
  return talent->GetValue(std::max(0, engine::SaturatingAdd(playerLevel, record.CurrentBotLevelMod)));
}

}  // namespace

float SpaceShip::HP() const {
  const ShipHealthHandler* health = healthHandler.get();
  return health != nullptr ? health->CurrentHealth() : 0.0f;
}

void SpaceShip::Awake() {
  Init();
}

void SpaceShip::Init() {
  modules_.clear();
  // The list is copied once, so cells the generator adds afterwards are not in GridCells and are
  // not given the side here.
  gridCells_ = gridGenerator ? gridGenerator->cells() : std::vector<engine::Ref<Cell>>{};
  for (Cell* cell : engine::Live(gridCells_)) cell->SetFaction(faction);
  if (ShipHealthHandler* health = healthHandler.get()) {
    // The base has to be written before Init, which multiplies it and fills the hull: 1000 with a
    // factor of 1.2 gives 1200 of 1200. Writing it each time also keeps the factor from
    // compounding.
    health->SetMaxHealth(MaxHP.GetValueByLevel(1, true));
    health->Init(faction, HealthTalentFactor(faction));
    health->ResetShield();
  } else {
    engine::Log::Error("SpaceShip {}: no health component", gameObject().name());
  }
  damageMultiplier_ = moveSpeedMultiplier_ = fireRateMultiplier_ = 1.0f;
}

void SpaceShip::OnEnable() {
  gameOver_ = EventSubscription(EventID::EVENT_GAME_OVER, Callback::Bind(this, &SpaceShip::HandleGameOver),
                                kHandlerPriority);
  phaseChanged_ =
      EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED,
                        Callback::Bind(this, &SpaceShip::HandleGameplayPhaseChanged), kHandlerPriority);
}

void SpaceShip::OnDisable() {
  gameOver_.Reset();
  phaseChanged_.Reset();
}

void SpaceShip::Update() {
  if (isBattlePhase_) UpdateModules();
}

void SpaceShip::RegisterModule(BaseModule* module) {
  DropGoneModules();
  // A module must be registered once: a second entry would be ticked again in the same frame, and
  // DeregisterModule takes out just the first match.
  modules_.emplace_back(module);
  // A warden sits in both lists: in modules_ to be ticked, in productionMultipliers to speed up
  // the whole ship.
  if (auto* warden = dynamic_cast<Module_Warden*>(module)) productionMultipliers.emplace_back(warden);
  // Sent after the lists are updated, so a listener that reads Modules() already finds the new
  // module there.
  OnShapeChanged.Invoke(module, ShapeChangeType::PLACED);
}

void SpaceShip::RegisterModuleLevelUp(BaseModule* module) {
  OnShapeChanged.Invoke(module, ShapeChangeType::UPGRADED);
}

void SpaceShip::DeregisterModule(BaseModule* module) {
  DropGoneModules();
  // A module that is not in the list is no error; the removal is announced all the same.
  if (auto it = std::find(modules_.begin(), modules_.end(), module); it != modules_.end()) modules_.erase(it);
  if (auto* warden = dynamic_cast<Module_Warden*>(module)) {
    auto it = std::find(productionMultipliers.begin(), productionMultipliers.end(), warden);
    if (it != productionMultipliers.end()) productionMultipliers.erase(it);
  }
  OnShapeChanged.Invoke(module, ShapeChangeType::REMOVED);
}

void SpaceShip::ActivateModules() {
  for (BaseModule* module : engine::Live(modules_)) module->Activate();
}

void SpaceShip::DeactivateModules() {
  for (BaseModule* module : engine::Live(modules_)) module->Deactivate();
}

void SpaceShip::DropGoneModules() {
  std::erase_if(modules_, [](const engine::Ref<BaseModule>& module) { return !module; });
  std::erase_if(productionMultipliers, [](const engine::Ref<Module_Warden>& warden) { return !warden; });
}

void SpaceShip::UpdateModules() {
  // The scale speeds up charging, not the work itself: at 1.5 a frame of 0.02 seconds counts as
  // 0.03, so a 3-second cooldown is over in 2.
  const float step = time().deltaTime() * tickScale_;
  // A module's work may place or remove others; walk by index over the list as it stands.
  for (std::size_t i = 0; i < modules_.size(); ++i) {
    if (BaseModule* module = modules_[i].get()) module->TickTime(step);
  }
}

void SpaceShip::HandleGameOver(const std::any&) {
  // isBattlePhase_ stays as it was, so Update may go on ticking; BaseModule::TickTime then returns
  // at its isActive check.
  DeactivateModules();
}

void SpaceShip::HandleGameplayPhaseChanged(const std::any& arg) {
  // The pointer form of any_cast gives null for another type instead of throwing, and such an
  // event leaves the phase unchanged.
  const auto* phase = std::any_cast<GameplayPhases>(&arg);
  if (phase == nullptr) return;
  isBattlePhase_ = *phase == GameplayPhases::Battle;
  // Leaving battle skips the recalculation, so the last battle's scale and multipliers remain
  // readable during the build phase.
  if (!isBattlePhase_) return;
  CalculateProductionScale();
  CalculateStats();
}

void SpaceShip::CalculateProductionScale() {
  float scale = 1.0f;
  // Bonuses add instead of multiplying: wardens of 1.5 and 1.2 give 1 + 0.5 + 0.2 = 1.7, not 1.8.
  for (Module_Warden* warden : engine::Live(productionMultipliers))
    scale += warden->GetProductionMultiplier(warden->Level()) - 1.0f;
  tickScale_ = scale;
}

void SpaceShip::CalculateStats() {
  // Multipliers and shield start over for each battle; otherwise the same modules would be counted
  // again on top of the last result.
  damageMultiplier_ = moveSpeedMultiplier_ = fireRateMultiplier_ = 1.0f;
  ShipHealthHandler* health = healthHandler.get();
  if (health != nullptr) health->ResetShield();
  for (BaseModule* module : engine::Live(modules_)) {
    if (auto* modifier = dynamic_cast<Module_StatModifier*>(module)) {
      const float bonus = modifier->GetValue(false);
      // Each bonus is a fraction added to 1, so 0.1 and 0.2 make 1.3. A stat type without a case
      // here changes nothing.
      switch (modifier->Type()) {
        case StatType::DamageMultiplier:
          damageMultiplier_ += bonus;
          break;
        case StatType::FireRateMultiplier:
          fireRateMultiplier_ += bonus;
          break;
        case StatType::MoveSpeedMultiplier:
          moveSpeedMultiplier_ += bonus;
          break;
      }
    } else if (auto* shield = dynamic_cast<Module_Shield*>(module); shield != nullptr && health != nullptr) {
      // Several shield modules build one pool, since AddShield raises the maximum and refills it.
      // Without a health handler they are passed over, while stat bonuses still count.
      health->AddShield(shield->GetShieldValue());
    }
  }
}

}  // namespace Kelvora::Drovane::Gameplay
