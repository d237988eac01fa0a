/*
 * Pushes prices, balances and square positions to the ends of their number types and checks that
 * the results stop there instead of wrapping. A single test runs a table of cases in order on one
 * fixture, so each case meets the world that the earlier ones left, and those that read the
 * balance set it first. Each case returns a 64-bit number, which lets balances, a sale price and a
 * distance share one comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "game/build/CellsUnlocker.h"
#include "game/build/ShapeFactory.h"
#include "tests/game/build/HandFixture.h"

namespace {

using namespace kelvora_test;

constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
constexpr int kIntTop = std::numeric_limits<int>::max();

// Prices and shapes far beyond anything authored: coins stop at the ends of their range, and no
// sum or conversion on the way overflows.
class BuildPriceLimitsTest : public HandFixture {
 protected:
  static void SetCoins(std::int64_t coins) {
    // Writes the balance outright, with no payment involved, so a case can start at any value.
    for (const auto& currency : CurrencyManager::Instance()->currencies) {
      if (currency->Type() == CurrencyType::CURRENCY_COIN) currency->SetCurrencyCount(coins);
    }
  }

  // A level-1 mono placed on the player's cell (row, column) with `mergePrice`, and an equal one
  // dropped onto it.
  void Merge(int row, int column, DerivativeValue mergePrice) {
    // The target takes the given price while the dropped shape keeps the prefab's, 5 at level 1.
    // Starting from zero coins, only the target's 1e30 can bring the balance to the top.
    Shape& target = Drop(kMono, *player, row, column);
    target.MergePrice = mergePrice;
    ASSERT_EQ(target.PlaceShapeOnShip(player), nullptr);
    // A free cell gives null, a merge gives the shape merged into. A failed ASSERT leaves only
    // this helper, and the case still goes on to read the coins.
    ASSERT_EQ(Drop(kMono, *player, row, column).PlaceShapeOnShip(player), &target);
  }

  void SetRerollCost(DerivativeValue cost) {
    // Configure takes a whole settings object, so the fixture's cap of 3 and its four shapes are
    // repeated here; otherwise the config's values would come back.
    Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    settings.MaxShapeMergeLevel = 3;
    settings.ShapesCount = 4;
    settings.ShapeRerollCost = cost;
    Kelvora::Helper::SOReferenceProvider::Instance()->Configure(settings);
  }

  CellsUnlocker& Panel(float cost) {
    // Has no collider and no price text, since only the payment matters here. The step lets the
    // panel start before it is tapped.
    auto& panel = test.CreateObject("Unlocker").AddComponent<CellsUnlocker>();
    panel.Cost = cost;
    panel.shipAttachedTo = player;
    test.Step();
    return panel;
  }

  // A member, so that the template lives on after the lambda that makes it has returned.
  std::unique_ptr<Kelvora::Drovane::ShapeTemplate> far;
};

TEST_F(BuildPriceLimitsTest, PricesBeyondTheCoinRangeStopAtItsEnds) {
  struct Case {
    const char* what;
    std::function<std::int64_t()> run;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"a merge price beyond 64 bits",
       [&] {
         SetCoins(0);
         Merge(1, 1, DerivativeValue{1e30f, 0.0f, CalcType::Linear});
         return Coins();
       },
       kTop},
      {"a merge paid near the top",
       [&] {
         // The exact sum would be three above the range: kTop - 2 + 5.
         SetCoins(kTop - 2);
         Merge(2, 3, DerivativeValue{5.0f, 0.0f, CalcType::Linear});
         return Coins();
       },
       kTop},
      {"a sale price beyond 32 bits",
       [&] {
         Shape& shape = Drop(kMono, *player, 2, 2);
         shape.SellPrice = DerivativeValue{1e30f, 0.0f, CalcType::Linear};
         return std::int64_t{shape.GetSellPrice()};
       },
       kIntTop},
      {"a reroll price beyond 32 bits",
       [&] {
         SetRerollCost(DerivativeValue{1e30f, 0.0f, CalcType::Linear});
         // With the balance at its top the capped price can be paid, and exactly 2147483647 goes.
         SetCoins(kTop);
         hand->RerollShapes();
         EXPECT_EQ(hand->rerollCostText->text, "Reroll $ 2147483647");
         return Coins();
       },
       kTop - kIntTop},
      // 2^63 as a float: as much as the coins when both are widened, but not a 64-bit number.
      {"an unlock price at the top of the coin range",
       [&] {
         SetCoins(kTop);
         // The exact price is one coin more than the balance, so a plain subtraction would leave
         // -1; the purchase goes through and leaves 0.
         Panel(9.223372e18f).TryUnlockCell();
         return Coins();
       },
       0},
      {"a shape whose squares lie at the int limit",
       [&] {
         ShapeDefinition definition = Monomino(20, 1);
         // Both squares are in row 2147483647, so adding the first and last row to find the centre
         // would not fit in an int. The centre is that same row, hence y = 0.
         definition.squares = {{kIntTop, 0}, {kIntTop, 1}};
         far = std::make_unique<Kelvora::Drovane::ShapeTemplate>(
             definition, Kelvora::Drovane::MakeShapeBuilder(Kelvora::Drovane::DefaultShapeLook()));
         Shape& shape = far->prefab.Instantiate(test.scene());
         const engine::Vec3 first = shape.shapeCells()[0]->transform().localPosition();
         const engine::Vec3 second = shape.shapeCells()[1]->transform().localPosition();
         EXPECT_EQ(first.y, 0.0f);
         const long apart = std::lround(second.x - first.x);
         // The positions were copied above, so the shape can go now; the step lets the destruction
         // finish.
         engine::Destroy(shape.gameObject());
         test.Step();
         return std::int64_t{apart};
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), c.expected);
  }
}

}  // namespace
