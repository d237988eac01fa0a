#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/storage/ContentFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "game/combat/DroneDB.h"
#include "game/content/ProductionContent.h"
#include "game/content/TalentContent.h"
#include "game/production/Module_Test.h"
#include "game/production/PlayerUnitSpawner.h"
#include "game/production/UICardHolder.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/UnitCardRow.h"
#include "game/ui/CustomFloatingText.h"
#include "game/ui/FloatingTextManager.h"
#include "game/ui/FloatingTextTemplate.h"
#include "tests/game/combat/DroneFixture.h"

namespace kelvora_test {

using Kelvora::Drovane::Gameplay::Module_Test;
using Kelvora::Drovane::Gameplay::PlayerUnitSpawner;
using Kelvora::Drovane::Gameplay::SpawnData;
using Kelvora::Drovane::Gameplay::UICardHolder;

// The registry's drone catalogue of a production test; made before the battlefield's world, so
// that every drone goes before its template.
struct ProductionDrones {
  std::shared_ptr<Kelvora::Drovane::DroneDB> drones;
};

// The game's battlefield and match (DroneFixture) with the player's unit production as the game
// scene builds it: the producer with the shipped settings, the card row on a screen canvas over
// a headless renderer of 540 x 960 pixels (so window pixels and canvas units differ), the
// battle caption it hides, the camera of the match screen, floating texts and touch input.
// The registry's drone catalogue holds drones 1 and 2 (TestDrone).
class ProductionFixture : protected ProductionDrones, public DroneFixture {
 protected:
  // A unit bay's shape id; the record's meta level for it is its drones' level.
  static constexpr int kUnitShape = 20;

  ProductionFixture() : input(test.world()) {
    engine::World& world = test.world();
    world.AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
    world.AddSubsystem<engine::UiRaycaster>();
    test.CreateObject("Main Camera").AddComponent<engine::Camera>().orthographicSize =
        kLayout.camera.OrthographicSize();

    drones = std::make_shared<Kelvora::Drovane::DroneDB>(
        std::vector<DroneDefinition>{TestDrone(1), TestDrone(2)}, builder);
    Kelvora::Content::ContentReferences references;
    Kelvora::Helper::SOReferenceCatalogues catalogues;
    catalogues.TalentsDB = Kelvora::Content::LoadTalents(engine::ContentRoot() / "talents.json", references);
    catalogues.DronesDB = drones;
    Kelvora::Helper::SOReferenceProvider::Instance()->SetCatalogues(catalogues);

    engine::GameObject& texts = test.CreateObject("Floating Texts");
    texts.AddComponent<engine::ui::Canvas>().sortingOrder = 20;
    texts.AddComponent<Kelvora::FloatingTextManager>().floatingTextTemplate =
        Kelvora::MakeFloatingTextTemplate();

    hud = &test.CreateObject("Hud");
    hud->AddComponent<engine::ui::Canvas>().sortingOrder = 10;
    caption = &hud->CreateChild("Battle Caption");
    caption->AddComponent<engine::ui::RectTransform>();
    content = Kelvora::Content::LoadProductionContent(engine::ContentRoot() / "production.json");
  }

  // The producer and its card row, with `settings` instead of the shipped ones.
  void AddProduction() { AddProduction(content.settings); }
  void AddProduction(const Kelvora::Drovane::ProductionSettings& settings) {
    content.settings = settings;
    producer = &Kelvora::BuildUnitProduction(test.scene(), *hud, *match, content, *caption, 11);
  }

  // A unit bay on `ship` making drone `droneId` with a cap of `cap` at every level, a cycle of
  // `cooldown` seconds, at merge level `level`.
  Module_Test& AddUnit(SpaceShip& ship, int droneId, float cap, float cooldown = 1.0f, int level = 1) {
    auto& module = test.CreateObject("Unit Bay").AddComponent<Module_Test>();
    module.MaxPopLimit = DerivativeValue{cap, 0.0f, CalcType::Linear};
    module.droneId = droneId;
    module.cooldown = DerivativeValue{cooldown, 0.0f, CalcType::Linear};
    module.transform().SetLocalPosition(ship.transform().position() + engine::Vec3{1.5f, 0.5f, 0.0f});
    module.Init(ship.FactionType(), kUnitShape, level);
    ship.RegisterModule(&module);
    module.SetShip(&ship);
    return module;
  }

  const Kelvora::Drovane::DroneTemplate* Drone(int id) const { return drones->GetDroneByID(id); }

  // Allots `count` drones from `module` and lets their indicators land.
  void Allot(Module_Test& module, int count) {
    for (int i = 0; i < count; ++i) producer->AllotNewDrone(module.Drone(), module);
    test.StepSeconds(content.settings.indicatorMoveDuration + 0.1f);
  }

  const SpawnData* Data(int id) const {
    for (const SpawnData& data : producer->SpawnDatas()) {
      if (data.Drone != nullptr && data.Drone->DroneID() == id) return &data;
    }
    return nullptr;
  }
  int Waiting(int id) const {
    const SpawnData* data = Data(id);
    return data != nullptr ? data->SpawnCount : 0;
  }
  UICardHolder* Card(int id) const {
    const SpawnData* data = Data(id);
    return data != nullptr ? data->CardHolder.get() : nullptr;
  }

  // Player drones in the field, alive or dying.
  int PlayerDrones() {
    int count = 0;
    for (std::size_t i = 0; i < test.scene().rootCount(); ++i) {
      const DroneShip* drone = test.scene().GetRoot(i).GetComponent<DroneShip>();
      if (drone != nullptr && drone->Faction == FactionType::Player) ++count;
    }
    return count;
  }

  // The floating texts up now that read `text`.
  std::vector<Kelvora::CustomFloatingText*> FloatingTexts(const std::string& text) const {
    std::vector<Kelvora::CustomFloatingText*> shown;
    for (auto* floating : Kelvora::FloatingTextManager::Instance()
                              ->gameObject()
                              .GetComponentsInChildren<Kelvora::CustomFloatingText>()) {
      if (floating->text && floating->text->text == text) shown.push_back(floating);
    }
    return shown;
  }

  // Releases the card of drone `id` through the bus, as its button does.
  void TapThroughBus(int id) {
    EventController::TriggerEvent(EventID::EVENT_MODULE_CARD_CLICKED, std::any(Card(id)));
  }

  // Ends the running battle by destroying the enemy's hull.
  void EndBattle() {
    ShipHealthHandler& health = *enemy->HealthHandler();
    health.TakeDamage(health.CurrentHealth() + 1.0f, enemy->transform().position(), 0.0f);
    ASSERT_GT(test.StepUntil([&] { return !match->IsBattleRunning(); }, 600), 0);
  }

  engine::InputScript input;
  Kelvora::Content::ProductionContent content;
  engine::GameObject* hud = nullptr;
  engine::GameObject* caption = nullptr;
  PlayerUnitSpawner* producer = nullptr;
};

}  // namespace kelvora_test
