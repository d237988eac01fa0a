#include "game/combat/Module_LaserShooter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/build/Shape.h"
#include "game/build/ShapeDefinition.h"
#include "game/build/ShapeFactory.h"
#include "game/ship/modules/ModuleRange.h"
#include "game/ui/FloatingTextManager.h"
#include "game/ui/FloatingTextTemplate.h"
#include "tests/game/combat/DroneFixture.h"

namespace kelvora_test {
namespace {

using engine::Vec3;
using Kelvora::Drovane::Gameplay::LaserModuleValues;
using Kelvora::Drovane::Gameplay::Module_LaserShooter;

constexpr int kShapeID = 24;
// damagePerTick at meta level 0 (the player record has no entry for the shape).
constexpr float kDamagePerTick = 0.5f;
constexpr float kWindow = 2.0f;

// Lasers built by the game's shape builder between the game's two motherships, in the first
// battle of a match, against real drones. The lasers are ticked by the tests, between frames,
// so the drones stand where they are while a laser chooses and burns.
class LaserShooterTest : public DroneFixture {
 protected:
  LaserShooterTest() {
    DroneDefinition tough = TestDrone();
    tough.MaxHP = DerivativeValue{1000.0f, 0.0f, CalcType::Linear};
    drones = &Template(tough);
    StartBattle();
  }

  // A placed laser of the player's at `at`, with a 1 s charge, a 2 s window and a reach of 3.5.
  Module_LaserShooter& Laser(Vec3 at) {
    Kelvora::Drovane::ShapeDefinition shape;
    shape.ShapeID = kShapeID;
    shape.DisplayName = "Arc Lance";
    shape.squares = {{0, 0}, {1, 0}, {2, 0}};
    shape.glyph = "glyph_laser";
    shape.module.cooldown = {1.0f, 0.0f, CalcType::Linear};
    shape.module.activeDuration = DerivativeValue{kWindow, 0.0f, CalcType::Linear};
    shape.module.values = Kelvora::Drovane::Gameplay::MakeModuleValues(
        LaserModuleValues{{kDamagePerTick, 0.1f, CalcType::Linear}, 3.5f});
    const auto look = Kelvora::Drovane::DefaultShapeLook();
    prefabs.push_back(std::make_unique<engine::Prefab<::Shape>>(
        "Arc Lance", [shape, look](engine::GameObject& root) -> ::Shape& {
          return Kelvora::Drovane::BuildShape(root, shape, look);
        }));
    ::Shape& built = prefabs.back()->Instantiate(test.scene(), at);
    auto& module = dynamic_cast<Module_LaserShooter&>(*built.Module());
    module.Init(FactionType::Player, kShapeID, 1);
    return module;
  }

  DroneShip& Drone(FactionType side, Vec3 at) { return Spawn(*drones, side, at); }

  // Charges the laser fully: its window opens.
  static void OpenWindow(Module_LaserShooter& laser) {
    laser.TickTime(laser.Cooldown());
    ASSERT_TRUE(laser.IsInActiveState());
  }
  static int BeamPoints(const Module_LaserShooter& laser) { return laser.LaserLR->positionCount(); }
  static float Lost(const DroneShip& drone) {
    return drone.healthHandler->MaxHealth() - drone.healthHandler->CurrentHealth();
  }

