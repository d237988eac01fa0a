#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "game/core/DerivativeValue.h"
#include "game/production/UICardHolder.h"
#include "game/ship/modules/BaseModule.h"

namespace Kelvora::Drovane {
struct DroneTemplate;
}

namespace Kelvora::Drovane::Gameplay {

// A unit bay's entry in the shape catalogue.
struct UnitModuleValues {
  static constexpr std::string_view Kind = "Unit";
  DerivativeValue MaxPopLimit;  // by level, rounded
  int droneId = 0;              // an id of the drone catalogue
};

// Unit bay: on the player's side, each cycle allots one drone of its type to the unit
// production, which puts it on the type's card; its charge fills the card's bar for this module.
// The enemy's unit bays cycle without effect: enemy drones come from waves or playback.
class Module_Test : public BaseModule {
 public:
  // Authored: the population cap of its drone type by level (rounded), and the drone's id.
  DerivativeValue MaxPopLimit;
  int droneId = 0;

  // The drone template, found in the registry's drone catalogue; null when it has none.
  const DroneTemplate* Drone() const { return droneShip_; }
  // The drone type's id.
  int ShipID() const { return droneId; }
  // The card it feeds during a battle; empty on the enemy's side and outside battles.
  UICardHolder* Card() const { return card_.get(); }

  void Init(Kelvora::FactionType side, int shapeID, int level) override;
  void TickTime(float deltaTime) override;
  void Activate() override;

 protected:
  void OnCycleComplete() override;

 private:
  void FindDrone();

  const DroneTemplate* droneShip_ = nullptr;
  engine::Ref<UICardHolder> card_;
};

}  // namespace Kelvora::Drovane::Gameplay
