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

}  // namespace

void BuildInitScene(engine::Scene& scene, bool recordMatches) {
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
  registry.SetRecordAfterBoot(recordMatches || settings.RecordMatches);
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
}

}  // namespace Kelvora
