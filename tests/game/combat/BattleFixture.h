#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/ObjectPool.h"
#include "engine/storage/ContentFiles.h"
#include "game/content/ConfigLoader.h"
#include "game/content/ContentReferences.h"
#include "game/content/CurrencyContent.h"
#include "game/content/ShipContent.h"
#include "game/content/TalentContent.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/match/GameplayManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/ShipBuilder.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ship/SpaceShip.h"
#include "tests/support/TestWorld.h"

namespace kelvora_test {

using Kelvora::CalcType;
using Kelvora::CurrencyType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using Kelvora::Drovane::Gameplay::SpaceShip;

// What every combat test fights in: real physics stepping once per 1/60 s frame with the
// authored layers and their collision pairs; the registry with the authored settings and
// talents; a player record at talent level 1; a currency registry holding no coins; a silent
// audio system that still keeps the book of what plays. The fixture on top builds the two
// motherships (MakeShip, as the game builds them: hull trigger on the Mothership layer and drone
// spawn point included) and the match (AddMatch), quick to reach its battles.
class BattleFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  BattleFixture() : test(kFrame) {
    EventController::Clear();
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    auto& record = Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
    record.TalentValues = {1.0f, 1.0f, 1.0f};
    record.TalentLevels = {1, 1, 1};
    engine::World& world = test.world();
    world.time().SetFixedDeltaTime(kFrame);
    physics = &world.AddSubsystem<engine::PhysicsWorld>();
    audio = &world.AddSubsystem<engine::AudioSystem>();

    Kelvora::Content::ContentReferences references;
    const Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json", references);
    Kelvora::Content::ApplyLayerCollisions(settings, *physics);
    auto& registry = test.CreateObject("Registry").AddComponent<Kelvora::Helper::SOReferenceProvider>();
    registry.Configure(settings);
    Kelvora::Helper::SOReferenceCatalogues catalogues;
    catalogues.TalentsDB = Kelvora::Content::LoadTalents(engine::ContentRoot() / "talents.json", references);
    registry.SetCatalogues(catalogues);

    Kelvora::Content::CurrencyContent currencies;
    currencies.Currencies = {{CurrencyType::CURRENCY_COIN, 0, "coin"}};
    Kelvora::Content::AddCurrencyManager(test.CreateObject("Currencies"), currencies).StartProcess(nullptr);
  }
  ~BattleFixture() override {
    Kelvora::Pelliq::GameDataManager::ResetInstance();
    EventController::Clear();
  }

  // A mothership of `layout` for `faction` centred at `position`, built as the game builds it.
  SpaceShip& MakeShip(const Kelvora::Content::ShipLayout& layout, FactionType faction,
                      engine::Vec3 position) {
    engine::GameObject& object =
        test.CreateObject(faction == FactionType::Player ? "Player Ship" : "Enemy Ship");
    object.transform().SetLocalPosition(position);
    const auto look = faction == FactionType::Player ? Kelvora::Drovane::PlayerShipLook()
                                                     : Kelvora::Drovane::EnemyShipLook();
    return *Kelvora::Drovane::BuildShip(object, layout, faction, look).ship;
  }

  // The match between `player` and `enemy`, with short waits and a long battle.
  void AddMatch() {
    engine::GameObject& object = test.CreateObject("Match");
    match = &object.AddComponent<GameplayManager>();
    match->settings.startDelay = 0.05f;
    match->settings.phaseChangeDelay = 0.05f;
    match->settings.buildPhaseDuration = 0.1f;
    match->settings.battlePhaseDuration = 600.0f;
    match->playerShip = player;
    match->enemyShip = enemy;
  }

  // Steps into the next battle: the ships have gathered their modules' stats.
  void StartBattle() {
    ASSERT_GT(test.StepUntil([&] { return match->IsBattleRunning(); }, 600), 0) << "no battle began";
  }

  engine::ObjectPool& pool() { return engine::ObjectPool::Of(test.world()); }

  static std::int64_t Coins() {
    return Kelvora::Pelliq::CurrencyManager::Instance()->GetCurrencyCount(CurrencyType::CURRENCY_COIN);
  }

  TestWorld test;
  engine::PhysicsWorld* physics = nullptr;
  engine::AudioSystem* audio = nullptr;
  SpaceShip* player = nullptr;
  SpaceShip* enemy = nullptr;
  GameplayManager* match = nullptr;
};

}  // namespace kelvora_test
