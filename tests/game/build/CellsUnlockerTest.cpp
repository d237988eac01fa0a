/*
 * Checks the panel that keeps a row of ship cells locked until the player pays for it. MakePanel
 * lays a trigger box over the top row and steps once so that the panel claims the cells below it;
 * the tests then call TryUnlockCell as a tap would and look at the coins, the locks and the
 * panel's own object. Phase changes are raised as plain events, with no match running. The sums
 * start from the fixture's 20 coins.
 */
#include "game/build/CellsUnlocker.h"

#include <gtest/gtest.h>

#include <any>

#include "engine/physics/PhysicsWorld.h"
#include "tests/game/build/BuildFixture.h"

namespace {

using namespace kelvora_test;
using Kelvora::GameplayPhases;

class CellsUnlockerTest : public BuildFixture {
 protected:
  // A panel over the player's top row, cells (0, 0) to (0, 3), a little inside their edges so
  // that the row below is not touched.
  CellsUnlocker& MakePanel(float cost, SpaceShip& ship) {
    engine::GameObject& object = test.CreateObject("Unlocker");
    object.SetLayer(Layer("GridUnlock"));
    const engine::Vec3 origin = ship.transform().position();
    object.transform().SetLocalPosition({origin.x, origin.y + 1.0f, 0.0f});
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    // The row is 4 x 1, so 0.1 is left free on each side: on the player's ship the box spans y
    // from 0.6 to 1.4, while the row below ends at 0.5.
    box.SetSize({3.8f, 0.8f});
    box.SetIsTrigger(true);
    auto& panel = object.AddComponent<CellsUnlocker>();
    // These links have to be set before the step below, which is when the panel starts and uses
    // them.
    panel.Cost = cost;
    panel.cellsCollider = &box;
    panel.shipAttachedTo = &ship;
    panel.costText = &object.CreateChild("Price").AddComponent<engine::ui::Text>();
    test.Step();  // the panel finds its cells when it starts
    return panel;
  }

  static void Raise(GameplayPhases phase) {
    // std::any gives back only the exact type it was made from, so the payload must be a
    // GameplayPhases and not an int.
    EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, std::any(phase));
  }
};

TEST_F(CellsUnlockerTest, LocksItsCellsUntilThePlayerPaysThePrice) {
  CellsUnlocker& panel = MakePanel(20.0f, *player);
  ASSERT_EQ(panel.cells().size(), 4u);
  for (int column = 0; column < 4; ++column) EXPECT_TRUE(CellAt(*player, 0, column)->IsLocked());
  EXPECT_FALSE(CellAt(*player, 1, 0)->IsLocked());
  EXPECT_EQ(panel.costText->text, "$20");

  // Only dropped, never placed, so the same shape can be asked about the same cell before and
  // after the purchase.
  Shape& shape = Drop(kMono, *player, 0, 2);
  std::vector<Cell*> cells;
  EXPECT_FALSE(shape.CanPlaceShape(cells));

  // Exactly the price: bought, with nothing left.
  panel.TryUnlockCell();
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_FALSE(CellAt(*player, 0, 0)->IsLocked());
  EXPECT_TRUE(shape.CanPlaceShape(cells));
  // Gone from the unlock layer, so no tap can find it again.
  auto* physics = test.world().GetSubsystem<engine::PhysicsWorld>();
  // (0, 1) is the middle of the panel, and the mask holds the one bit of its layer.
  EXPECT_EQ(physics->OverlapPoint({0.0f, 1.0f}, engine::LayerMask{1u << Layer("GridUnlock")}), nullptr);
}

TEST_F(CellsUnlockerTest, ShortOfCoinsNothingHappensAndFractionsOfAPriceAreDropped) {
  // Twenty coins do not cover 20.5, although its whole part would be affordable: the fraction
  // counts in the comparison.
  CellsUnlocker& dear = MakePanel(20.5f, *player);
  dear.TryUnlockCell();
  EXPECT_EQ(Coins(), 20);
  EXPECT_TRUE(dear.gameObject().activeSelf());
  EXPECT_TRUE(CellAt(*player, 0, 0)->IsLocked());

  // The price is read at the tap, so the running panel can be given a new one. 19.9 is charged as
  // 19, which leaves 1 of 20.
  dear.Cost = 19.9f;
  dear.TryUnlockCell();
  EXPECT_EQ(Coins(), 1);
  EXPECT_FALSE(CellAt(*player, 0, 0)->IsLocked());
}

TEST_F(CellsUnlockerTest, TheUnlockFeedbackPlaysFirstAndASecondTapDoesNotPayAgain) {
  CellsUnlocker& panel = MakePanel(5.0f, *player);
  auto& feedback = panel.gameObject().AddComponent<engine::FeedbackPlayer>();
  feedback.AddStep<engine::WaitStep>(0.5f);
  panel.unlockFeedback = &feedback;

  panel.TryUnlockCell();
  // This tap comes while the feedback is still running. Paying twice would leave 10 coins, not 15.
  panel.TryUnlockCell();
  EXPECT_EQ(Coins(), 15);
  EXPECT_TRUE(CellAt(*player, 0, 0)->IsLocked());
  // Longer than the wait of 0.5 s, so the feedback has ended and the cells have been released.
  test.StepSeconds(0.6f);
  EXPECT_FALSE(CellAt(*player, 0, 0)->IsLocked());
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_EQ(Coins(), 15);
}

TEST_F(CellsUnlockerTest, ThePriceShowsOnlyInTheBuildPhaseAndOnlyOnThePlayersShip) {
  CellsUnlocker& own = MakePanel(5.0f, *player);
  CellsUnlocker& theirs = MakePanel(5.0f, *enemy);
  const struct {
    GameplayPhases phase;
    // The last step goes back to the build phase, so a price that hides once and stays hidden
    // fails.
    bool ownShown;
  } steps[] = {{GameplayPhases::Build, true}, {GameplayPhases::Battle, false}, {GameplayPhases::Build, true}};
  for (const auto& step : steps) {
    Raise(step.phase);
    EXPECT_EQ(own.costText->gameObject().activeSelf(), step.ownShown);
    EXPECT_FALSE(theirs.costText->gameObject().activeSelf());
  }
}

}  // namespace
