/*
 * Follows currency balances from boot to the save file. StartProcess loads them from the player
 * record, replacing never-set ones with starting amounts; changes then live in the registry, are
 * announced on the event bus, and reach the record only when something saves. A test therefore has
 * to fill the record before StartProcess. CurrencyUpdates hears only what is raised after it is
 * built, so its place in a test decides whether events from loading are seen.
 */
#include "game/meta/CurrencyManager.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFiles.h"
#include "game/scenes/Scenes.h"
#include "tests/game/meta/CurrencyTestSupport.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvora::CurrencyType;
using Kelvora::ESceneIndex;
using Kelvora::Pelliq::Currency;
using Kelvora::Pelliq::CurrencyManager;
using Kelvora::Pelliq::CurrencyUpdateData;

constexpr CurrencyType kCoin = CurrencyType::CURRENCY_COIN;
constexpr CurrencyType kDice = CurrencyType::CURRENCY_DICE;
constexpr CurrencyType kGems = CurrencyType::CURRENCY_GEMS;

class CurrencyManagerTest : public kelvora_test::CurrencyFixture {
 protected:
  // The registry after boot with the record holding `balances`.
  CurrencyManager& LoadedRegistry(std::vector<std::int64_t> balances) {
    // Entries are in the order coin, dice, gems. They must be in place before StartProcess, which
    // reads them.
    record().Currencies = std::move(balances);
    CurrencyManager& registry = AddRegistry(ThreeCurrencies());
    registry.StartProcess(nullptr);
    return registry;
  }
};

TEST_F(CurrencyManagerTest, NewRecordStartsEveryCurrencyAtItsStartingAmount) {
  CurrencyManager& registry = AddRegistry(ThreeCurrencies());
  kelvora_test::CurrencyUpdates updates;
  int completions = 0;
  EXPECT_FLOAT_EQ(registry.Progress(), 0.0f);
  // The callback runs inside StartProcess: completions is checked right after the call, with no
  // world step between.
  registry.StartProcess([&] {
    ++completions;
    EXPECT_FLOAT_EQ(registry.Progress(), 1.0f) << "progress is 1 before the callback runs";
  });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(registry.GetCurrencyCount(kCoin), 100);
  EXPECT_EQ(registry.GetCurrencyCount(kDice), 3);
  EXPECT_EQ(registry.GetCurrencyCount(kGems), 7);
  // Each update holds the new balance and then the change, which is counted from the never-set
  // mark of -583: coins go from -583 to 100, a change of 683; dice 3 + 583 = 586; gems 7 + 583 =
  // 590.
  const std::vector<CurrencyUpdateData> expected{{kCoin, 100, 683}, {kDice, 3, 586}, {kGems, 7, 590}};
  EXPECT_EQ(updates.list, expected);
  EXPECT_EQ(record().Currencies, (std::vector<std::int64_t>{-583, -583, -583}))
      << "the record changes only when currencies are saved";
}

// Zero and negative balances are real ones; only the never-set mark is replaced by a starting
// amount. The update list is built before the load here, so an event raised while loading would
// show up in it.
TEST_F(CurrencyManagerTest, RealBalancesLoadAsTheyAreWithoutEvents) {
  kelvora_test::CurrencyUpdates updates;
  CurrencyManager& registry = LoadedRegistry({0, -5, 1234});
  EXPECT_EQ(registry.GetCurrencyCount(kCoin), 0);
  EXPECT_EQ(registry.GetCurrencyCount(kDice), -5);
  EXPECT_EQ(registry.GetCurrencyCount(kGems), 1234);
  EXPECT_TRUE(updates.list.empty());
}

TEST_F(CurrencyManagerTest, ChangesAreAnnouncedBeforeReturningAndZeroChangesNothing) {
  CurrencyManager& registry = LoadedRegistry({40, 0, 0});
  kelvora_test::CurrencyUpdates updates;
  for (CurrencyType type : {kCoin, kDice, kGems}) registry.UpdateCurrencyCount(type, 0);
  EXPECT_TRUE(updates.list.empty());

  // Coins go 40 - 45 = -5, then -5 + 12 = 7, and gems 0 + 30 = 30. The expected list holds these
  // balances with their changes, in call order, without the zero changes made above.
  registry.UpdateCurrencyCount(kCoin, -45);
  EXPECT_EQ(registry.GetCurrencyCount(kCoin), -5) << "no lower bound: callers check first";
  registry.GrantCoins(12);
  registry.UpdateCurrencyCount(kGems, 30);
  const std::vector<CurrencyUpdateData> expected{{kCoin, -5, -45}, {kCoin, 7, 12}, {kGems, 30, 30}};
  EXPECT_EQ(updates.list, expected);
}

TEST_F(CurrencyManagerTest, SinkCheckAcceptsAnExactBalance) {
  CurrencyManager& registry = LoadedRegistry({0, 0, 50});
  EXPECT_TRUE(registry.CheckHasCoinForSink(50, kGems));
  // Gems drop from 50 to 49, so a price of 50 is refused and 49 is still met exactly. A price of 0
  // passes on an empty coin balance.
  registry.UpdateCurrencyCount(kGems, -1);
  EXPECT_FALSE(registry.CheckHasCoinForSink(50, kGems));
  EXPECT_TRUE(registry.CheckHasCoinForSink(49, kGems));
  EXPECT_TRUE(registry.CheckHasCoinForSink(0, kCoin));
}

