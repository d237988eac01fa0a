/*
 * Boots the game's scenes, in a test world or a headless application, and checks the order in
 * which loading steps, scene swaps and cover events happen. The tests drive the code through
 * events and frame steps, then compare a journal of strings. Probes write into the same journal as
 * the shell's events, so one comparison covers the order of both. Where the state at a single
 * moment matters, a hook on the event log samples it inside the event, since a check after the
 * frame would come too late.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Slider.h"
#include "game/core/ILoadingEvent.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/BlobJson.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/shell/MenuSceneLoader.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/Files.h"

namespace {

using Kelvora::ESceneIndex;
using kelvora_test::BootWorld;

// The boot's own steps: the player record, the currencies, the menu scene, the configuration
// registry with the deck's seeding, and the tutorial overlay.
constexpr int kBootSteps = 5;

// A loading step that notes when it runs and completes at once.
class ProbeStep final : public Kelvora::ILoadingEvent {
 public:
  explicit ProbeStep(std::function<void()> onStart) : onStart_(std::move(onStart)) {}
  // The flag is set before the callback runs, so a caller that reads Progress() from inside the
  // callback already gets 1. An empty callback is accepted.
  void StartProcess(std::function<void()> CompleteCallback) override {
    onStart_();
    complete_ = true;
    if (CompleteCallback) CompleteCallback();
  }
  void OnProcessComplete() override {}
  float Progress() override { return complete_ ? 1.0f : 0.0f; }

 private:
  std::function<void()> onStart_;
  bool complete_ = false;
};

// Runs its action when it wakes.
struct WakeProbe : engine::Component {
  // Must be assigned before the object wakes, because calling an empty std::function throws. The
  // boot test assigns it after AddComponent returns, so it relies on waking coming later than
  // that.
  std::function<void()> onAwake;
  void Awake() override { onAwake(); }
};

// The coin balance, or -1 before the currency registry exists.
long long Coins() {
  auto* currencies = Kelvora::Pelliq::CurrencyManager::Instance();
  return currencies != nullptr ? currencies->GetCurrencyCount(Kelvora::CurrencyType::CURRENCY_COIN) : -1;
}

// A registry that does not exist yet counts as not run, so this can be asked at any point of the
// boot.
bool RegistryRan() {
  auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
  return registry != nullptr && registry->Progress() == 1.0f;
}

TEST(GameInitManagerBoot, RunsTheStepsInOrderBehindTheLoadingScreen) {
  BootWorld boot;
  // A reference to the event log's own vector, not a copy: what the probes push lands between the
  // fade events in the order it happened.
  std::vector<std::string>& journal = boot.events.entries;
  const std::filesystem::path saveFile = boot.data.path() / "user-data.json";
  // The menu, as it wakes, notes what the steps around its own have done by then.
  boot.scenes().RegisterScene(
      static_cast<int>(ESceneIndex::EMainMenu), "MainMenu", [&](engine::Scene& scene) {
        // The real menu is built first and the probe added to it, so the boot loads its usual
        // scene plus one object. This builder has to be registered before the init scene is
        // loaded.
        Kelvora::BuildMainMenuScene(scene);
        scene.CreateObject("Probe").AddComponent<WakeProbe>().onAwake = [&] {
          journal.push_back(fmt::format("menu awake; record saved: {}; coins: {}; registry ran: {}",
                                        std::filesystem::exists(saveFile), Coins(), RegistryRan()));
        };
      });
  // Differs from the 60 expected below, so that check passes only if the boot itself sets the
  // rate.
  boot.test.world().SetTargetFrameRate(30);

  boot.LoadInitScene();
  boot.test.Step();
  Kelvora::Pelliq::GameInitManager& manager = boot.manager();
  EXPECT_EQ(boot.test.world().targetFrameRate(), 60);
  EXPECT_FLOAT_EQ(boot.test.time().fixedDeltaTime(), 1.0f / 60.0f) << "one physics step a frame";
  ASSERT_TRUE(manager.isLoading());
  // All five steps are still queued after the first frame: none starts before the screen covers.
  EXPECT_EQ(manager.queuedStepCount(), static_cast<std::size_t>(kBootSteps));
  // Appended while the screen covers, so it runs last.
  manager.AddToLoadingQueue(std::make_shared<ProbeStep>([&] {
    journal.push_back(
        fmt::format("probe; registry ran: {}; menu loaded: {}; deck seeded: {}", RegistryRan(),
                    boot.IsLoaded(ESceneIndex::EMainMenu),
                    !Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData().PlayerDeck.empty()));
  }));
  boot.StepUntilFadedOut();

  // The menu's line pins its place in the queue: the record and the 15 coins are there already,
  // while the registry, a later step, has not run.
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "faded in", "menu awake; record saved: true; coins: 15; registry ran: false",
                         "probe; registry ran: true; menu loaded: true; deck seeded: true", "faded out"}));
  // A finished step counts 1, so the five boot steps and the probe give 5 + 1 = 6.
  EXPECT_FLOAT_EQ(manager.totalProgress(), kBootSteps + 1.0f);
  EXPECT_FLOAT_EQ(manager.progress(), manager.totalProgress());
  EXPECT_EQ(manager.activeEvent(), nullptr);
  ASSERT_EQ(boot.scenes().sceneCount(), 2);
  EXPECT_EQ(boot.scenes().GetSceneAt(1).buildIndex(), static_cast<int>(ESceneIndex::EMainMenu));
}

TEST(GameInitManagerSceneChange, SwapsTheContentSceneBehindTheCover) {
  BootWorld boot;
  boot.Boot();
  BootWorld::Request(ESceneIndex::EGameScene);
  boot.StepUntilFadedOut();
  ASSERT_TRUE(boot.IsLoaded(ESceneIndex::EGameScene));
  Kelvora::Pelliq::GameInitManager& manager = boot.manager();
  ASSERT_TRUE(manager.indeterminateLoader);
  EXPECT_FALSE(manager.indeterminateLoader->activeSelf()) << "hidden once the menu had unloaded";

  // Back to the menu from a match.
  struct AtCover {
    // The flags start at the value the checks below reject, so the test also fails if the cover
    // event never arrives.
    bool gameLoaded = true;
    bool menuLoaded = true;
    bool stepActive = true;
  } atCover;
  boot.events.onEvent = [&](const std::string& name) {
    if (name != "faded in") return;
    atCover = {boot.IsLoaded(ESceneIndex::EGameScene), boot.IsLoaded(ESceneIndex::EMainMenu),
               manager.activeEvent() != nullptr};
  };
  // Drops the fades of the boot and of the first change. This comes before StepUntilFadedOut,
  // which counts the earlier "faded out" entries when it is called.
  boot.events.entries.clear();
  BootWorld::Request(ESceneIndex::EMainMenu);
  boot.StepUntilFadedOut();

  EXPECT_EQ(boot.events.entries, (std::vector<std::string>{"faded in", "faded out"}));
  EXPECT_FALSE(atCover.gameLoaded) << "the game scene unloads while the screen covers";
  EXPECT_FALSE(atCover.menuLoaded);
  EXPECT_FALSE(atCover.stepActive) << "the menu starts loading only once the screen is covered";
  // The total starts afresh with a scene change: one step gives 1, not 1 on top of the boot's
  // five.
  EXPECT_FLOAT_EQ(manager.totalProgress(), 1.0f);
  EXPECT_FLOAT_EQ(manager.progress(), 1.0f);
  ASSERT_EQ(boot.scenes().sceneCount(), 2);
  EXPECT_EQ(boot.scenes().GetSceneAt(0).buildIndex(), static_cast<int>(ESceneIndex::EInitScene));
  EXPECT_EQ(boot.scenes().GetSceneAt(1).buildIndex(), static_cast<int>(ESceneIndex::EMainMenu));
}

TEST(GameInitManagerSceneChange, IgnoresRequestsWithoutASceneIndexAndDuringALoad) {
  BootWorld boot;
  engine::LogCapture log;
  boot.LoadInitScene();
  boot.test.Step();
  BootWorld::Request(ESceneIndex::EGameScene);  // the boot is still covering
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Scene 3 was requested while another load is under way; ignoring it"));
  boot.StepUntilFadedOut();

  // The plain 3 is the game scene's number, as the warning above shows, but an int in the std::any
  // is not an ESceneIndex, so the type alone decides.
  for (const std::any& arg : {std::any(), std::any(3), std::any(std::string("GameScene"))}) {
    EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, arg);
    // Leaves time for a wrongly accepted request to show itself as a fade or a loaded scene.
    boot.test.Step(60);
  }
  EXPECT_EQ(boot.events.entries, (std::vector<std::string>{"faded in", "faded out"}));
  EXPECT_FALSE(boot.IsLoaded(ESceneIndex::EGameScene));
  EXPECT_TRUE(boot.IsLoaded(ESceneIndex::EMainMenu));
}

TEST(GameInitManagerUpdate, StopsTwoFramesAfterALoadAndWaitsForTheNextClosing) {
  BootWorld boot;
  boot.LoadInitScene();
  boot.test.Step();
  Kelvora::Pelliq::GameInitManager& manager = boot.manager();
  const engine::ui::Slider& bar = *manager.loadingSceneUIManager->progressSlider;

  // Steps until the load under way has finished, checking the bar while a step is active.
  auto finishLoad = [&] {
    // Sampled after every frame with an active step; the highest value shows both that the bar
    // moved and that it never filled early.
    float highestWhileActive = 0.0f;
    const int frames = boot.test.StepUntil(
        [&] {
          if (manager.activeEvent() != nullptr)
            highestWhileActive = std::max(highestWhileActive, bar.value());
          return !manager.isLoading();
        },
        600);
    // A failed ASSERT leaves only this lambda; the test itself carries on after the call.
    ASSERT_GT(frames, 0);
    EXPECT_GT(highestWhileActive, 0.0f);
    EXPECT_LT(highestWhileActive, 1.0f) << "the bar stays below 1 while a step runs";
    // The update ran in the frame the load finished and runs in the next one, then stops.
    EXPECT_TRUE(manager.enabled());
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    EXPECT_TRUE(manager.frameSkipFlagPostLoad());
    boot.test.Step();
    EXPECT_FALSE(manager.enabled());
  };
  finishLoad();
  boot.StepUntilFadedOut();
  // Idle frames, to show that the update does not switch itself back on.
  boot.test.Step(30);
  EXPECT_FALSE(manager.enabled());

  bool enabledAtCover = true;
  boot.events.onEvent = [&](const std::string& name) {
    if (name == "faded in") enabledAtCover = manager.enabled();
  };
  BootWorld::Request(ESceneIndex::EGameScene);
  // No frame has been stepped since the request, so the flag is cleared while the event is being
  // handled.
  EXPECT_FALSE(manager.frameSkipFlagPostLoad());
  bool enabledWhileCovering = false;
  ASSERT_GT(boot.test.StepUntil(
                [&] {
                  // The boot's own cover was the first, so the second "faded in" belongs to this
                  // request.
                  const bool covered = boot.events.Count("faded in") == 2;
                  // Accumulates over the frames before the cover, so a single enabled frame is
                  // enough to fail the check.
                  if (!covered) enabledWhileCovering |= manager.enabled();
                  return covered;
                },
                600),
            0);
  EXPECT_FALSE(enabledWhileCovering);
  EXPECT_FALSE(enabledAtCover) << "switched on only after the closing sequence";
  EXPECT_TRUE(manager.enabled());
  finishLoad();
}

// Two headless runs of the real application over one data folder: the first creates the save
// file and raises the quit event at its end, the second boots from what the first left.
TEST(GameInitManagerQuit, AHeadlessRunSavesOnQuitAndTheNextRunLoadsThatRecord) {
  kelvora_test::TempDir data;
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", data.path().c_str());
  const std::filesystem::path saveFile = data.path() / "user-data.json";
  const auto run = [](const std::function<void()>& afterRun) {
    // Drops the record held in memory; without this the second run could pass on what the first
    // left there instead of reading the file.
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    kelvora_test::ShellEventLog events;
    engine::ApplicationOptions options;
    options.headless = true;
    engine::Application app(options);
    Kelvora::RegisterScenes(app.world().scenes());
    app.world().scenes().LoadScene(static_cast<int>(ESceneIndex::EInitScene));
    ASSERT_EQ(app.Run(120), 0);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"faded in", "faded out", "quit"}));
    EXPECT_NE(app.world().scenes().FindByBuildIndex(static_cast<int>(ESceneIndex::EMainMenu)), nullptr);
    // Runs while the application still exists, after the quit event has been noted.
    afterRun();
  };

  run([&] { ASSERT_TRUE(std::filesystem::exists(saveFile)); });
  Kelvora::SaveSystem::UserDataBlob played =
      Kelvora::SaveSystem::UserDataFromJson(kelvora_test::ReadBytes(saveFile));
  EXPECT_EQ(played.Currencies, (std::vector<std::int64_t>{15, 0, 0}));
  // Values a new record would not have (it starts with 15, 0, 0), so finding them in the second
  // run proves they came from the file.
  played.BattleCount = 7;
  played.Currencies = {40, 0, 120};
  kelvora_test::WriteBytes(saveFile, Kelvora::SaveSystem::ToJson(played));

  run([&] {
    const auto& record = Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
    EXPECT_EQ(record.BattleCount, 7);
    EXPECT_EQ(record.Currencies, (std::vector<std::int64_t>{40, 0, 120}));
  });
  // Parsing and writing the file again compares the content and not the layout of the text: the
  // second run's quit must leave the record as it was.
  EXPECT_EQ(
      Kelvora::SaveSystem::ToJson(Kelvora::SaveSystem::UserDataFromJson(kelvora_test::ReadBytes(saveFile))),
      Kelvora::SaveSystem::ToJson(played));
  Kelvora::Pelliq::GameDataManager::ResetInstance();
}

}  // namespace
