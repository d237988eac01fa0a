/*
 * Builds ships from the shipped layout file and checks the result piece by piece: grid cells,
 * unlock panels, shield and hull. The fixture's constructor builds a player ship and steps one
 * frame, so each test begins with a started ship, and the hull test adds an enemy ship of its own.
 * Expected positions and sizes are worked out from a grid of 8 by 6 unit cells centred on the
 * ship's root.
 */
#include "game/scenes/ShipBuilder.h"

#include <gtest/gtest.h>

#include <any>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/ContentFiles.h"
#include "game/content/ShipContent.h"
#include "game/ship/ShieldVisual.h"
#include "tests/game/build/BuildFixture.h"

namespace {

using namespace kelvora_test;
using Kelvora::GameplayPhases;
using Kelvora::Drovane::BuildShip;
using Kelvora::Drovane::BuiltShip;
using Kelvora::Drovane::Gameplay::ShieldVisual;

// The shipped player layout (6 x 8, a top row for 8 coins and the two side columns below it for
// 5 each), built well away from the fixture's ships.
class ShipBuilderTest : public BuildFixture {
 protected:
  ShipBuilderTest() {
    layout = Kelvora::Content::LoadShipContent(engine::ContentRoot() / "ships.json").player;
    engine::GameObject& root = test.CreateObject("Player Ship");
    // Placed before the build, so the positions expected below all include this offset of -20.
    root.transform().SetLocalPosition({0.0f, -20.0f, 0.0f});
    built = BuildShip(root, layout, FactionType::Player, Kelvora::Drovane::PlayerShipLook());
    test.Step();  // the unlockers find their cells when they start
  }

  Kelvora::Content::ShipLayout layout;
  BuiltShip built;
};

TEST_F(ShipBuilderTest, CellsSitOnTheGridCellLayerInTheSidesTint) {
  ASSERT_NE(built.ship, nullptr);
  EXPECT_EQ(built.ship->FactionType(), FactionType::Player);
  EXPECT_FLOAT_EQ(built.ship->HP(), 1500.0f);
  // 6 rows of 8 columns.
  ASSERT_EQ(built.ship->GridCells().size(), 48u);
  const auto look = Kelvora::Drovane::PlayerShipLook();
  for (const Cell* cell : engine::Live(built.ship->GridCells())) {
    EXPECT_EQ(cell->gameObject().layer(), Layer("GridCell"));
    EXPECT_EQ(cell->Faction(), FactionType::Player);
    const auto* box = cell->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), (engine::Vec2{1.0f, 1.0f}));
    ASSERT_NE(cell->cellVisual.get(), nullptr);
    EXPECT_EQ(cell->cellVisual->color(), look.vacantColor);
  }
  // Centred on the ship: cell (0, 0) at the top left.
  const engine::Vec3 corner = built.grid->GetCellAt(0, 0)->transform().position();
  // Eight unit columns centred on 0 put the first cell's centre at -4 + 0.5 = -3.5. Six rows
  // centred on -20 put the top row's centre at -20 + 3 - 0.5 = -17.5.
  EXPECT_FLOAT_EQ(corner.x, -3.5f);
  EXPECT_FLOAT_EQ(corner.y, -17.5f);
}

TEST_F(ShipBuilderTest, EachUnlockerLocksExactlyItsGroupAndShowsItsPriceInTheBuildPhase) {
  // The order matters to the checks below: top row, left column, right column.
  ASSERT_EQ(built.unlockers.size(), 3u);
  CellsUnlocker& top = *built.unlockers[0];
  EXPECT_EQ(top.gameObject().layer(), Layer("GridUnlock"));
  ASSERT_EQ(top.cells().size(), 8u);
  for (const Cell* cell : engine::Live(top.cells())) EXPECT_EQ(cell->Row(), 0);
  for (const CellsUnlocker* side : {built.unlockers[1], built.unlockers[2]}) {
    ASSERT_EQ(side->cells().size(), 5u);
    for (const Cell* cell : engine::Live(side->cells())) {
      // The side groups start below the top row, so a corner cell belongs to the top group alone
      // and no cell is unlocked by two panels.
      EXPECT_GE(cell->Row(), 1);
      EXPECT_EQ(cell->Column(), side == built.unlockers[1] ? 0 : 7);
    }
  }
  // Looks from the cells' side as well: 8 + 5 + 5 = 18 of the 48 are locked, and the other 30 must
  // be free.
  for (const Cell* cell : engine::Live(built.ship->GridCells())) {
    const bool underPanel = cell->Row() == 0 || cell->Column() == 0 || cell->Column() == 7;
    EXPECT_EQ(cell->IsLocked(), underPanel) << cell->Row() << " " << cell->Column();
  }

  ASSERT_NE(top.costText.get(), nullptr);
  EXPECT_EQ(top.costText->text, "$8");
  EXPECT_EQ(built.unlockers[1]->costText->text, "$5");
  EXPECT_FALSE(top.costText->gameObject().activeInHierarchy());
  // No match runs in this test, so the phase change is raised by hand. The price must react to the
  // event itself, with no frame stepped in between.
  EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, std::any(GameplayPhases::Build));
  EXPECT_TRUE(top.costText->gameObject().activeInHierarchy());
}