  const DroneTemplate* drones = nullptr;
  std::vector<std::unique_ptr<engine::Prefab<::Shape>>> prefabs;
};

TEST_F(LaserShooterTest, BurnsTheNearestEnemyDroneAndMovesOnWithinTwoTicksWhenItDies) {
  Module_LaserShooter& laser = Laser({0.0f, 1.0f, 0.0f});
  DroneShip& nearer = Drone(FactionType::Enemy, {-1.0f, 2.0f, 0.0f});
  DroneShip& farther = Drone(FactionType::Enemy, {2.0f, 2.5f, 0.0f});
  DroneShip& own = Drone(FactionType::Player, {0.5f, 1.2f, 0.0f});
  test.Step(2);
  laser.Activate();
  EXPECT_EQ(laser.TargetsInRange().size(), 2u) << "neither its own drones nor the motherships";

  OpenWindow(laser);
  laser.TickTime(kFrame);
  EXPECT_EQ(BeamPoints(laser), 0) << "the first tick after Init chooses no target";
  laser.TickTime(kFrame);
  ASSERT_EQ(laser.ClosestDrone(), nearer.healthHandler.get());
  const engine::GameObject& start = *laser.laserStartPoint;
  EXPECT_EQ(laser.LaserLR->positions(),
            (std::vector<Vec3>{start.transform().position(), nearer.transform().position()}));
  EXPECT_FLOAT_EQ(Lost(nearer), kDamagePerTick);
  EXPECT_EQ(Lost(farther), 0.0f);
  // The start point's up axis faces its target.
  const Vec3 toTarget = nearer.transform().position() - start.transform().position();
  const Vec3 up = start.transform().up();
  EXPECT_NEAR(up.x * toTarget.y - up.y * toTarget.x, 0.0f, 1e-4f);
  EXPECT_GT(up.x * toTarget.x + up.y * toTarget.y, 0.0f);

  Kill(nearer);
  int ticks = 0;
  while (laser.ClosestDrone() != farther.healthHandler.get() && ticks < 5) {
    laser.TickTime(kFrame);
    ++ticks;
  }
  EXPECT_LE(ticks, 2);
  ASSERT_EQ(laser.ClosestDrone(), farther.healthHandler.get());
  EXPECT_EQ(laser.LaserLR->positions().back(), farther.transform().position());
  EXPECT_GT(Lost(farther), 0.0f);
  EXPECT_EQ(Lost(own), 0.0f);
}

TEST_F(LaserShooterTest, TheBeamGoesOutAtTheWindowsEndAndOnActivateAndDeactivate) {
  struct Case {
    const char* name;
    std::function<void(Module_LaserShooter&)> act;
  };
  const Case cases[] = {
      {"the window ends",
       [](Module_LaserShooter& laser) {
         while (laser.IsInActiveState()) laser.TickTime(kFrame);
       }},
      {"Deactivate", [](Module_LaserShooter& laser) { laser.Deactivate(); }},
      {"Activate", [](Module_LaserShooter& laser) { laser.Activate(); }},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 20.0f;
    Module_LaserShooter& laser = Laser({x, 1.0f, 0.0f});
    DroneShip& drone = Drone(FactionType::Enemy, {x - 1.0f, 2.0f, 0.0f});
    test.Step(2);
    laser.Activate();
    OpenWindow(laser);
    laser.TickTime(kFrame);
    laser.TickTime(kFrame);
    ASSERT_EQ(BeamPoints(laser), 2);
    c.act(laser);
    EXPECT_EQ(BeamPoints(laser), 0);
    const float lost = Lost(drone);
    laser.TickTime(kFrame);
    EXPECT_EQ(BeamPoints(laser), 0);
    EXPECT_EQ(Lost(drone), lost) << "nothing burns before the next window";
  }
}

// Both hulls lie within its reach; only a drone that comes in is burnt.
TEST_F(LaserShooterTest, MothershipsAreNeverItsTargetsButDronesComingInAre) {
  Module_LaserShooter& laser = Laser({0.0f, 1.0f, 0.0f});
  DroneShip& drone = Drone(FactionType::Enemy, {0.0f, -30.0f, 0.0f});
  test.Step(2);
  const std::vector<engine::Collider2D*> inReach =
      Kelvora::Drovane::Gameplay::OverlappingNow(*laser.enemyDetector);
  for (const SpaceShip* ship : {enemy, player}) {
    EXPECT_NE(
        std::find_if(inReach.begin(), inReach.end(),
                     [&](const engine::Collider2D* c) { return &c->gameObject() == &ship->gameObject(); }),
        inReach.end());
  }
  laser.Activate();
  EXPECT_TRUE(laser.TargetsInRange().empty());
  OpenWindow(laser);
  while (laser.IsInActiveState()) {
    laser.TickTime(kFrame);
    EXPECT_EQ(BeamPoints(laser), 0);
  }
  EXPECT_EQ(enemy->HealthHandler()->CurrentHealth(), enemy->HealthHandler()->MaxHealth());

  drone.transform().SetPosition({1.0f, 2.0f, 0.0f});
  test.Step(1);
  ASSERT_EQ(laser.TargetsInRange().size(), 1u);
  OpenWindow(laser);
  while (laser.IsInActiveState()) laser.TickTime(kFrame);
  EXPECT_GT(Lost(drone), 0.0f);
  EXPECT_EQ(enemy->HealthHandler()->CurrentHealth(), enemy->HealthHandler()->MaxHealth());
}

// Damage per tick scales with the tick's length: a window burns damagePerTick x 60 x its length,
// about one hit a tick, at 60, 30 or 20 frames a second alike.
TEST_F(LaserShooterTest, AWindowBurnsTheSameAtEveryFrameRate) {
  float x = 0.0f;
  for (const float frame : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 20.0f}) {
    SCOPED_TRACE(1.0f / frame);
    x += 20.0f;
    Module_LaserShooter& laser = Laser({x, 1.0f, 0.0f});
    DroneShip& drone = Drone(FactionType::Enemy, {x, 2.0f, 0.0f});
    int hits = 0;
    const engine::Connection counting = drone.healthHandler->OnDamageTaken.Connect([&] { ++hits; });
    test.Step(2);
    laser.Activate();
    OpenWindow(laser);
    int ticks = 0;
    while (laser.IsInActiveState()) {
      laser.TickTime(frame);
      ++ticks;
    }
    // The window's time is summed in floats, so it may take a tick more.
    EXPECT_NEAR(ticks, kWindow / frame, 1.5f);
    EXPECT_EQ(hits, ticks - 1) << "every tick but the first, which chose no target yet";
    EXPECT_NEAR(Lost(drone), kDamagePerTick * 60.0f * kWindow, kDamagePerTick * 60.0f * frame + 1e-3f)
        << "within one tick's damage of the full window's";
  }
}

// The ship ticks its modules until the build phase begins; a decided battle burns nothing more.
TEST_F(LaserShooterTest, NothingBurnsOnceTheBattleIsDecided) {
  Module_LaserShooter& laser = Laser({0.0f, 1.0f, 0.0f});
  DroneShip& drone = Drone(FactionType::Enemy, {-1.0f, 2.0f, 0.0f});
  test.Step(2);
  laser.Activate();
  OpenWindow(laser);
  laser.TickTime(kFrame);
  laser.TickTime(kFrame);
  ASSERT_EQ(BeamPoints(laser), 2);
  ShipHealthHandler& hull = *enemy->HealthHandler();
  hull.TakeDamage(hull.CurrentHealth() + 1.0f, {}, 0.0f);
  ASSERT_FALSE(match->IsBattleRunning());
  const float lost = Lost(drone);
  laser.TickTime(kFrame);
  laser.TickTime(kFrame);
  EXPECT_EQ(BeamPoints(laser), 0);
  EXPECT_EQ(Lost(drone), lost);
}

// Drones show no damage numbers, so a beam on one puts up no text a tick.
TEST_F(LaserShooterTest, ABeamOnADroneShowsNoDamageNumbers) {
  test.world().AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
  test.CreateObject("Camera").AddComponent<engine::Camera>();
  engine::GameObject& canvas = test.CreateObject("Floating Texts");
  canvas.AddComponent<engine::ui::Canvas>();
  const auto textTemplate = Kelvora::MakeFloatingTextTemplate();
  canvas.AddComponent<Kelvora::FloatingTextManager>().floatingTextTemplate = textTemplate;

  Module_LaserShooter& laser = Laser({0.0f, 1.0f, 0.0f});
  DroneShip& drone = Drone(FactionType::Enemy, {-1.0f, 2.0f, 0.0f});
  test.Step(2);
  laser.Activate();
  OpenWindow(laser);
  while (laser.IsInActiveState()) laser.TickTime(kFrame);
  EXPECT_GT(Lost(drone), 50.0f);
  EXPECT_EQ(pool().ActiveCount(*textTemplate), 0);

  // The hulls do show theirs: the scene can show texts.
  enemy->HealthHandler()->TakeDamage(5.0f, enemy->transform().position(), 0.0f);
  EXPECT_EQ(pool().ActiveCount(*textTemplate), 1);
}

}  // namespace
}  // namespace kelvora_test
