/*
 * Checks how talents get their levels, values and prices, and how a purchase moves gems, the
 * talent object and the player record together. Init copies levels from record() into the
 * catalogue's talents and recalculates the stored values, so a test that starts from a record
 * fills it before Init. TryUpgradeTalent then needs a currency registry, enough gems and a talent
 * object that the catalogue itself holds. Announcing the upgrade is a separate call. The last test
 * runs the same start-up through the provider with the content files.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/ContentFiles.h"
#include "game/content/ConfigLoader.h"
#include "game/content/TalentContent.h"
#include "game/core/EventController.h"
#include "game/core/NameReader.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/Talent.h"
#include "game/meta/TalentUpgradeData.h"
#include "game/meta/TalentsDB.h"
#include "tests/game/meta/CurrencyTestSupport.h"

namespace {

using Kelvora::CalcType;
using Kelvora::CurrencyType;
using Kelvora::DerivativeValue;
using Kelvora::TalentType;
using Kelvora::Drovane::CallbackMessage;
using Kelvora::Drovane::Talent;
using Kelvora::Drovane::TalentsDB;
using Kelvora::Drovane::TalentUpgradeData;

constexpr CurrencyType kGems = CurrencyType::CURRENCY_GEMS;

// Value is baseValue + 0.25 * (level - 1) and price is 10 + 5 * (level - 1), so level 3 of a
// talent based at 1.0 is worth 1.5 and its next upgrade costs 20.
std::shared_ptr<Talent> MakeTalent(TalentType type, const char* name, float baseValue) {
  auto talent = std::make_shared<Talent>();
  talent->DisplayName = name;
  talent->Type = type;
  // Steps of 0.25 are exact in binary floating point, which lets the tests compare whole vectors
  // of values with EXPECT_EQ.
  talent->Value = DerivativeValue(baseValue, 0.25f, CalcType::Linear);
  talent->Cost = DerivativeValue(10.0f, 5.0f, CalcType::Linear);
  return talent;
}

// A catalogue of three talents with distinct value curves (1.0, 1.5 and 2.0 at level 1, each
// +0.25 a level) and the same price curve (10 gems, then 15, 20, ...), over a fresh record and
// a loaded currency registry.
class TalentsTest : public kelvora_test::CurrencyFixture {
 protected:
  // Fills the catalogue but leaves Init to the tests, since Init reads the record and some tests
  // change that first.
  void SetUp() override {
    CurrencyFixture::SetUp();
    catalogue.Talents = {MakeTalent(TalentType::MOTHERSHIP_HP, "Hull", 1.0f),
                         MakeTalent(TalentType::DRONE_DAMAGE, "Guns", 1.5f),
                         MakeTalent(TalentType::DRONE_HP, "Armour", 2.0f)};
  }

  // Adds and starts a registry that ends up holding exactly `gems`. UpdateCurrencyCount takes a
  // change, not a total, hence the difference from the current count.
  Kelvora::Pelliq::CurrencyManager& Registry(std::int64_t gems) {
    Kelvora::Pelliq::CurrencyManager& registry = AddRegistry(ThreeCurrencies());
    registry.StartProcess(nullptr);
    registry.UpdateCurrencyCount(kGems, gems - registry.GetCurrencyCount(kGems));
    return registry;
  }
  // Dereferences the lookup without a check, so the type must be in the catalogue; GetTalentByType
  // gives null for one that is not.
  Talent& talent(TalentType type) { return *catalogue.GetTalentByType(type); }

  // Holds the talents by shared_ptr, so a change to a Talent's Level is seen through every
  // reference to it and lasts until Init or the test sets it again.
  TalentsDB catalogue;
};

TEST_F(TalentsTest, StartUpSetsLevelsFromTheRecordAndRecomputesItsValues) {
  struct Case {
    std::vector<std::int32_t> levels;
    std::vector<float> values;
    std::vector<std::int32_t> expectedLevels;
    std::vector<float> expectedValues;
  };
  const Case cases[] = {
      // A new player: level 1 everywhere, each value its curve at 0.
      {{}, {}, {1, 1, 1}, {1.0f, 1.5f, 2.0f}},
      // Stale values are replaced by the curve at level - 1.
      {{3, 1, 2}, {9.0f, 9.0f, 9.0f}, {3, 1, 2}, {1.5f, 1.5f, 2.25f}},
      // A record that knows fewer talents than the catalogue: the rest start at level 1.
      {{4}, {9.0f}, {4, 1, 1}, {1.75f, 1.5f, 2.0f}},
      {{2, 2, 2}, {}, {2, 2, 2}, {1.25f, 1.75f, 2.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.levels));
    // Both lists are written before Init, which reads them. The catalogue is shared by the cases,
    // so Init also has to replace the levels left by the case before.
    record().TalentLevels = c.levels;
    record().TalentValues = c.values;
    catalogue.Init();
    // A short list comes back with one entry per talent, in catalogue order: {4} becomes {4, 1,
    // 1}.
    EXPECT_EQ(record().TalentLevels, c.expectedLevels);
    EXPECT_EQ(record().TalentValues, c.expectedValues);
    for (std::size_t i = 0; i < catalogue.Talents.size(); ++i)
      EXPECT_EQ(catalogue.Talents[i]->Level, c.expectedLevels[i]);
  }
}

TEST_F(TalentsTest, ValueAndCostFollowTheirCurvesAtLevelMinusOne) {
  Talent& hull = talent(TalentType::MOTHERSHIP_HP);
  EXPECT_EQ(hull.GetCost(1), 10);
  EXPECT_EQ(hull.GetCost(2), 15);
  EXPECT_FLOAT_EQ(hull.GetValue(3), 1.5f);
  // Set by hand without Init; -1 then means level 2, priced 10 + 5 = 15 and worth 1.0 + 0.25.
  hull.Level = 2;
  EXPECT_EQ(hull.GetCost(-1), 15) << "-1 means the current level";
  EXPECT_FLOAT_EQ(hull.GetValue(-1), 1.25f);
  // Level 1 costs 10.4, rounded down to 10. Level 4 costs 10.4 + 0.9 = 11.3, rounded to 11.
  hull.Cost = DerivativeValue(10.4f, 0.3f, CalcType::Linear);
  EXPECT_EQ(hull.GetCost(1), 10);
  EXPECT_EQ(hull.GetCost(3), 11) << "rounded: 11.0";
  EXPECT_EQ(hull.GetCost(4), 11) << "rounded: 11.3";
}

TEST_F(TalentsTest, PricesSaturateInsteadOfOverflowingOrTurningCheap) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* what;
    DerivativeValue cost;
    std::int32_t level;
    std::int32_t price;
  };
  // Level 11 doubles ten times, 10 * 1024 = 10240. Level 41 gives 10 * 2^40, beyond 32 bits, and
  // level 200 is beyond what a float can hold. The falling line at level 5 gives 10 - 20 = -10,
  // which is held at 0.
  const Case cases[] = {
      {"in range", DerivativeValue(10.0f, 2.0f, CalcType::Exponential), 11, 10240},
      {"beyond 32 bits", DerivativeValue(10.0f, 2.0f, CalcType::Exponential), 41, kMax},
      {"overflowed to infinity, not back to the base", DerivativeValue(10.0f, 2.0f, CalcType::Exponential),
       200, kMax},
      {"linear at the highest level", DerivativeValue(10.0f, 1e30f, CalcType::Linear), kMax, kMax},
      {"below zero costs nothing", DerivativeValue(10.0f, -5.0f, CalcType::Linear), 5, 0},
  };
  Talent& hull = talent(TalentType::MOTHERSHIP_HP);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hull.Cost = c.cost;
    EXPECT_EQ(hull.GetCost(c.level), c.price);
  }
  // A saturated price is simply unaffordable.
  Registry(1'000'000);
  hull.Cost = DerivativeValue(10.0f, 2.0f, CalcType::Exponential);
  // At level 200 the price is the largest 32-bit value, far above the million gems held, so the
  // purchase is refused and the level stays.
  hull.Level = 200;
  EXPECT_EQ(catalogue.TryUpgradeTalent(hull).Message, "Not enough currency !");
  EXPECT_EQ(hull.Level, 200);
}

TEST_F(TalentsTest, PurchaseNeedsTheFullPriceInGems) {
  struct Case {
    std::int64_t gems;
    bool succeeds;
  };
  // The price at level 1 is 10, so 10 is just enough, 9 is one short and 11 leaves 1.
  const Case cases[] = {{10, true}, {9, false}, {0, false}, {11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gems);
    // A purchase in an earlier pass wrote its level to the record. Clearing the record first and
    // then calling Init puts the shared talents back to level 1.
    record() = Kelvora::SaveSystem::UserDataBlob{};
    catalogue.Init();
    Kelvora::Pelliq::CurrencyManager& registry = Registry(c.gems);
    Talent& armour = talent(TalentType::DRONE_HP);

    const CallbackMessage result = catalogue.TryUpgradeTalent(armour);

    EXPECT_EQ(result.HasSucceeded, c.succeeds);
    if (c.succeeds) {
      EXPECT_EQ(result.Message, "Talent Successfully upgraded");
      EXPECT_EQ(registry.GetCurrencyCount(kGems), c.gems - 10);
      EXPECT_EQ(armour.Level, 2);
      // DRONE_HP is third in the catalogue, so the third entry moves and the others keep their
      // level.
      EXPECT_EQ(record().TalentLevels, (std::vector<std::int32_t>{1, 1, 2}));
      EXPECT_EQ(record().TalentValues, (std::vector<float>{1.0f, 1.5f, 2.25f}));
      EXPECT_EQ(armour.GetCost(-1), 15) << "the next level costs more";
    } else {
      EXPECT_EQ(result.Message, "Not enough currency !");
      // A refusal leaves the gems, the talent and both record lists as they were, with nothing
      // half paid.
      EXPECT_EQ(registry.GetCurrencyCount(kGems), c.gems);
      EXPECT_EQ(armour.Level, 1);
      EXPECT_EQ(record().TalentLevels, (std::vector<std::int32_t>{1, 1, 1}));
      EXPECT_EQ(record().TalentValues, (std::vector<float>{1.0f, 1.5f, 2.0f}));
    }
    // The next pass adds a registry of its own, so this one is destroyed and a step run before the
    // loop goes on.
    engine::Destroy(registry.gameObject());
    test.Step();
  }
}

TEST_F(TalentsTest, SecondLevelCostsTheNextStepOfTheCurve) {
  catalogue.Init();
  // 25 covers the first two prices exactly: 10 leaves 15, and 15 leaves 0.
  Kelvora::Pelliq::CurrencyManager& registry = Registry(25);
  Talent& hull = talent(TalentType::MOTHERSHIP_HP);
  EXPECT_TRUE(catalogue.TryUpgradeTalent(hull).HasSucceeded);
  EXPECT_EQ(registry.GetCurrencyCount(kGems), 15);
  EXPECT_TRUE(catalogue.TryUpgradeTalent(hull).HasSucceeded);
  EXPECT_EQ(registry.GetCurrencyCount(kGems), 0);
  EXPECT_EQ(hull.Level, 3);
  EXPECT_EQ(record().TalentLevels, (std::vector<std::int32_t>{3, 1, 1}));
  EXPECT_FLOAT_EQ(record().TalentValues[0], 1.5f);
}

TEST_F(TalentsTest, TalentOutsideTheCatalogueOrWithoutARegistryIsRefusedAndChangesNothing) {
  catalogue.Init();
  // Same type and curves as a listed talent, but not the catalogue's own object.
  Talent stranger = talent(TalentType::DRONE_DAMAGE);
  // The copy is a separate object, so the new name does not reach the listed talent, and it lets
  // the refusal message show which of the two was passed.
  stranger.DisplayName = "Rogue Guns";
  {
    // This part has to come before Registry(100) below, because it checks the refusal when no
    // registry exists. The talent here is a listed one, so that is the one reason left to refuse
    // it.
    engine::LogCapture log;
    const CallbackMessage result = catalogue.TryUpgradeTalent(talent(TalentType::DRONE_DAMAGE));
    EXPECT_FALSE(result.HasSucceeded);
    EXPECT_EQ(result.Message, "No currency registry");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TalentsDB: no currency registry to pay for Guns"));
  }
  // 100 gems are well above the price of 10, so the next refusal cannot be about money.
  Kelvora::Pelliq::CurrencyManager& registry = Registry(100);
  const CallbackMessage result = catalogue.TryUpgradeTalent(stranger);
  EXPECT_FALSE(result.HasSucceeded);
  EXPECT_EQ(result.Message, "Unlisted Talent Rogue Guns");
  EXPECT_EQ(registry.GetCurrencyCount(kGems), 100);
  EXPECT_EQ(stranger.Level, 1);
  EXPECT_EQ(talent(TalentType::DRONE_DAMAGE).Level, 1);
  EXPECT_EQ(record().TalentLevels, (std::vector<std::int32_t>{1, 1, 1}));
}

TEST_F(TalentsTest, AnnouncedPurchaseCarriesTheTypeNameAndTheNewLevel) {
  std::vector<TalentUpgradeData> announced;
  // Keeps a pointer to the test's list, so what the callback receives can be read after the call.
  struct Listener {
    std::vector<TalentUpgradeData>* list;
    void On(const std::any& arg) {
      if (const auto* data = std::any_cast<TalentUpgradeData>(&arg)) list->push_back(*data);
    }
  } listener{&announced};
  EventController::StartListening(EventID::EVENT_TALENT_UPGRADED, Callback::Bind(&listener, &Listener::On),
                                  0);
  catalogue.Init();
  Registry(10);
  Talent& armour = talent(TalentType::DRONE_HP);
  // Must succeed for the level 2 expected in the announcement to hold; Registry(10) has given
  // exactly the price.
  ASSERT_TRUE(catalogue.TryUpgradeTalent(armour).HasSucceeded);
  EXPECT_TRUE(announced.empty()) << "the purchase itself is silent; the talent panel announces it";
  TalentsDB::AnnounceUpgrade(armour);
  // The event carries the name of the enum value, not the display name "Armour", and the level
  // after the purchase.
  EXPECT_EQ(announced, (std::vector<TalentUpgradeData>{{"DRONE_HP", 2}}));
  // The listener is a local object bound by address, so it is taken off the event before it goes
  // out of scope. The callback is built from the same object and method as the one registered.
  EventController::StopListening(EventID::EVENT_TALENT_UPGRADED, Callback::Bind(&listener, &Listener::On));
}

TEST_F(TalentsTest, LookupByTypeFindsTheFirstOfThatType) {
  // Refers to the Talent itself, not to its place in the vector, so it stays valid when push_back
  // moves the shared pointers.
  Talent& first = *catalogue.Talents[1];
  catalogue.Talents.push_back(MakeTalent(TalentType::DRONE_DAMAGE, "Later Guns", 3.0f));
  EXPECT_EQ(catalogue.GetTalentByType(TalentType::DRONE_DAMAGE), &first);
  catalogue.Talents.erase(catalogue.Talents.begin());
  // Compared as a pointer, because the talent() helper would dereference the null.
  EXPECT_EQ(catalogue.GetTalentByType(TalentType::MOTHERSHIP_HP), nullptr);
}

// The boot's registry step, with the shipped catalogue, brings a new record's talents in.
TEST_F(TalentsTest, RegistryStepStartsTheShippedTalentsForANewPlayer) {
  engine::GameObject& object = test.CreateObject("registry");
  auto& provider = object.AddComponent<Kelvora::Helper::SOReferenceProvider>();
  // Settings, name reader and catalogues are all handed over before StartProcess, which is the
  // call that brings the talents into the record.
  provider.Configure(Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json"));
  provider.SetFakeNameReader(&object.AddComponent<Kelvora::Drovane::NameReader>());
  Kelvora::Helper::SOReferenceCatalogues catalogues;
  Kelvora::Content::ContentReferences references;
  catalogues.TalentsDB = Kelvora::Content::LoadTalents(engine::ContentRoot() / "talents.json", references);
  provider.SetCatalogues(catalogues);

  provider.StartProcess(nullptr);

  EXPECT_EQ(record().TalentLevels, (std::vector<std::int32_t>{1, 1, 1}));
  // Stops the test before the loop indexes three entries. The number of talents in the content
  // file is fixed here, while their values are not.
  ASSERT_EQ(record().TalentValues.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(record().TalentValues[i], catalogues.TalentsDB->Talents[i]->Value.GetValueByLevel(0, false));
  // The provider hands out the very catalogue it was given, not a copy.
  EXPECT_EQ(provider.TalentsDB(), catalogues.TalentsDB.get());
}

}  // namespace
