#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventSubscription.h"
#include "game/core/SharedTypes.h"
#include "game/match/AnnouncementView.h"
#include "game/meta/TalentUpgradeData.h"
#include "game/save/BlobJson.h"
#include "game/scenes/TalentsLayout.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/Files.h"

namespace {

using Kelvora::ESceneIndex;
using kelvora_test::BootWorld;

constexpr auto kGems = static_cast<std::size_t>(Kelvora::CurrencyType::CURRENCY_GEMS);

// Boots the real game on a record with `gems` and the talent levels `levels`, and opens the talent
// page through its tab.
void BootOnTalents(BootWorld& boot, std::int64_t gems, std::vector<std::int32_t> levels = {}) {
  Kelvora::SaveSystem::UserDataBlob record;
  record.Currencies[kGems] = gems;
  record.TalentLevels = std::move(levels);
  kelvora_test::WriteBytes(boot.data.path() / "user-data.json", Kelvora::SaveSystem::ToJson(record));
  boot.Boot();
  boot.Tap(ESceneIndex::EMainMenu, "Talents Tab");
  boot.test.Step(3);
  // The page's first showing brings up its tutorial screen; read, it goes.
  boot.CloseTutorial();
}

std::string Text(BootWorld& boot, int card, const std::string& part) {
  engine::GameObject* object = boot.Find(ESceneIndex::EMainMenu, "Talent Card " + std::to_string(card));
  if (object == nullptr) return "<no card>";
  for (const auto* text : object->GetComponentsInChildren<engine::ui::Text>(true)) {
    if (text->gameObject().name() == part) return text->text;
  }
  return "<no " + part + ">";
}

bool MarkerShown(BootWorld& boot) {
  const engine::GameObject* marker = boot.Find(ESceneIndex::EMainMenu, "Upgrade Marker");
  return marker != nullptr && marker->activeInHierarchy();
}

// The banners up now that carry `message`.
int Banners(BootWorld& boot, const std::string& message) {
  int count = 0;
  for (const AnnouncementView* view :
       boot.Find(ESceneIndex::EMainMenu, "Banners")->GetComponentsInChildren<AnnouncementView>()) {
    count +=
        view->gameObject().activeInHierarchy() && view->text_message && view->text_message->text == message;
  }
  return count;
}

struct UpgradeLog {
  UpgradeLog() : subscription(EventID::EVENT_TALENT_UPGRADED, Callback::Bind(this, &UpgradeLog::On)) {}
  void On(const std::any& arg) {
    const auto* data = std::any_cast<Kelvora::Drovane::TalentUpgradeData>(&arg);
    entries.push_back(data != nullptr ? data->TalentType + " " + std::to_string(data->MetaLevel) : "?");
  }
  std::vector<std::string> entries;
  EventSubscription subscription;
};

TEST(TalentsPage, CardsShowLevelBonusAndPriceAsTheirTalentStands) {
  struct Case {
    int card;
    const char* level;
    const char* increment;
    const char* cost;
  };
  // A +5% a level talent reads its bonus over the base: 0 at level 1, 10 at level 3, while the
  // next level always adds 5, rather than jumping from 0 to 105.
  const Case cases[] = {{0, "Level 1", "+0%  next +5%", "10"},
                        {1, "Level 3", "+10%  next +5%", "24"},
                        {2, "Level 2", "+5%  next +5%", "15"}};
  BootWorld boot;
  BootOnTalents(boot, 14, {1, 3, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(Text(boot, c.card, "Level"), c.level);
    EXPECT_EQ(Text(boot, c.card, "Increment"), c.increment);
    EXPECT_EQ(Text(boot, c.card, "Amount"), c.cost);
    const engine::CanvasRect rect = boot.Find(ESceneIndex::EMainMenu, "Talent Card " + std::to_string(c.card))
                                        ->GetComponent<engine::ui::RectTransform>()
                                        ->canvasRect();
    EXPECT_GE(std::min(rect.width, rect.height), 150.0f);
  }
  // 14 gems pay the first card's 10 but not the 24 or the 15: the chips say which.
  constexpr Kelvora::TalentsLayout layout{};
  const auto chipColor = [&](int card) {
    engine::GameObject* object = boot.Find(ESceneIndex::EMainMenu, "Talent Card " + std::to_string(card));
    for (const auto* image : object->GetComponentsInChildren<engine::ui::Image>(true))
      if (image->gameObject().name() == "Cost") return image->color();
    return engine::Color{};
  };
  EXPECT_EQ(chipColor(0), layout.validBG);
  EXPECT_EQ(chipColor(1), layout.invalidBG);
  EXPECT_EQ(chipColor(2), layout.invalidBG);
  EXPECT_TRUE(MarkerShown(boot));
}

TEST(TalentsPage, ATapBuysTheNextLevelWithGemsAndARefusalIsAnnouncedAtMostOnceASecond) {
  BootWorld boot;
  UpgradeLog upgrades;
  BootOnTalents(boot, 10);
  ASSERT_TRUE(MarkerShown(boot));

  // Exactly the price: bought, saved with the balance, and announced on the bus, not as a banner.
  boot.Tap(ESceneIndex::EMainMenu, "Talent Card 2");
  boot.test.Step(3);
  EXPECT_EQ(upgrades.entries, std::vector<std::string>{"DRONE_HP 2"});
  EXPECT_EQ(Text(boot, 2, "Level"), "Level 2");
  EXPECT_EQ(Text(boot, 2, "Amount"), "15");
  EXPECT_FALSE(MarkerShown(boot)) << "0 gems pay for nothing";
  EXPECT_EQ(Banners(boot, "Talent Successfully upgraded"), 0);
  const nlohmann::json saved =
      nlohmann::json::parse(kelvora_test::ReadBytes(boot.data.path() / "user-data.json"));
  EXPECT_EQ(saved.at("Currencies").at(kGems), 0);
  EXPECT_EQ(saved.at("TalentLevels"), nlohmann::json::parse("[1, 1, 2]"));

  // No gems left: refused, with one banner however fast the taps come within the second.
  const char* refusal = "Not enough currency !";
  boot.Tap(ESceneIndex::EMainMenu, "Talent Card 0");
  boot.test.Step(3);
  EXPECT_EQ(Banners(boot, refusal), 1);
  boot.Tap(ESceneIndex::EMainMenu, "Talent Card 1");
  boot.test.Step(3);
  EXPECT_EQ(Banners(boot, refusal), 1) << "a second refusal within the second is not announced";
  boot.test.StepSeconds(1.1f);
  boot.Tap(ESceneIndex::EMainMenu, "Talent Card 1");
  boot.test.Step(3);
  EXPECT_EQ(Banners(boot, refusal), 2) << "after the delay the next refusal is announced again";
  EXPECT_EQ(upgrades.entries.size(), 1u);
  EXPECT_EQ(Text(boot, 0, "Level"), "Level 1");
}

}  // namespace
