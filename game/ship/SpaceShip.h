#pragma once

#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/DerivativeValue.h"
#include "game/core/EventSubscription.h"
#include "game/core/SharedTypes.h"

class GridGenerator;
class ShipHealthHandler;

namespace Kelvora::Drovane::Gameplay {

class BaseModule;
class Cell;
class Module_Warden;

// One side's mothership: its grid, its health, the modules placed on it, and the production
// scale and drone stat multipliers it gathers from them when a battle starts. During a battle it
// ticks every module once per frame.
//
// Its lists hold weak references (engine::Ref): a module whose shape was destroyed without
// taking it off the ship reads as an empty entry, which every walk skips and the next
// registration or deregistration drops.
class SpaceShip : public engine::Component {
 public:
  // Authored.
  Kelvora::FactionType faction = Kelvora::FactionType::Player;
  engine::Ref<ShipHealthHandler> healthHandler;
  engine::Ref<GridGenerator> gridGenerator;
  DerivativeValue MaxHP{1000.0f, 0.0f, CalcType::Linear};
  // Where this side's drones appear.
  engine::Ref<engine::GameObject> droneSpawnPoint;

  // Registered production modules, in registration order.
  std::vector<engine::Ref<Module_Warden>> productionMultipliers;
  // Told of every placement, level-up and removal.
  engine::Signal<BaseModule*, ShapeChangeType> OnShapeChanged;

  ShipHealthHandler* HealthHandler() const { return healthHandler.get(); }
  // The object placed shapes are parented to.
  engine::GameObject* ModulesContainer() const { return modulesContainer_.get(); }
  void SetModulesContainer(engine::GameObject* container) { modulesContainer_ = container; }
  // In registration order.
  const std::vector<engine::Ref<BaseModule>>& Modules() const { return modules_; }
  const std::vector<engine::Ref<Cell>>& GridCells() const { return gridCells_; }
  float TickScale() const { return tickScale_; }
  // The side, under the name the rest of the game reads it by.
  Kelvora::FactionType FactionType() const { return faction; }
  float HP() const;
  float DamageMultiplier() const { return damageMultiplier_; }
  float MoveSpeedMultiplier() const { return moveSpeedMultiplier_; }
  float FireRateMultiplier() const { return fireRateMultiplier_; }
  bool IsBattlePhase() const { return isBattlePhase_; }

  // Runs once, when the component wakes: cells, hit points with the talent factor, stats.
  void Init();

  void RegisterModule(BaseModule* module);
  void RegisterModuleLevelUp(BaseModule* module);
  void DeregisterModule(BaseModule* module);
  void ActivateModules();
  void DeactivateModules();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void HandleGameOver(const std::any& arg);
  void HandleGameplayPhaseChanged(const std::any& arg);
  void UpdateModules();
  void CalculateProductionScale();
  void CalculateStats();
  void DropGoneModules();

  engine::Ref<engine::GameObject> modulesContainer_;
  // Modules live on their shapes' objects; a shape deregisters its module before it goes.
  std::vector<engine::Ref<BaseModule>> modules_;
  std::vector<engine::Ref<Cell>> gridCells_;
  float tickScale_ = 1.0f;
  bool isBattlePhase_ = false;
  float damageMultiplier_ = 1.0f;
  float moveSpeedMultiplier_ = 1.0f;
  float fireRateMultiplier_ = 1.0f;
  EventSubscription gameOver_;
  EventSubscription phaseChanged_;
};

}  // namespace Kelvora::Drovane::Gameplay
