/*
 * Pays out a drone's reward when its health handler signals destruction: the connection made on
 * enabling leads to OnDestroyed, which checks the side, turns the drone's level into an amount and
 * credits the currency manager.
 */
#include "game/combat/DroneRewardHandler.h"

#include <cstdint>

#include "engine/core/SafeNumbers.h"
#include "game/combat/DroneShip.h"
#include "game/meta/CurrencyManager.h"
#include "game/ship/ShipHealthHandler.h"

namespace Kelvora::Drovane::Gameplay {

void DroneRewardHandler::Awake() {
  healthHandler_ = GetComponent<ShipHealthHandler>();
  droneShip_ = GetComponent<DroneShip>();
}

void DroneRewardHandler::OnEnable() {
  if (ShipHealthHandler* health = healthHandler_.get())
    destroyedConnection_ = health->OnShipDestroyed.Connect([this] { OnDestroyed(); });
}

void DroneRewardHandler::OnDisable() {
  destroyedConnection_.Reset();
}

void DroneRewardHandler::OnDestroyed() {
  if (paid_) return;
  // Set before the side check, so a notice that pays nothing also uses up the one chance.
  paid_ = true;
  const DroneShip* drone = droneShip_.get();
  if (drone == nullptr || drone->Faction != Kelvora::FactionType::Enemy) return;
  const auto amount = engine::SaturatingCast<std::int64_t>(rewardValue.GetValueByLevel(drone->Level(), true));
  if (Pelliq::CurrencyManager* currencies = Pelliq::CurrencyManager::Instance())
    currencies->UpdateCurrencyCount(rewardCurrencyType, amount);
}

}  // namespace Kelvora::Drovane::Gameplay
