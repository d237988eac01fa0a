/*
 * Runs the charge cycle that modules share: TickTime fills ticker up to the cooldown, calls
 * OnCycleComplete and starts over. Init has to come first, as it supplies the cooldown and sets
 * canProgress; Activate and Deactivate then switch the cycle on and off.
 */
#include "game/ship/modules/BaseModule.h"

#include <map>

#include "game/save/GameDataManager.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane::Gameplay {

namespace {

// A shape id the record has no entry for counts as never upgraded. The record is only read:
// writing a default here would put an entry into the next save.
std::int32_t RecordedMetaLevel(int shapeID) {
  const std::map<std::int32_t, std::int32_t>& levels =
      Pelliq::GameDataManager::GetInstance().PlayerData().ModuleMetaLevel;
  const auto entry = levels.find(shapeID);
  return entry == levels.end() ? 0 : entry->second;
}

}  // namespace

// A pure virtual destructor still needs a body, because derived destructors call it.
BaseModule::~BaseModule() = default;

void BaseModule::SetShip(SpaceShip* ship) {
  ship_ = ship;
}

void BaseModule::Init(Kelvora::FactionType side, int shapeID, int level) {
  shapeID_ = shapeID;
  if (side == Kelvora::FactionType::Player) {
    metaLevel_ = RecordedMetaLevel(shapeID);
    SetMetaLevel(metaLevel_);
  }
  SetBarFill(progressBar, 0.0f);
  this->faction = side;
  level_ = level;
  currentCooldown_ = cooldown.GetValueByLevel(level, true);
  canProgress = true;
}

void BaseModule::SetMetaLevel(int MetaLevel) {
  metaLevel_ = MetaLevel;
}

void BaseModule::UpgradeLevel(int value) {
  level_ += value;
  // The gathered charge is kept, so if the new cooldown is already reached, the next tick
  // completes the cycle.
  currentCooldown_ = cooldown.GetValueByLevel(level_, true);
}

void BaseModule::TickTime(float deltaTime) {
  if (!isActive || !canProgress) return;
  ticker += deltaTime;
  if (ticker >= currentCooldown_) {
    // Cleared before the work runs, so OnCycleComplete sees an empty charge. With a cooldown of 2,
    // a tick from 1.9 to 2.2 restarts at 0, not 0.2.
    ticker = 0.0f;
    OnCycleComplete();
  }
  SetBarFill(progressBar, ticker / currentCooldown_);
}

void BaseModule::Activate() {
  ticker = 0.0f;
  isActive = true;
  SetBarFill(progressBar, 0.0f);
}

void BaseModule::Deactivate() {
  ticker = 0.0f;
  isActive = false;
  SetBarFill(progressBar, 0.0f);
}

void BaseModule::SetBarFill(const engine::Ref<engine::ui::FillBar>& bar, float fill) {
  if (engine::ui::FillBar* target = bar.get()) target->SetFill(fill);
}

}  // namespace Kelvora::Drovane::Gameplay
