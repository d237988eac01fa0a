/*
 * Boots the whole shell once or more per test through BootWorld, taps menu objects found by name,
 * and checks what the labels, colours and save record show after some frames. The small helpers
 * turn an object's name into its visibility, its text or the tab colours. The PLAY test also
 * listens on the event bus and captures the log, so that it can time and count what one tap sets
 * off. Whatever the boot is to read, such as a save file, changed content or a recording, has to
 * be in place before Boot() is called.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventSubscription.h"
#include "game/core/OpponentChoice.h"
#include "game/match/AnnouncementManager.h"
#include "game/match/AnnouncementView.h"
#include "game/match/GameplayManager.h"
#include "game/match/ProgressionDBSO.h"
#include "game/save/BlobJson.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/shell/MenuPanel_Battle.h"
#include "game/ui/UiKit.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/ContentCopy.h"
#include "tests/support/Files.h"

namespace {

using Kelvora::ESceneIndex;
using kelvora_test::BootWorld;

// Slack above the expected two seconds: a wait checked once a frame can end up to a frame late.
constexpr float kFrame = 1.0f / 60.0f;

// A missing object counts as not shown, so a false result does not tell a hidden object from one
// that does not exist.
bool Shown(BootWorld& boot, const std::string& name) {
  const engine::GameObject* object = boot.Find(ESceneIndex::EMainMenu, name);
  return object != nullptr && object->activeInHierarchy();
}

std::string Label(BootWorld& boot, const std::string& name) {
  const engine::GameObject* object = boot.Find(ESceneIndex::EMainMenu, name);
  const auto* text = object != nullptr ? object->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
  return text != nullptr ? text->text : "<none>";
}

// Which tabs of the bottom bar wear the active colour, Deck | Battle | Talents.
std::vector<bool> ActiveTabs(BootWorld& boot) {
  // The results follow the order of this list, and the expected vectors in the page test rely on
  // it. A missing tab counts as inactive.
  std::vector<bool> active;
  for (const char* tab : {"Deck Tab", "Battle Tab", "Talents Tab"}) {
    const engine::GameObject* object = boot.Find(ESceneIndex::EMainMenu, tab);
    active.push_back(object != nullptr &&
                     object->GetComponent<engine::ui::Image>()->color() == Kelvora::Ui::kTeal);
  }
  return active;
}

TEST(MainMenu, TheBattlePageComesFirstAndTheBottomBarSwitchesPages) {
  BootWorld boot;
  boot.Boot();
  EXPECT_NE(boot.Find(ESceneIndex::EMainMenu, Kelvora::kCurrencyBarName), nullptr);
  EXPECT_EQ(Label(boot, "Deck Name"), "COMMAND DECK");
  for (const char* target : {"Deck Tab", "Battle Tab", "Talents Tab", "Play Button"}) {
    const engine::CanvasRect rect =
        boot.Find(ESceneIndex::EMainMenu, target)->GetComponent<engine::ui::RectTransform>()->canvasRect();
    // The smaller side decides: 400 by 150 passes, 400 by 149 fails.
    EXPECT_GE(std::min(rect.width, rect.height), 150.0f) << target;
  }

  // One tap and the state it must lead to. A null tab taps nothing and checks the page the boot
  // left open.
  struct Step {
    const char* tab;
    const char* page;
    std::vector<bool> tabs;
  };
  // The Deck tab is tapped twice in a row to show that tapping the open page's own tab keeps it
  // open instead of toggling it.
  const Step steps[] = {
      {nullptr, "Battle Page", {false, true, false}},
      {"Deck Tab", "Deck Page", {true, false, false}},
      {"Deck Tab", "Deck Page", {true, false, false}},
      {"Talents Tab", "Talents Page", {false, false, true}},
      {"Battle Tab", "Battle Page", {false, true, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tab != nullptr ? step.tab : "after the boot");
    if (step.tab != nullptr) boot.Tap(ESceneIndex::EMainMenu, step.tab);
    boot.test.Step(3);
    // The deck and talent pages bring up their tutorial screens when first shown.
    boot.CloseTutorial();
    // All three pages are compared, not only the expected one, so a page left up beneath the new
    // one fails as well.
    for (const char* page : {"Deck Page", "Talents Page", "Battle Page"})
      EXPECT_EQ(Shown(boot, page), std::string(page) == step.page) << page;
    EXPECT_EQ(ActiveTabs(boot), step.tabs);
  }
  // The last step went back to the Battle page, so both titles are read from pages that are hidden
  // by now.
  EXPECT_EQ(Label(boot, "Deck Page"), "DECK");
  EXPECT_EQ(Label(boot, "Talents Page"), "TALENTS");
}

TEST(MainMenu, TheBattlePageShowsTheLevelFromOneAndTheShareOfExperience) {
  // A save record and what the page must show for it. The stored level counts from zero, so 4
  // reads "5", and 30 of 120 fills 0.25 of the bar. A plain quotient of 50 and -5 would be -10,
  // yet the bar must stay at 0.
  struct Case {
    std::int32_t level, xp, target;
    const char* label;
    float fill;
  };
  // A target below 1 (a broken save; the boot fills in only a missing 0) shows no progress
  // rather than a full or negative bar.
  const Case cases[] = {{4, 30, 120, "5", 0.25f}, {0, 0, 100, "1", 0.0f}, {2, 50, -5, "3", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case needs its own world, because the record is picked up during the boot.
    BootWorld boot;
    Kelvora::SaveSystem::UserDataBlob record;
    record.XPLevel = c.level;
    record.CurrentXP = c.xp;
    record.TargetXP = c.target;
    kelvora_test::WriteBytes(boot.data.path() / "user-data.json", Kelvora::SaveSystem::ToJson(record));
    boot.Boot();
    EXPECT_EQ(Label(boot, "Level Badge"), c.label);
    EXPECT_FLOAT_EQ(boot.Find(ESceneIndex::EMainMenu, "XP Bar")->GetComponent<engine::ui::FillBar>()->fill(),
                    c.fill);
  }
}

// Notes when the battle start's events are raised, in game time.
struct MatchStartLog {
  // The callbacks hold this object's address, so it must not be copied or moved while subscribed.
  // It also keeps a reference to the world and has to be declared after it.
  explicit MatchStartLog(BootWorld& world) : boot(world) {
    subscriptions.emplace_back(EventID::EVENT_GAME_STARTED, Callback::Bind(this, &MatchStartLog::OnStarted));
    subscriptions.emplace_back(EventID::EVENT_LOAD_SCENE_REQUEST,
                               Callback::Bind(this, &MatchStartLog::OnRequest));
  }
  void OnStarted(const std::any& arg) {
    // An argument changes the entry's text, so the test's exact comparison also proves that the
    // event is raised without one.
    entries.push_back(arg.has_value() ? "game started (with an argument)" : "game started");
  }
  void OnRequest(const std::any& arg) {
    // The pointer form of any_cast gives null for an empty or differently typed argument instead
    // of throwing, so such a request is logged as "other scene".
    const auto* scene = std::any_cast<ESceneIndex>(&arg);
    entries.push_back(scene != nullptr && *scene == ESceneIndex::EGameScene ? "game scene" : "other scene");
    requestedAt = boot.test.time().timePrecise();
  }

  BootWorld& boot;
  std::vector<std::string> entries;
  // Negative until a request arrives. It is read from the same clock as the tap time, so the two
  // can be subtracted.
  double requestedAt = -1.0;
  // Declared last and therefore destroyed first, while the entries the callbacks write to still
  // exist.
  std::vector<EventSubscription> subscriptions;
};

// Matches on the prefix alone, so a second opponent is counted even if its name or tier differs
// from the one in the record.
int EnemyLines(const engine::LogCapture& log) {
  int lines = 0;
  for (const engine::LogEntry& entry : log.Entries()) lines += entry.text.starts_with("Enemy ") ? 1 : 0;
  return lines;
}

// PLAY with a matching wait of exactly 2 seconds, tapped twice: one opponent, one game start,
// one scene request 2 seconds of game time after the first tap; the record the game scene
// loads with counts one battle.
TEST(MainMenu, PlayMatchesOneOpponentAndRequestsTheGameAfterTheMatchingWait) {
  // Seeded before the boot so that what is drawn from engine::Random repeats from run to run.
  engine::Random::Seed(3);
  kelvora_test::ContentCopy copy;
  copy.Set("menu.json", "/BotMatchingTime", nlohmann::json::array({2.0, 2.0}));
  BootWorld boot;
  boot.env.Set("KELVORA_CONTENT_DIR", copy.path().c_str());
  boot.Boot();
  auto* play = boot.Find(ESceneIndex::EMainMenu, "Play Button")->GetComponent<engine::ui::Button>();
  double tappedAt = -1.0;
  int taps = 0;
  // Counts the clicks the button accepted, not the taps sent, which is how the ignored second tap
  // is told from the first. It also stamps the moment from which the wait is measured.
  const engine::Connection tapped = play->onClick().Connect([&] {
    ++taps;
    tappedAt = boot.test.time().timePrecise();
  });
  // Subscribed after the boot, so only events raised from here on are logged; the exact comparison
  // of entries below depends on that.
  MatchStartLog starts(boot);
  engine::LogCapture log;

  boot.Tap(ESceneIndex::EMainMenu, "Play Button");
  ASSERT_GT(boot.test.StepUntil([&] { return taps == 1; }, 30), 0);
  boot.test.Step(10);
  EXPECT_FALSE(Shown(boot, "Hint"));
  EXPECT_EQ(Label(boot, "Matching Line"), Kelvora::Mirrowen::MenuPanel_Battle::kSearchingText);
  // This comes some ten frames after the accepted tap, well inside the two-second wait.
  boot.Tap(ESceneIndex::EMainMenu, "Play Button");

  // The opponent shows before the game is requested.
  ASSERT_GT(boot.test.StepUntil([&] { return Label(boot, "Opponent Name") != ""; }, 200), 0);
  // Still empty at this point, which proves the order: the opponent's name is on screen before the
  // game start is announced.
  EXPECT_TRUE(starts.entries.empty());
  const Kelvora::SaveSystem::UserDataBlob& record =
      Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
  EXPECT_EQ(Label(boot, "Opponent Name"), record.CurrentBotName);
  EXPECT_FALSE(record.CurrentBotName.empty());
  // A new record's first battle is the first of the pattern.
  EXPECT_EQ(record.CurrentBotTier, Kelvora::ProgressionTier::EASY);
  // The format prints the sign every time, so a modifier of 2 reads "+2" and 0 reads "+0". The
  // same level is expected again on the match screen.
  const int level = Kelvora::Drovane::ShownOpponentLevel(record.XPLevel, record.CurrentBotLevelMod);
  EXPECT_EQ(Label(boot, "Matching Line"),
            fmt::format("EASY {:+d} - LEVEL {}", record.CurrentBotLevelMod, level));

  ASSERT_GT(boot.test.StepUntil([&] { return !starts.entries.empty(); }, 200), 0);
  // The lower bound gives way by a millionth of a second for rounding in the summed frame times.
  // The upper one allows less than a frame: 2.01 s passes, 2.02 s fails.
  EXPECT_GE(starts.requestedAt - tappedAt, 2.0 - 1e-6);
  EXPECT_LT(starts.requestedAt - tappedAt, 2.0 + kFrame);
  boot.StepUntilFadedOut();
  ASSERT_TRUE(boot.IsLoaded(ESceneIndex::EGameScene));
  EXPECT_EQ(taps, 1) << "the button takes no finger while an opponent is sought";
  EXPECT_EQ(starts.entries, (std::vector<std::string>{"game started", "game scene"}));
  // One line for any opponent together with one line for the recorded opponent means that no other
  // was drawn.
  EXPECT_EQ(EnemyLines(log), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, fmt::format("Enemy {} : Tier EASY : Meta Level Modifier {}",
                                                          record.CurrentBotName, record.CurrentBotLevelMod)),
            1);
  // Parsed from the file again, so this checks what was written to disk and not just what the
  // running game holds.
  const Kelvora::SaveSystem::UserDataBlob saved =
      Kelvora::SaveSystem::UserDataFromJson(kelvora_test::ReadBytes(boot.data.path() / "user-data.json"));
  EXPECT_EQ(saved.BattleCount, 1);
  EXPECT_EQ(saved.CurrentBotName, record.CurrentBotName);

  // The match screen names the same opponent with its level and tier.
  const GameplayManager* match = GameplayManager::Instance();
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->txt_name_opp->text, record.CurrentBotName);
  EXPECT_EQ(match->txt_lvl_opp->text, fmt::format("level {} - EASY {:+d}", level, record.CurrentBotLevelMod));
}

TEST(MainMenu, MessagesRaisedInTheMenuShowAsBanners) {
  BootWorld boot;
  boot.Boot();
  for (const char* message : {"Not enough cards", "Not enough currency !"}) {
    SCOPED_TRACE(message);
    AnnouncementManager* banners = AnnouncementManager::Instance();
    ASSERT_NE(banners, nullptr);
    banners->ShowAnnouncement(message);
    boot.test.Step(2);
    bool shown = false;
    // One banner with the text is enough, since the first message's banner may still be up when
    // the second is looked for.
    for (const AnnouncementView* view :
         boot.Find(ESceneIndex::EMainMenu, "Banners")->GetComponentsInChildren<AnnouncementView>()) {
      shown = shown || (view->text_message && view->text_message->text == message);
    }
    EXPECT_TRUE(shown);
  }
}

}  // namespace

// The opponent switch is there only once the player has a recorded game of their own, and it
// flips which games the next matches replay.
TEST(MainMenu, TheOpponentSwitchAppearsWithTheFirstOwnRecordingAndFlipsTheChoice) {
  // The choice is reached by reference and outlasts both worlds, so it is reset here and at the
  // end to keep one test from affecting another.
  Kelvora::OpponentChoice& choice = Kelvora::OpponentChoice::Current();
  choice = {};
  {
    // The inner scope ends this world before the second one is made.
    BootWorld boot;
    boot.Boot();
    EXPECT_FALSE(Shown(boot, "Challenge Button"));
  }
  BootWorld boot;
  // The folder and file must exist before the boot. An empty JSON object is enough for the switch
  // to appear, and no match is played here that would replay it.
  std::filesystem::create_directories(boot.data.path() / "records");
  kelvora_test::WriteBytes(boot.data.path() / "records" / "Record_20261224T193300Z.json", "{}");
  boot.Boot();
  ASSERT_TRUE(Shown(boot, "Challenge Button"));
  EXPECT_EQ(Label(boot, "Challenge Button"), Kelvora::Mirrowen::MenuPanel_Battle::kChallengeOffText);
  boot.Tap(ESceneIndex::EMainMenu, "Challenge Button");
  boot.test.Step(10);
  EXPECT_TRUE(choice.OwnRecords);
  EXPECT_EQ(Label(boot, "Challenge Button"), Kelvora::Mirrowen::MenuPanel_Battle::kChallengeOnText);
  // The second tap must undo the first, which shows a toggle and not a one-way switch.
  boot.Tap(ESceneIndex::EMainMenu, "Challenge Button");
  boot.test.Step(10);
  EXPECT_FALSE(choice.OwnRecords);
  choice = {};
}