// Asking for the game scene puts coins back to their starting 100 whatever was left, while dice
// and gems keep their balances. The record and the file on disk are both up to date when
// TriggerEvent returns.
TEST_F(CurrencyManagerTest, GameSceneRequestResetsTheCoinsAndSaves) {
  CurrencyManager& registry = LoadedRegistry({40, 2, 12});
  kelvora_test::CurrencyUpdates updates;
  EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, std::any(ESceneIndex::EGameScene));
  EXPECT_EQ(registry.GetCurrencyCount(kCoin), 100);
  // The reset announces a change of 0, not the 60 between 40 and 100, so a listener must take the
  // balance from the update and not add up changes.
  EXPECT_EQ(updates.list, (std::vector<CurrencyUpdateData>{{kCoin, 100, 0}}));
  EXPECT_EQ(record().Currencies, (std::vector<std::int64_t>{100, 2, 12}));
  EXPECT_EQ(SavedRecord().Currencies, (std::vector<std::int64_t>{100, 2, 12}));
}

// Only a payload that really holds ESceneIndex::EGameScene resets the coins. Another scene, an
// int, an empty payload or the quit event still saves, but leaves coins at 40 and announces
// nothing.
TEST_F(CurrencyManagerTest, OtherRequestsAndQuittingSaveWithoutTouchingTheCoins) {
  struct Case {
    EventID event;
    std::any arg;
  };
  const Case cases[] = {
      {EventID::EVENT_LOAD_SCENE_REQUEST, std::any(ESceneIndex::EMainMenu)},
      {EventID::EVENT_LOAD_SCENE_REQUEST, std::any(ESceneIndex::EInitScene)},
      {EventID::EVENT_LOAD_SCENE_REQUEST, std::any(3)},  // the game scene's number, but not a scene index
      {EventID::EVENT_LOAD_SCENE_REQUEST, std::any()},
      {EventID::EVENT_APPLICATION_QUIT, std::any()},
  };
  CurrencyManager& registry = LoadedRegistry({40, 0, 0});
  kelvora_test::CurrencyUpdates updates;
  std::int64_t gems = 0;
  for (const Case& c : cases) {
    // Gems grow by 5 before each event, so the file must hold 5, 10, 15 and so on. Without this, a
    // file left by the previous case would pass for a new save.
    registry.UpdateCurrencyCount(kGems, 5);
    gems += 5;
    // Drops the update from the gems change, so the list shows only what the event itself causes.
    updates.list.clear();
    SCOPED_TRACE(static_cast<int>(c.event));
    EventController::TriggerEvent(c.event, c.arg);
    EXPECT_TRUE(updates.list.empty());
    EXPECT_EQ(registry.GetCurrencyCount(kCoin), 40);
    EXPECT_EQ(SavedRecord().Currencies, (std::vector<std::int64_t>{40, 0, gems}));
  }
}

// A save asked for by anyone, not only the registry, holds the balances of that moment beside the
// record's other fields: a talent bought with gems is never saved without the gems spent.
TEST_F(CurrencyManagerTest, EverySaveOfTheRecordCarriesTheBalancesOfThatMoment) {
  CurrencyManager& registry = LoadedRegistry({40, 0, 30});
  registry.UpdateCurrencyCount(kGems, -10);
  record().XPLevel = 3;
  // The save is asked of the data manager, not the registry. The record still holds 30 gems at
  // this point, so the 20 on disk shows that the balances are brought in during the save.
  Kelvora::Pelliq::GameDataManager::GetInstance().SaveData();
  EXPECT_EQ(SavedRecord().Currencies, (std::vector<std::int64_t>{40, 0, 20}));
  EXPECT_EQ(SavedRecord().XPLevel, 3);

  // Once the registry is gone, saves keep the balances the record last took.
  engine::Destroy(registry.gameObject());
  // The step lets the destruction finish before the next save.
  test.Step();
  Kelvora::Pelliq::GameDataManager::GetInstance().SaveData();
  EXPECT_EQ(SavedRecord().Currencies, (std::vector<std::int64_t>{40, 0, 20}));
}

TEST_F(CurrencyManagerTest, LastEntryOfATypeIsTheOneUsed) {
  CurrencyManager& registry = AddRegistry({});
  auto first = std::make_shared<Currency>(kCoin);
  auto last = std::make_shared<Currency>(kCoin);
  // Two coin entries with a null between them: loading has to pass over the null, and lookups by
  // type must settle on the last match.
  registry.currencies = {first, nullptr, last};
  registry.startingCurrencyMap[kCoin] = 10;
  registry.StartProcess(nullptr);
  EXPECT_EQ(first->p_CurrencyCount(), -583) << "only the matching (last) entry takes the starting amount";
  EXPECT_EQ(last->p_CurrencyCount(), 10);
  registry.GrantCoins(5);
  EXPECT_EQ(registry.GetCurrencyCount(kCoin), 15);
  EXPECT_EQ(first->p_CurrencyCount(), -583);
}