TEST_F(ShipBuilderTest, TheShieldCoversTheHullWhileUpAndFadesWithWhatIsLeft) {
  ShipHealthHandler& health = *built.ship->HealthHandler();
  engine::GameObject* container = health.shieldContainer.get();
  engine::GameObject* visualizer = health.shieldVisualizer.get();
  ASSERT_NE(container, nullptr);
  ASSERT_NE(visualizer, nullptr);
  EXPECT_EQ(&visualizer->transform().parent()->gameObject(), container);
  EXPECT_FALSE(visualizer->activeInHierarchy()) << "no shield before the first battle";
  const auto* fade = visualizer->GetComponent<ShieldVisual>();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->health.get(), &health);
  // The veil comes first and the four edge strips after it; the indices below rely on this order.
  ASSERT_EQ(fade->renderers.size(), 5u);

  // The veil covers the hull with its rim (8 x 6 cells, 0.27 beyond them); the edge frames it
  // just outside, over the shapes (order 21 and 22) like the veil.
  const engine::SpriteRenderer& veil = *fade->renderers[0];
  // The size is optional, so it has to be known to be set before it is read.
  ASSERT_TRUE(veil.size().has_value());
  EXPECT_FLOAT_EQ(veil.size()->x, 8.54f);
  EXPECT_FLOAT_EQ(veil.size()->y, 6.54f);
  EXPECT_EQ(veil.transform().position(), (engine::Vec3{0.0f, -20.0f, 0.0f}));
  const engine::SpriteRenderer& top = *fade->renderers[1];
  // The strip's lower side must lie above the veil's top at 3.27, measured in local space where
  // the ship's offset plays no part.
  EXPECT_GT(top.transform().localPosition().y - top.size()->y / 2.0f, 6.54f / 2.0f);
  // 8.54 + 2 * 0.13 = 8.80, so the strip runs past the veil's corners on both sides.
  EXPECT_FLOAT_EQ(top.size()->x, 8.54f + 2.0f * (0.04f + 0.09f));
  for (const auto& renderer : fade->renderers) EXPECT_GT(renderer->sortingOrder, 22);

  const auto look = Kelvora::Drovane::PlayerShipLook();
  // The hits add up on one shield: 100, 100, 50, 10 and then 0 left. The expected scales fit 0.3 +
  // 0.7 * share left: half gives 0.65 and a tenth gives 0.37. At nothing left the visual is hidden
  // instead of resting at 0.3.
  struct Case {
    float hit;
    bool shown;
    float alphaScale;  // of the colours as built
  };
  // A shield of 100: whole, half, a tenth left, gone.
  const Case cases[] = {{0.0f, true, 1.0f}, {50.0f, true, 0.65f}, {40.0f, true, 0.37f}, {10.0f, false, 0.0f}};
  health.AddShield(100.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hit " << c.hit << ", shield left " << health.CurrentShield());
    health.TakeDamage(c.hit, {0.0f, -20.0f, 0.0f}, 0.0f);
    // The fade is read only after a frame has passed.
    test.Step();
    EXPECT_EQ(visualizer->activeInHierarchy(), c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(fade->renderers[0]->color().a, look.shieldVeilColour.a * c.alphaScale, 1e-5f);
    for (std::size_t i = 1; i < 5; ++i)
      EXPECT_NEAR(fade->renderers[i]->color().a, look.shieldEdgeColour.a * c.alphaScale, 1e-5f);
    // Alpha is set to 1 on both sides, so this compares the hue alone: damage may change the
    // opacity but not the colour.
    EXPECT_EQ(fade->renderers[0]->color().WithAlpha(1.0f), look.shieldVeilColour.WithAlpha(1.0f));
  }

  // The share is taken of the new shield, not of the earlier 100. Otherwise 60 would scale the
  // alpha by 0.3 + 0.7 * 0.6 = 0.72.
  health.AddShield(60.0f);
  test.Step();
  EXPECT_TRUE(visualizer->activeInHierarchy());
  EXPECT_NEAR(fade->renderers[0]->color().a, look.shieldVeilColour.a, 1e-5f) << "a fresh shield is whole";
  health.ResetShield();
  // Checked without a step, so the reset has to hide the visual at once.
  EXPECT_FALSE(visualizer->activeInHierarchy());
}

