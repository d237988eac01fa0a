/*
 * Adds a playable hand to the build fixture, so that tests can drag shapes from its slots to the
 * ship by touch. The constructor first provides rendering, UI hits and a camera, then gives the
 * registry its settings and catalogue and fills the deck, and only then links the hand to its
 * parts and initialises it. The screen helpers turn the place of a cell or slot into the point
 * that DragScreen needs, through the same camera.
 */
#pragma once

#include <gtest/gtest.h>

#include "game/build/ShapeManager.h"

#include <algorithm>
#include <any>
#include <map>
#include <memory>

#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRaycaster.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/ShapeFactory.h"
#include "game/build/ShapesDBSO.h"
#include "game/ship/modules/Module_Warden.h"
#include "tests/game/build/BuildFixture.h"

namespace kelvora_test {

using Kelvora::Drovane::ShapeDefinition;
using Kelvora::Drovane::ShapesDBSO;

// The id goes into each text, so a test can tell from a label which module is shown. Apart from
// id, texts and weight the definitions are equal: at level 1 each sells for 2 + 1 = 3 and merges
// for 3 + 1 = 4.
inline ShapeDefinition Monomino(int id, int weight) {
  ShapeDefinition definition;
  definition.ShapeID = id;
  definition.DisplayName = "Module " + std::to_string(id);
  definition.DisplayDesc_Short = "short " + std::to_string(id);
  definition.DisplayDescription = "long " + std::to_string(id);
  definition.squares = {{0, 0}};
  definition.spawnWeight = weight;
  definition.SellPrice = DerivativeValue{2.0f, 1.0f, CalcType::Linear};
  definition.MergePrice = DerivativeValue{3.0f, 1.0f, CalcType::Linear};
  definition.glyph = "glyph_warden";
  definition.module.cooldown = DerivativeValue{2.0f, 0.0f, CalcType::Linear};
  definition.module.values = Kelvora::Drovane::Gameplay::MakeModuleValues(
      Kelvora::Drovane::Gameplay::WardenModuleValues{DerivativeValue{1.2f, 0.0f, CalcType::Linear}});
  return definition;
}

// The build fixture plus what the hand needs: a camera over the player's ship, touch input, a
// four-shape hand under the ship and a catalogue of three monominoes (ids 10, 11, 12 weighing 1,
// 3 and 2) that make up the player's deck.
class HandFixture : public BuildFixture {
 protected:
  // The base constructor has finished by now, so the world that `input` binds to exists, along
  // with the registry and both ships.
  explicit HandFixture(float frameStep = 1.0f / 60.0f) : BuildFixture(frameStep), input(test.world()) {
    engine::World& world = test.world();
    // The headless backend lets a renderer run without a window.
    world.AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
    world.AddSubsystem<engine::UiRaycaster>();
    test.CreateObject("Camera").AddComponent<engine::Camera>().orthographicSize = 8.0f;

    auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
    Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    // Configure takes a whole settings object, so the base fixture's cap has to be set again
    // beside the hand's own values.
    settings.MaxShapeMergeLevel = 3;
    settings.ShapesCount = 4;
    settings.ShapeRerollCost = DerivativeValue{10.0f, 5.0f, CalcType::Linear};
    registry->Configure(settings);
    Kelvora::Drovane::ShapeCatalogueSettings sizes;
    // Matches the three ids put into the deck below.
    sizes.DeckSize = 3;
    sizes.CardsRequiredForUpgrade = {2, 5};
    catalogue = std::make_shared<ShapesDBSO>(
        sizes, std::vector<ShapeDefinition>{Monomino(10, 1), Monomino(11, 3), Monomino(12, 2)},
        Kelvora::Drovane::MakeShapeBuilder(Kelvora::Drovane::DefaultShapeLook()));
    Kelvora::Helper::SOReferenceCatalogues catalogues;
    catalogues.ShapesDB = catalogue;
    registry->SetCatalogues(catalogues);
    GameDataManager::GetInstance().PlayerData().PlayerDeck = {10, 11, 12};

    engine::GameObject& object = test.CreateObject("Hand");
    hand = &object.AddComponent<ShapeManager>();
    hand->Contianer = &object.CreateChild("Slots");
    // The ship's lower edge is at y = -1.5, so the slots at -4 stay clear of its cells.
    hand->Contianer->transform().SetLocalPosition({0.0f, -4.0f, 0.0f});
    // Zero, so that a drag can aim at a cell's own screen point with no offset to allow for.
    hand->dragOffset = {0.0f, 0.0f};
    hand->playerShip = player;
    hand->rerollCostText = &object.CreateChild("Reroll").AddComponent<engine::ui::Text>();
    hand->recycleCostText = &object.CreateChild("Sale").AddComponent<engine::ui::Text>();
    hand->moduleInfo = &object.CreateChild("Info");
    hand->moduleInfo_Name = &hand->moduleInfo->AddComponent<engine::ui::Text>();
    hand->moduleInfo_Desc = &hand->moduleInfo->CreateChild("Desc").AddComponent<engine::ui::Text>();
    // Comes after the settings, catalogue, deck and links, so the hand starts from complete data.
    // The step then lets the new objects start before a test touches them.
    hand->Init();
    test.Step();
  }

  engine::Vec2 Screen(engine::Vec3 world) {
    return engine::Camera::main(test.world())->WorldToScreenPoint(world);
  }
  engine::Vec2 CellScreen(int row, int column) {
    return Screen(CellAt(*player, row, column)->transform().position());
  }
  engine::Vec2 SlotScreen(int slot) {
    // The index is not checked, so `slot` must lie within the hand's holders.
    return Screen(hand->shapeHolders()[static_cast<std::size_t>(slot)]->transform().position());
  }

  // Drags from `from` to `to` through the real touch path and lets the drop settle.
  void DragScreen(engine::Vec2 from, engine::Vec2 to) {
    input.Drag(0, from, to, 4);
    test.Step(8);
  }

  // Ignores the order of the pile: 11, 10, 11 gives {10: 1, 11: 2}. An id that is not in the pile
  // has no entry, not a zero.
  std::map<int, int> PileCounts() const {
    std::map<int, int> counts;
    for (const auto* shape : hand->drawPile()) ++counts[shape->ShapeID()];
    return counts;
  }

  // Shared with the registry, so tests can reach the templates directly.
  std::shared_ptr<ShapesDBSO> catalogue;
  engine::InputScript input;
  ShapeManager* hand = nullptr;
};

}  // namespace kelvora_test
