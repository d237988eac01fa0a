#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "game/core/DerivativeValue.h"
#include "game/core/SharedTypes.h"

class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

class DroneShip;

// Pays the player for an enemy drone destroyed through its health, whoever dealt the last hit.
// The player's own drones pay nothing, and neither do drones the match clears at a build start
// (they are not destroyed through their health). A drone pays once: hits on it during its
// removal delay change nothing.
class DroneRewardHandler : public engine::Component {
 public:
  // Authored: the reward by drone level (rounded) and its currency.
  DerivativeValue rewardValue;
  Kelvora::CurrencyType rewardCurrencyType = Kelvora::CurrencyType::CURRENCY_COIN;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnDestroyed();

  engine::Ref<ShipHealthHandler> healthHandler_;
  engine::Ref<DroneShip> droneShip_;
  bool paid_ = false;
  engine::Connection destroyedConnection_;
};

}  // namespace Kelvora::Drovane::Gameplay