// The hull is one trigger on the ship's own object, over the plate, on the mothership layer, so
// whatever meets it finds the ship's health on the collider's object; drones launch from the
// side's spawn point over its own grid.
TEST_F(ShipBuilderTest, TheHullIsATriggerOnTheShipsObjectAndDronesLaunchOverIt) {
  engine::GameObject& enemyRoot = test.CreateObject("Enemy Ship");
  // Far from the player's ship on both axes, so a point query near one hull cannot meet the other.
  enemyRoot.transform().SetLocalPosition({20.0f, 20.0f, 0.0f});
  const auto enemyLayout = Kelvora::Content::LoadShipContent(engine::ContentRoot() / "ships.json").enemy;
  const BuiltShip opponent =
      BuildShip(enemyRoot, enemyLayout, FactionType::Enemy, Kelvora::Drovane::EnemyShipLook());
  test.Step();

  // Holds a reference to the built ship, so both ships must outlive the table.
  struct Side {
    const char* name;
    const BuiltShip& built;
    float margin;
    engine::Vec2 centre;
    engine::Vec2 spawnPoint;
  };
  const Side sides[] = {
      {"player", built, Kelvora::Drovane::PlayerShipLook().hullMargin, {0.0f, -20.0f}, {0.0f, -18.0f}},
      {"enemy", opponent, Kelvora::Drovane::EnemyShipLook().hullMargin, {20.0f, 20.0f}, {20.0f, 18.0f}},
  };
  engine::PhysicsWorld& physics = *test.world().GetSubsystem<engine::PhysicsWorld>();
  // Limits the queries to the hulls; the grid cells are triggers in the same area and could be
  // returned otherwise.
  const engine::LayerMask motherships{1u << Layer("Mothership")};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    engine::GameObject& root = side.built.ship->gameObject();
    EXPECT_EQ(root.layer(), Layer("Mothership"));
    const auto* hull = root.GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->isTrigger());
    EXPECT_FLOAT_EQ(hull->size().x, 8.0f + 2.0f * side.margin);
    EXPECT_FLOAT_EQ(hull->size().y, 6.0f + 2.0f * side.margin);
    EXPECT_EQ(hull->GetComponent<ShipHealthHandler>(), side.built.ship->HealthHandler());

    // The plate's corner is in, a little beyond its side is out.
    const engine::Vec2 c = side.centre;
    // Half of the 8 columns plus the margin, which is the distance from the centre to the hull's
    // left or right side.
    const float edge = 4.0f + side.margin;
    // The lower right corner, moved in by 0.02 on both axes, must still hit, which fails if the
    // box is off centre or too small.
    EXPECT_EQ(physics.OverlapPoint({c.x + edge - 0.02f, c.y - 3.0f - side.margin + 0.02f}, motherships),
              hull);
    // Just 0.02 beyond the left side, so a box that is too wide fails.
    EXPECT_EQ(physics.OverlapPoint({c.x - edge - 0.02f, c.y}, motherships), nullptr);

    const engine::GameObject* point = side.built.ship->droneSpawnPoint.get();
    ASSERT_NE(point, nullptr);
    // As a child of the ship's root, the spawn point moves along with the ship.
    EXPECT_EQ(point->parent(), &root);
    // The point lies 2 units from the centre towards the other side: up from -20 to -18 for the
    // player, down from 20 to 18 for the enemy.
    EXPECT_FLOAT_EQ(point->transform().position().x, side.spawnPoint.x);
    EXPECT_FLOAT_EQ(point->transform().position().y, side.spawnPoint.y);
  }
}

}  // namespace
