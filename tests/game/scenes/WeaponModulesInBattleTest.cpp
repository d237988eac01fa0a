#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Connection.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "game/build/Shape.h"
#include "game/build/ShapesDBSO.h"
#include "game/build/grid/GridGenerator.h"
#include "game/combat/DroneShip.h"
#include "game/combat/Module_BarrageLauncher.h"
#include "game/combat/Module_LaserShooter.h"
#include "game/combat/WeaponsDB.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/GameplayManager.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/ContentCopy.h"

namespace {

using Kelvora::ESceneIndex;
using Kelvora::FactionType;
using Kelvora::Drovane::ShapeTemplate;
using Kelvora::Drovane::Gameplay::DroneShip;
using Kelvora::Drovane::Gameplay::Module_BarrageLauncher;
using Kelvora::Drovane::Gameplay::Module_LaserShooter;
using Kelvora::Drovane::Gameplay::SpaceShip;

constexpr int kFramesPerSecond = 60;

// The shipped weapons, placed on the front rows of the player's grid in the first build phase of
// a real match booted with the shipped content, against the enemy's scripted waves: the launcher
// takes the enemy hull from the battle's start, the laser burns the drones that cross the gap.
TEST(WeaponModulesInBattle, TheShippedWeaponsFightTheWavesAndTheEnemyHull) {
  engine::Random::Seed(1);
  kelvora_test::BootWorld boot;
  // Without recorded games to replay the opponent sends the scripted waves: drones to burn and a
  // bare hull to hit.
  kelvora_test::ContentCopy content;
  for (const char* collection : {"/EasyCollection", "/MediumCollection", "/HardCollection"})
    content.Set("playrecords.json", collection, nlohmann::json::array());
  boot.env.Set("KELVORA_CONTENT_DIR", content.path().c_str());
  boot.Boot();
  boot.Tap(ESceneIndex::EMainMenu, "Play Button");
  boot.StepUntilFadedOut();
  GameplayManager* match = GameplayManager::Instance();
  ASSERT_NE(match, nullptr);
  engine::Scene& scene = boot.Loaded(ESceneIndex::EGameScene);
  const auto shown = [&](const std::string& name) {
    const engine::GameObject* object = boot.Find(ESceneIndex::EGameScene, name);
    return object != nullptr && object->activeInHierarchy();
  };
  ASSERT_GT(boot.test.StepUntil([&] { return shown("Ready Button"); }, 10 * kFramesPerSecond), 0);
  // A new player's first build and battle each open a tutorial screen; they are read and closed.
  boot.CloseTutorial();

  SpaceShip& ship = *match->playerShip;
  const auto& catalogue = *Kelvora::Helper::SOReferenceProvider::Instance()->ShapesDB();
  // The first shipped shape of `kind`, placed with its first square on cell (row, column).
  const auto place = [&](std::string_view kind, int row, int column) -> ::Shape* {
    for (const ShapeTemplate& shape : catalogue.GetAllShapes()) {
      if (shape.definition.module.values->Kind() != kind) continue;
      ::Shape& copy = shape.prefab.Instantiate(scene);
      copy.Init(FactionType::Player, 1);
      copy.MoveFirstSquareTo(ship.gridGenerator->GetCellAt(row, column)->transform().position());
      copy.PlaceShapeOnShip(&ship);
      return copy.IsPlaced() ? &copy : nullptr;
    }
    return nullptr;
  };
  // Row 1 is the front row open from the start.
  ::Shape* rack = place("Barrage", 1, 2);
  ::Shape* lance = place("Laser", 1, 5);
  ASSERT_NE(rack, nullptr);
  ASSERT_NE(lance, nullptr);
  auto& launcher = dynamic_cast<Module_BarrageLauncher&>(*rack->Module());
  auto& laser = dynamic_cast<Module_LaserShooter&>(*lance->Module());

  ShipHealthHandler& enemyHull = *match->enemyShip->HealthHandler();
  int hullHits = 0;
  const engine::Connection counting = enemyHull.OnDamageTaken.Connect([&] { ++hullHits; });
  boot.Tap(ESceneIndex::EGameScene, "Ready Button");
  ASSERT_GT(boot.test.StepUntil([&] { return match->IsBattleRunning(); }, 60 * kFramesPerSecond), 0);
  boot.CloseTutorial();
  EXPECT_EQ(launcher.TargetsInRange().size(), 1u) << "the enemy hull, in reach since the build phase";

  int beamFrames = 0;
  for (int frame = 0; match->IsBattleRunning(); ++frame) {
    ASSERT_LT(frame, 100 * kFramesPerSecond) << "the battle outlived its time";
    boot.test.Step();
    if (laser.LaserLR->positionCount() == 0) continue;
    ++beamFrames;
    const ShipHealthHandler* target = laser.ClosestDrone();
    ASSERT_NE(target, nullptr);
    const auto* drone = target->GetComponent<DroneShip>();
    ASSERT_NE(drone, nullptr) << "the beam is on a drone, never a hull";
    EXPECT_EQ(drone->Faction, FactionType::Enemy);
  }
  EXPECT_GT(beamFrames, kFramesPerSecond) << "the laser burnt the waves' drones for a second at least";
  // Nothing but the launcher hits the enemy hull, 14 a missile at meta level 0.
  const float lost = enemyHull.MaxHealth() - enemyHull.CurrentHealth();
  EXPECT_GE(hullHits, launcher.BarrageCount);
  EXPECT_FLOAT_EQ(lost, static_cast<float>(hullHits) * launcher.Dmg());
  EXPECT_FLOAT_EQ(launcher.Dmg(), 14.0f);

  // What is in flight goes back with the next frame.
  boot.test.Step();
  const auto& weapons = *Kelvora::Helper::SOReferenceProvider::Instance()->WeaponsDB();
  EXPECT_EQ(engine::ObjectPool::Of(boot.test.world()).ActiveCount(*weapons.GetMissile(launcher.missile)), 0);
  EXPECT_EQ(laser.LaserLR->positionCount(), 0) << "the beam went out with the battle";
}

}  // namespace
