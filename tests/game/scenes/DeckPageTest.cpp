/*
 * Boots the game to its main menu and drives the deck page by taps, checking the deck slots, the
 * collection cards, the information panel and the upgrades. A test can first write a player record
 * to user-data.json; BootWith then boots, opens the page and closes its tutorial. After a tap,
 * frames are stepped so the page can react, and the outcome is read from the objects on screen,
 * from the record in memory or from the file on disk. Objects are found by name, so the names in
 * the menu scene and in these tests must agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventController.h"
#include "game/core/EventSubscription.h"
#include "game/match/AnnouncementView.h"
#include "game/meta/ModuleUpgradeData.h"
#include "game/meta/screens/StatLabelPair.h"
#include "game/save/BlobJson.h"
#include "game/save/GameDataManager.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/Files.h"

namespace {

using Kelvora::ESceneIndex;
using Kelvora::Drovane::StatLabelPair;
using Kelvora::Drovane::Gameplay::ModuleUpgradeData;
using Kelvora::SaveSystem::UserDataBlob;
using kelvora_test::BootWorld;
using Ids = std::vector<std::int32_t>;
using Rows = std::vector<std::pair<std::string, std::string>>;

// The shipped catalogue's order: ids 1, 20, 2, 3, 4, 5, 6 are a new player's unlocks (the first
// six its deck), 23 the barrage launcher, 24 the laser.
const Ids kEveryId{1, 20, 2, 3, 4, 5, 6, 7, 8, 21, 22, 9, 10, 11, 12, 13, 14, 23, 24};

// A missing object counts as not shown, so a false result does not tell a hidden object from one
// that does not exist.
bool Shown(BootWorld& boot, const std::string& name) {
  const engine::GameObject* object = boot.Find(ESceneIndex::EMainMenu, name);
  return object != nullptr && object->activeInHierarchy();
}

// Takes the first text under the card whose own object is named `part`. The bracketed results tell
// a missing card from a missing part when a comparison fails.
std::string Text(BootWorld& boot, const std::string& card, const std::string& part) {
  engine::GameObject* object = boot.Find(ESceneIndex::EMainMenu, card);
  if (object == nullptr) return "<no card>";
  for (engine::ui::Text* text : object->GetComponentsInChildren<engine::ui::Text>(true)) {
    if (text->gameObject().name() == part) return text->text;
  }
  return "<none>";
}

// Whether the part called `part` of a card is on screen.
bool PartShown(BootWorld& boot, const std::string& card, const std::string& part) {
  engine::GameObject* object = boot.Find(ESceneIndex::EMainMenu, card);
  for (engine::ui::RectTransform* element :
       object->GetComponentsInChildren<engine::ui::RectTransform>(true)) {
    if (element->gameObject().name() == part) return element->gameObject().activeInHierarchy();
  }
  // A card with no part of that name reads as not shown.
  return false;
}

// Keeps the order in which the search returns the pairs and leaves out inactive ones, so one
// comparison checks the number of rows, their order and that no old row is still visible.
Rows ShownRows(BootWorld& boot) {
  Rows rows;
  for (StatLabelPair* pair :
       boot.Find(ESceneIndex::EMainMenu, "Stats")->GetComponentsInChildren<StatLabelPair>()) {
    if (pair->gameObject().activeInHierarchy())
      rows.emplace_back(pair->txt_label->text, pair->txt_Value->text);
  }
  return rows;
}

// The three frames let the page handle the tap before the caller reads anything.
void Tap(BootWorld& boot, const std::string& name) {
  boot.Tap(ESceneIndex::EMainMenu, name);
  boot.test.Step(3);
}

// The record has to be on disk before Boot, since the boot loads it; writing it later would test a
// new player instead.
void BootWith(BootWorld& boot, const UserDataBlob& record) {
  kelvora_test::WriteBytes(boot.data.path() / "user-data.json", Kelvora::SaveSystem::ToJson(record));
  boot.Boot();
  Tap(boot, "Deck Tab");
  // The page's first showing brings up its tutorial screen; read, it goes.
  boot.CloseTutorial();
}

// Parses the file again on each call, so it shows what was really written, where Live shows only
// the record in memory.
UserDataBlob Saved(BootWorld& boot) {
  return Kelvora::SaveSystem::UserDataFromJson(kelvora_test::ReadBytes(boot.data.path() / "user-data.json"));
}

const UserDataBlob& Live() {
  return Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
}

// Searches under every root of the menu scene, so it does not matter which object the banners hang
// from.
int BannersSaying(BootWorld& boot, const std::string& message) {
  int count = 0;
  for (std::size_t i = 0; i < boot.Loaded(ESceneIndex::EMainMenu).rootCount(); ++i) {
    for (AnnouncementView* view :
         boot.Loaded(ESceneIndex::EMainMenu).GetRoot(i).GetComponentsInChildren<AnnouncementView>()) {
      if (view->text_message && view->text_message->text == message) ++count;
    }
  }
  return count;
}

struct Heard {
  std::vector<ModuleUpgradeData> upgrades;
  void On(const std::any& arg) {
    // The pointer form of any_cast gives null for another type, so an event with the wrong payload
    // is not recorded and the comparison of upgrades fails.
    if (const auto* data = std::any_cast<ModuleUpgradeData>(&arg)) upgrades.push_back(*data);
  }
};

TEST(DeckPage, ANewPlayerSeesTheSeededDeckAndTheCollectionWithItsLockedCards) {
  BootWorld boot;
  boot.Boot();
  // Seeded and saved at boot, before the page is ever opened.
  const UserDataBlob saved = Saved(boot);
  EXPECT_EQ(saved.PlayerDeck, (Ids{1, 20, 2, 3, 4, 5}));
  EXPECT_EQ(saved.UnlockedModules, (Ids{1, 20, 2, 3, 4, 5, 6}));
  // Both tables hold an entry for each of the 19 catalogue modules, locked ones included.
  EXPECT_EQ(saved.ModuleMetaLevel.size(), kEveryId.size());
  EXPECT_EQ(saved.ModuleUpgradeCards.size(), kEveryId.size());

  Tap(boot, "Deck Tab");
  ASSERT_TRUE(Shown(boot, "Deck Page"));
  EXPECT_EQ(Text(boot, "Deck Slot 0", "Name"), "Patch Kit");
  EXPECT_EQ(Text(boot, "Deck Slot 1", "Level"), "Level-1");
  EXPECT_EQ(Text(boot, "Deck Slot 5", "Progress Text"), "0/2");
  int locked = 0;
  for (const std::int32_t id : kEveryId) {
    const std::string card = "Collection Card " + std::to_string(id);
    ASSERT_TRUE(Shown(boot, card)) << card;
    const engine::CanvasRect rect =
        boot.Find(ESceneIndex::EMainMenu, card)->GetComponent<engine::ui::RectTransform>()->canvasRect();
    // Each card is at least 150 units on its shorter side, and its far edge stays within 1920 -
    // 200 = 1720.
    EXPECT_GE(std::min(rect.width, rect.height), 150.0f) << card;
    EXPECT_LE(rect.y + rect.height, 1920.0f - 200.0f) << card;
    locked += PartShown(boot, card, "Locked") ? 1 : 0;
  }
  // 19 modules less the 7 unlocked ones leave 12.
  EXPECT_EQ(locked, 12);
  // The unit bays are the attack group.
  EXPECT_EQ(boot.Find(ESceneIndex::EMainMenu, "Collection Card 20")->parent()->name(), "Attack Cards");
  EXPECT_FALSE(Shown(boot, "Deck Upgrade Marker"));
}

TEST(DeckPage, APickedCardGoesIntoTheTappedSlotEvenWhenItsModuleIsInTheDeckTwice) {
  BootWorld boot;
  UserDataBlob record;
  // Module 1 sits at positions 0 and 3. A swap that looked for the module instead of the tapped
  // position would change slot 0.
  record.PlayerDeck = {1, 20, 2, 1, 4, 5};
  BootWith(boot, record);

  // A locked card is not picked, and a slot tapped with nothing picked keeps its module.
  Tap(boot, "Collection Card 7");
  EXPECT_FALSE(Shown(boot, "Info Panel"));
  Tap(boot, "Deck Slot 3");
  EXPECT_EQ(Live().PlayerDeck, (Ids{1, 20, 2, 1, 4, 5}));

  Tap(boot, "Collection Card 6");
  EXPECT_TRUE(Shown(boot, "Info Panel"));
  EXPECT_EQ(Text(boot, "Info Box", "Module Name"), "Thruster Vane");
  Tap(boot, "Deck Slot 3");
  EXPECT_FALSE(Shown(boot, "Info Panel"));
  // Read from the file, so the swap must have been saved without any further step by the player.
  EXPECT_EQ(Saved(boot).PlayerDeck, (Ids{1, 20, 2, 6, 4, 5}));
  EXPECT_EQ(Text(boot, "Deck Slot 0", "Name"), "Patch Kit");
  EXPECT_EQ(Text(boot, "Deck Slot 3", "Name"), "Thruster Vane");

  // A tap on the dimmed background under the panel, or CLOSE, drops the pick.
  for (const bool onMask : {true, false}) {
    SCOPED_TRACE(onMask);
    Tap(boot, "Collection Card 2");
    ASSERT_TRUE(Shown(boot, "Info Panel"));
    if (onMask) {
      // The background is tapped by canvas position, not by name, so the frames that Tap would
      // step are stepped here.
      boot.input.Tap(0, {540.0f, 1650.0f}, engine::TouchSpace::Canvas);
      boot.test.Step(3);
    } else {
      Tap(boot, "Info Close");
    }
    EXPECT_FALSE(Shown(boot, "Info Panel"));
    // Proves that the pick is gone: were module 2 still picked, this tap would turn the first
    // entry from 1 into 2.
    Tap(boot, "Deck Slot 0");
    EXPECT_EQ(Live().PlayerDeck, (Ids{1, 20, 2, 6, 4, 5}));
  }
}

TEST(DeckPage, AShortDeckShowsItsSlotsAndSkipsAnUnknownModule) {
  BootWorld boot;
  UserDataBlob record;
  // No module has id 99, so slot 0 stands for position 0 and slot 1 for position 2. A swap into
  // slot 1 must therefore replace the 2 and leave the 99 alone.
  record.PlayerDeck = {3, 99, 2};
  BootWith(boot, record);
  EXPECT_TRUE(Shown(boot, "Deck Slot 0"));
  EXPECT_TRUE(Shown(boot, "Deck Slot 1"));
  EXPECT_FALSE(Shown(boot, "Deck Slot 2"));
  EXPECT_EQ(Text(boot, "Deck Slot 1", "Name"), "Deflector Plate");
  // The record is not repaired, and a swap into the shown slot writes the position it stands for.
  Tap(boot, "Collection Card 1");
  Tap(boot, "Deck Slot 1");
  EXPECT_EQ(Live().PlayerDeck, (Ids{3, 99, 1}));
}

TEST(DeckPage, TheUpgradeButtonPaysWithCardsAndAnnouncesTooFewOncePerSecond) {
  BootWorld boot;
  Heard heard;
  // Declared after `heard`, so it is destroyed first and never refers to a listener that is
  // already gone.
  const EventSubscription subscription(EventID::EVENT_MODULE_UPGRADED, Callback::Bind(&heard, &Heard::On));
  UserDataBlob record;
  // Stored levels count from 0 and the page shows one more: module 2 reads Level-2, and module 3,
  // stored as 4, reads Level-5, the top.
  record.ModuleMetaLevel = {{2, 1}, {3, 4}};
  record.ModuleUpgradeCards = {{2, 6}, {3, 99}};
  BootWith(boot, record);
  EXPECT_TRUE(Shown(boot, "Deck Upgrade Marker"));
  EXPECT_TRUE(PartShown(boot, "Collection Card 2", "Upgrade Arrow"));
  EXPECT_FALSE(PartShown(boot, "Collection Card 3", "Upgrade Arrow"));
  // At the top of the table: no marker, a full bar reading MAX, and the button does nothing.
  EXPECT_EQ(Text(boot, "Collection Card 3", "Level"), "Level-5");
  EXPECT_EQ(Text(boot, "Collection Card 3", "Progress Text"), "MAX");

  Tap(boot, "Collection Card 2");
  EXPECT_EQ(ShownRows(boot), (Rows{{"Type", "Support"}, {"Shield restored", "50"}}));
  Tap(boot, "Upgrade Button");
  EXPECT_EQ(heard.upgrades, (std::vector<ModuleUpgradeData>{{"Deflector Plate", 2}}));
  EXPECT_EQ(Saved(boot).ModuleMetaLevel.at(2), 2);
  // The upgrade costs 5 of the 6 cards and leaves 1, which then counts towards the next price of
  // 10 and gives the text 1/10.
  EXPECT_EQ(Saved(boot).ModuleUpgradeCards.at(2), 1);
  EXPECT_EQ(Text(boot, "Collection Card 2", "Level"), "Level-3");
  EXPECT_EQ(Text(boot, "Deck Slot 2", "Level"), "Level-3");
  EXPECT_EQ(Text(boot, "Collection Card 2", "Progress Text"), "1/10");
  // The panel stayed open through the upgrade, so its value has to be refreshed in place, from 50
  // to 60.
  EXPECT_EQ(ShownRows(boot), (Rows{{"Type", "Support"}, {"Shield restored", "60"}}));
  // One card of ten is too few for module 2, and the 99 cards of module 3 count for nothing at the
  // top level, so the marker goes out.
  EXPECT_FALSE(Shown(boot, "Deck Upgrade Marker"));

  Tap(boot, "Upgrade Button");
  // Comes only a few frames after the press before it, so it must not add a second banner.
  Tap(boot, "Upgrade Button");
  EXPECT_EQ(BannersSaying(boot, "Not enough cards"), 1);
  // At 60 frames a second, 70 frames are just over one second, enough for the message to be
  // allowed again. The count of 2 includes the first banner.
  boot.test.Step(70);
  Tap(boot, "Upgrade Button");
  EXPECT_EQ(BannersSaying(boot, "Not enough cards"), 2);
  EXPECT_EQ(heard.upgrades.size(), 1u);

  Tap(boot, "Info Close");
  Tap(boot, "Collection Card 3");
  Tap(boot, "Upgrade Button");
  // Module 3 has plenty of cards, so only its top level can stop this upgrade. The level stays 4
  // and no event follows.
  EXPECT_EQ(Live().ModuleMetaLevel.at(3), 4);
  EXPECT_EQ(heard.upgrades.size(), 1u);
}

TEST(DeckPage, TheInformationPanelShowsTheStatsOfEveryKindAndHidesRowsLeftOver) {
  BootWorld boot;
  UserDataBlob record;
  // Everything is unlocked because a locked card cannot be picked and would never open the panel.
  record.UnlockedModules = kEveryId;
  record.ModuleMetaLevel = {{3, 2}};
  BootWith(boot, record);
  struct Case {
    int id;
    Rows rows;
  };
  const Case cases[] = {
      {20,
       {{"Type", "Unit"}, {"Health", "40"}, {"Damage", "4"}, {"FireRate", "1/s"}, {"Prod. Time", "4 sec"}}},
      {2, {{"Type", "Support"}, {"Shield restored", "40"}}},
      {1, {{"Type", "Support"}, {"HP restored", "20"}, {"Cooldown", "6"}}},
      {3, {{"Type", "Support"}, {"Damage Boost", "7%"}}},
      {5, {{"Type", "Support"}, {"Prod. Boost", "1.05"}}},
      {23, {{"Type", "Support"}, {"Damage", "14"}, {"Cooldown", "5sec"}}},
      {24, {{"Type", "Support"}, {"Damage", "0.5"}, {"Active Time", "2sec"}, {"Cooldown", "6sec"}}},
  };
  // In this order each display follows a longer or a shorter one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Tap(boot, "Collection Card " + std::to_string(c.id));
    // After the five rows of module 20, module 2 fills only two. Three rows left active would
    // appear here as extra entries and fail the comparison.
    EXPECT_EQ(ShownRows(boot), c.rows);
    Tap(boot, "Info Close");
  }
}

}  // namespace
