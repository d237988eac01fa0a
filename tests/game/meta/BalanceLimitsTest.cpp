#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "game/meta/Talent.h"
#include "game/meta/TalentsDB.h"
#include "tests/game/meta/CurrencyTestSupport.h"

namespace {

using Kelvora::CalcType;
using Kelvora::CurrencyType;
using Kelvora::DerivativeValue;
using Kelvora::Drovane::Talent;
using Kelvora::Drovane::TalentsDB;
using Kelvora::Pelliq::CurrencyManager;

constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kIntTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntBottom = std::numeric_limits<std::int32_t>::min();
constexpr CurrencyType kCoin = CurrencyType::CURRENCY_COIN;
constexpr CurrencyType kGems = CurrencyType::CURRENCY_GEMS;

// Balances, levels and prices from the save or the catalogue at the ends of their range: each
// stops at the end instead of wrapping (or, under the sanitizer, instead of failing).
class BalanceLimitsTest : public kelvora_test::CurrencyFixture {
 protected:
  void SetUp() override {
    CurrencyFixture::SetUp();
    registry = &AddRegistry(ThreeCurrencies());
  }

  // The registry after boot with the record holding `balances`.
  CurrencyManager& Loaded(std::vector<std::int64_t> balances) {
    record().Currencies = std::move(balances);
    registry->StartProcess(nullptr);
    return *registry;
  }

  // The hull talent of a one-talent catalogue: worth 7 at level 1, +1 a level, for 10 gems,
  // then 15, 20, ...
  Talent& Hull() {
    auto talent = std::make_shared<Talent>();
    talent->DisplayName = "Hull";
    talent->Type = Kelvora::TalentType::MOTHERSHIP_HP;
    talent->Value = DerivativeValue(7.0f, 1.0f, CalcType::Linear);
    talent->Cost = DerivativeValue(10.0f, 5.0f, CalcType::Linear);
    catalogue.Talents = {talent};
    return *talent;
  }

  CurrencyManager* registry = nullptr;
  TalentsDB catalogue;
};

TEST_F(BalanceLimitsTest, BalancesLevelsAndPricesStopAtTheEndsOfTheirRange) {
  struct Case {
    const char* what;
    std::function<std::int64_t()> run;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"coins near the top plus a reward",
       [&] {
         Loaded({kTop - 5, 0, 0}).GrantCoins(10);
         return registry->GetCurrencyCount(kCoin);
       },
       kTop},
      {"a debt near the bottom less a price",
       [&] {
         Loaded({kBottom + 5, 0, 0}).UpdateCurrencyCount(kCoin, -10);
         return registry->GetCurrencyCount(kCoin);
       },
       kBottom},
      {"the largest change there is, twice",
       [&] {
         Loaded({0, 0, 0}).UpdateCurrencyCount(kGems, kBottom);
         registry->UpdateCurrencyCount(kGems, kBottom);
         return registry->GetCurrencyCount(kGems);
       },
       kBottom},
      // The change from the never-set mark does not fit; the balance stops that short of the top.
      {"a starting amount at the top for a new record",
       [&] {
         registry->startingCurrencyMap[kCoin] = kTop;
         return Loaded({Kelvora::Pelliq::kBalanceNeverSet, 0, 0}).GetCurrencyCount(kCoin);
       },
       kTop + Kelvora::Pelliq::kBalanceNeverSet},
      {"a talent's value at the lowest level",
       [&] { return static_cast<std::int64_t>(Hull().GetValue(kIntBottom)); }, 7},
      {"a talent's price at the lowest level", [&] { return std::int64_t{Hull().GetCost(kIntBottom)}; }, 10},
      {"a talent's price beyond 32 bits", [&] { return std::int64_t{Hull().GetCost(kIntTop)}; }, kIntTop},
      {"an upgrade from the highest level",
       [&] {
         Talent& hull = Hull();
         hull.Level = kIntTop;
         Loaded({0, 0, kTop});
         EXPECT_TRUE(catalogue.TryUpgradeTalent(hull).HasSucceeded);
         return std::int64_t{hull.Level};
       },
       kIntTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), c.expected);
  }
}

}  // namespace
