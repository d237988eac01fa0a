#include "game/scenes/InitScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/storage/ContentFiles.h"
#include "game/content/Catalogues.h"
#include "game/content/ConfigLoader.h"
#include "game/content/CurrencyContent.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/ScreenTimer.h"
#include "game/opponent/NameReader.h"
#include "game/scenes/LoadingScreen.h"
#include "game/shell/GameInitManager.h"
#include "game/shell/ShellUi.h"

namespace Kelvora {

void BuildInitScene(engine::Scene& scene) {
  if (auto* renderer = scene.world().GetSubsystem<engine::Renderer>()) renderer->SetClearColor(Shell::kSpace);

  // Read first: a bad file stops the boot before anything is made.
  Helper::SOReferenceSettings settings = Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
  const Content::CurrencyContent currencies =
      Content::LoadCurrencyContent(engine::ContentRoot() / "currencies.json");
  Helper::SOReferenceCatalogues catalogues = Content::LoadCatalogues(settings.MaxShapeMergeLevel);
  engine::GameObject& registryObject = scene.CreateObject("SOReferenceProvider");
  auto& registry = registryObject.AddComponent<Helper::SOReferenceProvider>();
  registry.Configure(std::move(settings));
  registry.SetCatalogues(std::move(catalogues));
  registry.SetFakeNameReader(&registryObject.AddComponent<Drovane::NameReader>());

  Content::AddCurrencyManager(scene.CreateObject("CurrencyManager"), currencies);

  const Shell::LoadingScreen screen = Shell::BuildLoadingScreen(scene);
  auto& boot = scene.CreateObject("GameInitManager").AddComponent<Pelliq::GameInitManager>();
  boot.loadingSceneUIManager = screen.manager;
  boot.indeterminateLoader = screen.indeterminateLoader;

  scene.CreateObject("ScreenTimer").AddComponent<Helper::ScreenTimer>();
}

}  // namespace Kelvora