TEST_F(CurrencyManagerTest, UnlistedTypesAndMissingAmountsAreLoggedAndSkipped) {
  CurrencyManager& registry = AddRegistry({{{kCoin, 100, "coin"}}});
  registry.currencies.push_back(std::make_shared<Currency>(kDice));  // listed, but no starting amount
  kelvora_test::CurrencyUpdates updates;
  LogCapture log;
  registry.StartProcess(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CurrencyManager: no starting amount for CURRENCY_DICE"));
  EXPECT_EQ(registry.GetCurrencyCount(kDice), -583) << "left at the never-set mark";

  // Clears the messages from boot, so the count below covers only the three calls that follow.
  log.Clear();
  registry.UpdateCurrencyCount(kGems, 5);
  EXPECT_EQ(registry.GetCurrencyCount(kGems), 0);
  // An unlisted type is refused even at a price of 0, unlike a listed currency with an empty
  // balance.
  EXPECT_FALSE(registry.CheckHasCoinForSink(0, kGems));
  // One error each from UpdateCurrencyCount, GetCurrencyCount and CheckHasCoinForSink; the icon
  // lookup has a message of its own.
  EXPECT_EQ(log.Count(LogLevel::Error, "CurrencyManager: no currency of type CURRENCY_GEMS"), 3);
  EXPECT_EQ(registry.GetIconForCurrency(kGems), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CurrencyManager: no icon for CURRENCY_GEMS"));
  EXPECT_EQ(registry.GetIconForCurrency(kCoin), "coin");
  // Coins alone were announced: dice had no starting amount to take, and the gems change found no
  // currency.
  EXPECT_EQ(updates.list, (std::vector<CurrencyUpdateData>{{kCoin, 100, 683}}));
}

TEST_F(CurrencyManagerTest, ShortRecordReadsAsNeverSetAndGrowsWhenSaved) {
  // The record has a coin entry only. Dice and gems count as never set and take 3 and 7, and
  // saving writes all three entries back.
  CurrencyManager& registry = LoadedRegistry({9});
  EXPECT_EQ(registry.GetCurrencyCount(kCoin), 9);
  EXPECT_EQ(registry.GetCurrencyCount(kGems), 7);
  registry.SaveAllCurrencies();
  EXPECT_EQ(SavedRecord().Currencies, (std::vector<std::int64_t>{9, 3, 7}));
}

TEST_F(CurrencyManagerTest, OneRegistrySurvivesSceneLoadsAndASecondRemovesItself) {
  CurrencyManager& registry = AddRegistry(ThreeCurrencies());
  EXPECT_EQ(CurrencyManager::Instance(), &registry);
  EXPECT_EQ(&registry.gameObject().scene(), &test.world().scenes().persistentScene());
  // Counted with the first registry already subscribed, so this number less one is what must
  // remain once it is destroyed.
  const std::size_t listeners = EventController::ListenerCount(EventID::EVENT_LOAD_SCENE_REQUEST);

  // The Ref turns false once its object is gone, which is how the test sees the second registry
  // remove its whole object in the next step. The reference `other` must not be used after that
  // step.
  engine::Ref<engine::GameObject> second(test.CreateObject("second"));
  CurrencyManager& other = Kelvora::Content::AddCurrencyManager(*second, ThreeCurrencies());
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_LOAD_SCENE_REQUEST), listeners)
      << "the second registry never subscribes";
  EXPECT_NE(CurrencyManager::Instance(), &other);
  test.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(CurrencyManager::Instance(), &registry);

  for (EventID event : {EventID::EVENT_APPLICATION_QUIT, EventID::EVENT_LOAD_SCENE_REQUEST}) {
    EXPECT_GE(EventController::ListenerCount(event), 1u);
  }
  const std::size_t quit = EventController::ListenerCount(EventID::EVENT_APPLICATION_QUIT);
  // Destroying the surviving registry has to clear Instance and drop one listener from each event;
  // one left behind would be called on a dead object.
  engine::Destroy(registry.gameObject());
  test.Step();
  EXPECT_EQ(CurrencyManager::Instance(), nullptr);
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_LOAD_SCENE_REQUEST), listeners - 1);
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_APPLICATION_QUIT), quit - 1);
}

// Runs the shipped currency file through a fresh record. Since a type has a single balance and
// icon, listing it twice with different values would fail here as well.
TEST_F(CurrencyManagerTest, ShippedCurrenciesGiveANewPlayerTheirStartingAmounts) {
  Kelvora::Content::ContentReferences references;
  const auto content =
      Kelvora::Content::LoadCurrencyContent(engine::ContentRoot() / "currencies.json", references);
  CurrencyManager& registry = AddRegistry(content);
  registry.StartProcess(nullptr);
  for (const auto& entry : content.Currencies) {
    EXPECT_EQ(registry.GetCurrencyCount(entry.Type), entry.StartingAmount);
    EXPECT_EQ(registry.GetIconForCurrency(entry.Type), entry.Icon);
  }
}

}  // namespace
