#include "game/scenes/InitScene.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/Renderer.h"
#include "engine/storage/ContentFiles.h"
#include "engine/ui/Canvas.h"
#include "game/content/ConfigLoader.h"
#include "game/content/GameContent.h"
#include "game/core/NameReader.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/ScreenTimer.h"
#include "game/match/AnnouncementTemplate.h"
#include "game/replay/MatchCommentary.h"
#include "game/replay/MatchEventLog.h"
#include "game/replay/MatchReplayPlayer.h"
#include "game/replay/MatchReplayRecorder.h"
#include "game/replay/ReplayFolder.h"
#include "game/replay/ReplayStatusLabel.h"
#include "game/scenes/LoadingScreen.h"
#include "game/scenes/TutorialOverlay.h"
#include "game/shell/AnalyticsFileBackend.h"
#include "game/shell/AnalyticsManager.h"
#include "game/shell/GameInitManager.h"
#include "game/shell/PlayerSettings.h"
#include "game/shell/SaveFailureNotice.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

// Above the loading screen, which covers the screen during the boot and every scene change,
// when saves happen as well.
constexpr int kSaveNoticeOrder = Shell::kLoadingScreenOrder + 10;
// A narrow band near the top, below the balances and names along the top edge.
constexpr engine::CanvasRect kSaveNoticePlace{0.0f, 200.0f, engine::kCanvasWidth, 110.0f};
// Along the bottom edge, below the unit cards and the build controls.
constexpr engine::CanvasRect kReplayStatusPlace{0.0f, engine::kCanvasHeight - 70.0f, engine::kCanvasWidth,
                                                56.0f};
constexpr float kReplayStatusSize = 34.0f;

// The init scene stays loaded for the whole run, so its notice can show over any scene.
void BuildSaveNotice(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("Save Notice");
  root.AddComponent<engine::ui::Canvas>().sortingOrder = kSaveNoticeOrder;
  engine::ui::RectTransform& place = Ui::AddElement(root, "Place", kSaveNoticePlace);
  AnnouncementStyle style;
  style.height = kSaveNoticePlace.height;
  style.band = Ui::kSpace.WithAlpha(0.88f);
  style.edge = Ui::kAmber.WithAlpha(0.9f);
  style.withHeader = false;
  style.messageSize = 44.0f;
  style.slide = 30.0f;
  AnnouncementView& banner = MakeAnnouncementTemplate(style)->Instantiate(place.transform());
  banner.gameObject().SetActive(false);
  root.AddComponent<Shell::SaveFailureNotice>().banner = &banner;
}

// Here, where it hears the menu's and the game scene's events alike.
void BuildAnalytics(engine::Scene& scene) {
  auto& analytics = scene.CreateObject("AnalyticsManager").AddComponent<Shell::AnalyticsManager>();
  if (std::optional<std::filesystem::path> file = Shell::AnalyticsFileBackend::ConfiguredFile())
    analytics.SetBackend(std::make_unique<Shell::AnalyticsFileBackend>(std::move(*file)));
}

// A line along the top edge over everything, for a replay watched in a window.
void BuildReplayStatus(engine::Scene& scene, Replays::MatchReplayPlayer& player) {
  engine::GameObject& root = scene.CreateObject("Replay Status");
  root.AddComponent<engine::ui::Canvas>().sortingOrder = kSaveNoticeOrder + 10;
  engine::ui::RectTransform& place = Ui::AddElement(root, "Line", kReplayStatusPlace);
  auto& label = root.AddComponent<Replays::ReplayStatusLabel>();
  label.player = &player;
  label.text = &Ui::AddLabel(place, "REPLAY", kReplayStatusSize, Ui::kAmber, true);
}

// The match's log and lines, and its replay: written after every match, or played again.
void BuildMatchReplays(engine::Scene& scene, Pelliq::GameInitManager& boot, const InitSceneOptions& options) {
  auto& log = scene.CreateObject("MatchEventLog").AddComponent<Replays::MatchEventLog>();
  auto& commentary = scene.CreateObject("MatchCommentary").AddComponent<Replays::MatchCommentary>();
  commentary.log = &log;
  commentary.output = options.matchLines;
  commentary.matchNumber = options.replay ? options.replay->matchNumber : options.firstMatchNumber;
  if (options.replay) {
    auto& player = scene.CreateObject("MatchReplayPlayer").AddComponent<Replays::MatchReplayPlayer>();
    player.replay = *options.replay;
    player.log = &log;
    player.quitWhenDone = !options.watchReplay;
    player.ready = [boot = engine::Ref<Pelliq::GameInitManager>(&boot)] {
      return boot && !boot->isLoading();
    };
    if (options.watchReplay) BuildReplayStatus(scene, player);
    return;
  }
  if (!options.writeReplays) return;
  auto& recorder = scene.CreateObject("MatchReplayRecorder").AddComponent<Replays::MatchReplayRecorder>();
  recorder.log = &log;
  recorder.writer = [folder = options.replaysFolder](const Replays::MatchReplay& replay) {
    Replays::SaveReplay(replay, folder.empty() ? Replays::ReplaysFolder() : folder);
  };
}

}  // namespace

void BuildInitScene(engine::Scene& scene, const InitSceneOptions& options) {
  if (auto* renderer = scene.world().GetSubsystem<engine::Renderer>()) renderer->SetClearColor(Ui::kSpace);

  // All of the content is read and checked first: a bad file stops the boot before anything is
  // made, and nothing later reads a file of it on its own.
  Content::GameContent content = Content::LoadGameContent(engine::ContentRoot());
  Content::ConfigureWorldPhysics(content.settings, scene.world());
  const Shell::PlayerSettings settings = Shell::PlayerSettings::Load();
  settings.Apply(scene.world());
  engine::GameObject& registryObject = scene.CreateObject("SOReferenceProvider");
  auto& registry = registryObject.AddComponent<Helper::SOReferenceProvider>();
  registry.Configure(std::move(content.settings));
  // Asked for on the command line for this run, or in the settings for every run.
  registry.SetRecordAfterBoot(options.recordMatches || settings.RecordMatches);
  registry.SetCatalogues(std::move(content.catalogues));
  const Content::TutorialContent tutorial = content.scenes->tutorial;
  registry.SetSceneContent(std::move(content.scenes));
  registry.SetFakeNameReader(&registryObject.AddComponent<Drovane::NameReader>());

  Content::AddCurrencyManager(scene.CreateObject("CurrencyManager"), content.currencies);

  const Shell::LoadingScreen screen = Shell::BuildLoadingScreen(scene);
  auto& boot = scene.CreateObject("GameInitManager").AddComponent<Pelliq::GameInitManager>();
  boot.loadingSceneUIManager = screen.manager;
  boot.indeterminateLoader = screen.indeterminateLoader;
  BuildSaveNotice(scene);
  BuildAnalytics(scene);
  BuildTutorialOverlay(scene, tutorial);

  scene.CreateObject("ScreenTimer").AddComponent<Helper::ScreenTimer>();
  BuildMatchReplays(scene, boot, options);
}

}  // namespace Kelvora
