#include "game/opponent/EnemyAI.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <source_location>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Keyboard.h"
#include "game/build/Shape.h"
#include "game/build/ShapesDBSO.h"
#include "game/build/grid/Cell.h"
#include "game/build/grid/GridGenerator.h"
#include "game/combat/DroneDB.h"
#include "game/combat/DroneShip.h"
#include "game/core/EventController.h"
#include "game/core/EventSubscription.h"
#include "game/core/SOReferenceProvider.h"
#include "game/match/GameplayManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/opponent/PlayRecordSO.h"
#include "game/production/EnemySpawner.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/TutorialOverlay.h"
#include "game/shell/UIFTUEController.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/BaseModule.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/ContentCopy.h"

namespace {

using engine::LogLevel;
using Kelvora::CurrencyType;
using Kelvora::ESceneIndex;
using Kelvora::FactionType;
using Kelvora::GameplayPhases;
using Kelvora::ShapeChangeType;
using Kelvora::Drovane::BattleRoundData;
using Kelvora::Drovane::BuildRoundData;
using Kelvora::Drovane::PlayRecordSO;
using Kelvora::Drovane::RecordCoords;
using Kelvora::Drovane::RecordPosition;
using Kelvora::Drovane::ShapeChangeData;
using Kelvora::Drovane::UnitSpawnData;
using Kelvora::Drovane::Gameplay::DroneShip;
using Kelvora::Drovane::Gameplay::EnemyAI;
using Kelvora::Drovane::Gameplay::EnemySpawner;
using Kelvora::Drovane::Gameplay::SpaceShip;
using kelvora_test::BootWorld;

constexpr float kFrame = 1.0f / 60.0f;
// Shipped shapes: a one-square healer and the two-square unit bay of the Skimmer (drone 1).
constexpr int kMonomino = 1;
constexpr int kSkimmerBay = 20;
// Shipped drones: the Breacher (shape 22) flies in rows of 3; drone 4 comes from no shape.
constexpr int kSkimmer = 1;
constexpr int kLancer = 2;
constexpr int kBreacher = 3;
constexpr int kBreacherDock = 22;
constexpr int kShapelessDrone = 4;

// The real boot into the menu, then PLAY into the game scene, stepped at the application's frame
// step, closing every tutorial screen that comes up. The playback on the
// scene's "Enemy AI" object is given a hand-made record before the first build phase. It notes
// at which frame and game time each phase began, each change reached the enemy ship and each
// enemy drone appeared.
class EnemyAITest : public ::testing::Test {
 protected:
  struct Noted {
    int frame = 0;
    float time = 0.0f;
  };
  struct Change : Noted {
    ShapeChangeType type = ShapeChangeType::PLACED;
  };
  struct Release : Noted {
    int round = 0;
    int drone = 0;
  };

  explicit EnemyAITest(std::optional<float> botBuildTimeScale = std::nullopt) {
    engine::Random::Seed(5);
    if (botBuildTimeScale) {
      content = std::make_unique<kelvora_test::ContentCopy>();
      content->Set("config.json", "/BotBuildTimeScale", *botBuildTimeScale);
      boot.env.Set("KELVORA_CONTENT_DIR", content->path().c_str());
    }
    boot.Boot();
    boot.Tap(ESceneIndex::EMainMenu, "Play Button");
    boot.StepUntilFadedOut();
    match = GameplayManager::Instance();
    enemy = match->enemyShip.get();
    ai = boot.Find(ESceneIndex::EGameScene, "Enemy AI")->GetComponent<EnemyAI>();
    phases =
        EventSubscription(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, Callback::Bind(this, &EnemyAITest::OnPhase));
    changed = enemy->OnShapeChanged.Connect([this](auto*, ShapeChangeType type) {
      changes.push_back({{frame, Now()}, type});
    });
  }

  static Kelvora::SaveSystem::UserDataBlob& Player() {
    return Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
  }
  static const Kelvora::Helper::SOReferenceProvider& Registry() {
    return *Kelvora::Helper::SOReferenceProvider::Instance();
  }
  static std::int64_t Coins() {
    return Kelvora::Pelliq::CurrencyManager::Instance()->GetCurrencyCount(CurrencyType::CURRENCY_COIN);
  }
  float Now() { return boot.test.time().time(); }
  bool Shown(const std::string& name) {
    const engine::GameObject* object = boot.Find(ESceneIndex::EGameScene, name);
    return object != nullptr && object->activeInHierarchy();
  }
  static bool TutorialShowing() {
    const auto* tutorial = Kelvora::Shell::UIFTUEController::Instance();
    return tutorial != nullptr && tutorial->IsShowing();
  }

  // Where a shape's root lies in the enemy's module container when its first square is over the
  // cell (row, column): what a recorded placement there holds.
  RecordPosition At(int shapeId, int row, int column) {
    const auto* shape = Registry().ShapesDB()->GetShape(shapeId);
    ::Shape& probe = shape->prefab.Instantiate(enemy->ModulesContainer()->transform());
    probe.MoveFirstSquareTo(enemy->gridGenerator->GetCellAt(row, column)->transform().position());
    const engine::Vec3 local = probe.transform().localPosition();
    engine::Destroy(probe.gameObject());
    return {local.x, local.y, local.z};
  }
  ShapeChangeData Placed(int shapeId, int row, int column, float at = 0.0f) {
    ShapeChangeData change;
    change.ShapeID = shapeId;
    change.ChangeType = ShapeChangeType::PLACED;
    change.LocalPosition = At(shapeId, row, column);
    change.Coords = {row, column};
    change.Timestamp = at;
    return change;
  }
  static ShapeChangeData ByCoords(ShapeChangeType type, int row, int column, float at = 0.0f) {
    ShapeChangeData change;
    change.ChangeType = type;
    change.Coords = {row, column};
    change.Timestamp = at;
    return change;
  }
  static BuildRoundData Round(std::vector<ShapeChangeData> changes) {
    BuildRoundData round;
    round.ShapeChanges = std::move(changes);
    return round;
  }
  static UnitSpawnData Spawn(int drone, float at, int count = 1) {
    UnitSpawnData spawn;
    spawn.DroneID = drone;
    spawn.UnitCount = count;
    spawn.TimeStamp = at;
    return spawn;
  }
  void Play(PlayRecordSO record) {
    ASSERT_EQ(match->CurrentPhase(), GameplayPhases::PREP)
        << "the first build began before the record was given";
    if (record.RecordName.empty()) record.RecordName = "Record_Test";
    ai->Init(std::make_shared<const PlayRecordSO>(std::move(record)));
  }

  void Step() {
    ++frame;
    boot.test.Step();
    // The match's tutorial screens stop the clock until they are closed, as a player would.
    const auto* tutorial = Kelvora::Shell::UIFTUEController::Instance();
    if (tutorial != nullptr && tutorial->IsShowing())
      boot.Tap(ESceneIndex::EInitScene, Kelvora::kTutorialCloseButton);
    for (const auto& registered : match->Drones()) {
      auto* drone = dynamic_cast<DroneShip*>(registered.get());
      if (drone == nullptr || drone->Faction != FactionType::Enemy || !seen.insert(drone).second) continue;
      releases.push_back({{frame, Now() - battleStart}, match->CurrentRound(), drone->DroneID()});
    }
  }
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 6000,
                 const std::source_location where = std::source_location::current()) {
    for (int i = 0; i < maxFrames; ++i) {
      Step();
      if (condition()) return true;
    }
    ADD_FAILURE() << "never happened (line " << where.line() << ")";
    return false;
  }
  // Until the match has raised the phase of `round` (the build's once its feedback is done).
  void StepUntilPhase(GameplayPhases phase, int round) {
    const std::vector<Noted>& starts = phase == GameplayPhases::Build ? buildStarts : battleStarts;
    StepUntil([&] { return starts.size() >= static_cast<std::size_t>(round); });
    EXPECT_EQ(match->CurrentRound(), round);
  }
  // Ends the running battle with the developer key: KeypadPlus destroys the enemy's ship,
  // KeypadMinus the player's; pressed again when a shield took part of the hit.
  void EndBattle(engine::Key key) {
    StepUntil([&] { return match->IsBattleRunning(); });
    for (int press = 0; press < 3 && match->IsBattleRunning(); ++press) {
      boot.input.Press(key);
      for (int i = 0; i < 10 && match->IsBattleRunning(); ++i) Step();
    }
    ASSERT_FALSE(match->IsBattleRunning());
  }
  std::vector<Release> ReleasesOf(int round) const {
    std::vector<Release> found;
    for (const Release& release : releases) {
      if (release.round == round) found.push_back(release);
    }
    return found;
  }

  void OnPhase(const std::any& arg) {
    const auto* phase = std::any_cast<GameplayPhases>(&arg);
    if (phase == nullptr) return;
    if (*phase == GameplayPhases::Build) buildStarts.push_back({frame, Now()});
    if (*phase == GameplayPhases::Battle) {
      battleStarts.push_back({frame, Now()});
      battleStart = Now();
      seen.clear();
    }
  }

  std::unique_ptr<kelvora_test::ContentCopy> content;
  BootWorld boot;
  GameplayManager* match = nullptr;
  SpaceShip* enemy = nullptr;
  EnemyAI* ai = nullptr;
  int frame = 0;
  float battleStart = 0.0f;
  std::vector<Noted> buildStarts;
  std::vector<Noted> battleStarts;
  std::vector<Change> changes;
  std::vector<Release> releases;
  std::set<const DroneShip*> seen;
  EventSubscription phases;
  engine::Connection changed;
};

class EnemyAIBuildTiming : public EnemyAITest, public ::testing::WithParamInterface<float> {
 protected:
  EnemyAIBuildTiming() : EnemyAITest(GetParam()) {}
};

// A change stamped 0 lands at the end of the build's first frame; three stamped 1.0 s land on
// three consecutive frames once 1.0 / BotBuildTimeScale seconds have passed, one a frame, and
// the enemy is ready after the last. A player who was READY first waits until then, and the
// build phase then ends at once.
TEST_P(EnemyAIBuildTiming, ChangesLandOneAFrameAtTheirScaledTimesThenTheEnemyIsReady) {
  const float scale = GetParam();
  PlayRecordSO record;
  record.BuildRoundDatas = {Round({Placed(kMonomino, 0, 0), Placed(kMonomino, 0, 3, 1.0f),
                                   Placed(kMonomino, 2, 0, 1.0f), Placed(kMonomino, 2, 3, 1.0f)})};
  Play(record);

  // The player is READY after the first change: the enemy is still building, so it is waited for.
  StepUntil([&] { return !changes.empty() && !TutorialShowing(); });
  boot.Tap(ESceneIndex::EGameScene, "Ready Button");
  StepUntil([&] { return match->IsPlayerBattleReady(); }, 5);
  EXPECT_TRUE(Shown("Waiting"));
  EXPECT_GT(match->Timer(), 20.0f);

  bool readyEarly = false;
  StepUntil([&] {
    readyEarly = readyEarly || (match->IsEnemyBattleReady() && changes.size() < 4);
    return changes.size() == 4;
  });
  ASSERT_EQ(buildStarts.size(), 1u);
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0].frame, buildStarts[0].frame);
  EXPECT_NEAR(changes[1].time - buildStarts[0].time, 1.0f / scale, 1.5f * kFrame);
  EXPECT_EQ(changes[2].frame, changes[1].frame + 1);
  EXPECT_EQ(changes[3].frame, changes[2].frame + 1);
  EXPECT_FALSE(readyEarly);
  EXPECT_TRUE(match->IsEnemyBattleReady());
  EXPECT_FALSE(Shown("Waiting"));
  EXPECT_EQ(ai->Shapes().size(), 4u);
  EXPECT_EQ(enemy->Modules().size(), 4u);

  // Both ready: what is left of the countdown is cut to at most two seconds.
  StepUntil([&] { return match->Timer() <= 2.0f; }, 3);
  StepUntil([&] { return match->IsBattleRunning(); }, static_cast<int>(6.0f / kFrame));
}

INSTANTIATE_TEST_SUITE_P(BotBuildTimeScale, EnemyAIBuildTiming, ::testing::Values(1.0f, 2.0f));

// Merges, upgrades and removals find their shape by its grid coordinates; what does not match
// (missing coordinates, an unknown shape, a shape that fits nowhere, a merge past the cap) is
// logged and skipped, and only shapes that are on the grid stay listed.
TEST_F(EnemyAITest, ChangesFindTheirShapeByCoordsAndBadOnesAreLoggedAndSkipped) {
  engine::LogCapture log;
  PlayRecordSO record;
  record.RecordName = "Record_Faults";
  ShapeChangeData unknown = Placed(kMonomino, 4, 0);
  unknown.ShapeID = 999;
  ShapeChangeData offGrid = Placed(kSkimmerBay, 5, 6);
  offGrid.LocalPosition.x += 40.0f;
  record.BuildRoundDatas = {Round({
      Placed(kMonomino, 0, 0),
      Placed(kMonomino, 0, 0),  // merges into the first: level 2, and pays nobody
      ByCoords(ShapeChangeType::UPGRADED, 0, 0),
      Placed(kSkimmerBay, 3, 3),
      ByCoords(ShapeChangeType::REMOVED, 3, 3),
      ByCoords(ShapeChangeType::UPGRADED, 5, 7),
      ByCoords(ShapeChangeType::REMOVED, 4, 4),
      unknown,
      offGrid,
      ByCoords(ShapeChangeType::UPGRADED, 0, 0),
      ByCoords(ShapeChangeType::UPGRADED, 0, 0),  // level 5, the cap
      ByCoords(ShapeChangeType::UPGRADED, 0, 0),
      ByCoords(static_cast<ShapeChangeType>(7), 0, 0),
  })};
  Play(record);
  const std::int64_t coins = Coins();
  StepUntil([&] { return match->IsEnemyBattleReady(); });
  Step();

  ASSERT_EQ(ai->Shapes().size(), 1u);
  const ::Shape& kept = *ai->Shapes().front();
  EXPECT_EQ(kept.Coords(), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(kept.Level(), 5);
  EXPECT_EQ(kept.Module()->MetaLevel(), ai->EnemyModuleMetaLevel());
  ASSERT_EQ(enemy->Modules().size(), 1u);
  EXPECT_EQ(enemy->ModulesContainer()->transform().childCount(), 1u);
  EXPECT_EQ(Coins(), coins);

  EXPECT_EQ(log.Count(LogLevel::Error, "Shape to upgrade not found at position: (5, 7)"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Shape to remove not found at position: (4, 4)"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Shape to place not found in the catalogue: 999"), 1);
  EXPECT_EQ(
      log.Count(LogLevel::Warning,
                "Record Record_Faults round 1: shape 20 recorded at (5, 6) does not fit on the enemy ship; "
                "skipped"),
      1);
  EXPECT_EQ(
      log.Count(LogLevel::Error, "Shape to upgrade at position: (0, 0) is at the highest level already"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Unknown shape change type: 7"), 1);
}

// Over three rounds: the first build's shape stays through an empty second build and a third
// that the record lacks (both ready at once, one warning for the match); battle releases come on
// the half-second grid and the list starts over when it is done; nothing is released between
// battles; the third battle, missing, repeats the record's last.
TEST_F(EnemyAITest, RoundsPlayOnAcrossEmptyAndMissingRoundsAndBattlesLoopTheirList) {
  engine::LogCapture log;
  PlayRecordSO record;
  record.RecordName = "Record_Short";
  record.BuildRoundDatas = {Round({Placed(kSkimmerBay, 1, 1)}), Round({})};
  record.BattleRoundDatas = {BattleRoundData{{Spawn(kSkimmer, 0.2f), Spawn(kLancer, 0.4f)}},
                             BattleRoundData{{Spawn(kSkimmer, 1.0f), Spawn(kLancer, 3.0f, 2)}}};
  Play(record);

  StepUntilPhase(GameplayPhases::Build, 1);
  Step();
  boot.Tap(ESceneIndex::EGameScene, "Ready Button");
  StepUntilPhase(GameplayPhases::Battle, 1);
  StepUntil([&] { return Now() - battleStart >= 2.1f; });
  EndBattle(engine::Key::KeypadPlus);
  const std::size_t afterFirst = releases.size();

  // Round 2: nothing to build, ready at its first frame; the round-1 shape is still there.
  StepUntilPhase(GameplayPhases::Build, 2);
  EXPECT_EQ(releases.size(), afterFirst) << "released between battles";
  Step();
  EXPECT_TRUE(match->IsEnemyBattleReady());
  ASSERT_EQ(ai->Shapes().size(), 1u);
  EXPECT_TRUE(ai->Shapes().front()->IsPlaced());
  EXPECT_EQ(enemy->Modules().size(), 1u);
  boot.Tap(ESceneIndex::EGameScene, "Ready Button");
  StepUntilPhase(GameplayPhases::Battle, 2);
  StepUntil([&] { return Now() - battleStart >= 6.1f; });
  EndBattle(engine::Key::KeypadMinus);

  // Round 3 is beyond the record: ready at once, and its battle is round 2's again.
  StepUntilPhase(GameplayPhases::Build, 3);
  Step();
  EXPECT_TRUE(match->IsEnemyBattleReady());
  EXPECT_EQ(ai->Shapes().size(), 1u);
  boot.Tap(ESceneIndex::EGameScene, "Ready Button");
  StepUntilPhase(GameplayPhases::Battle, 3);
  StepUntil([&] { return Now() - battleStart >= 3.1f; });
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Record Record_Short has no round 3; the opponent plays on from what it has"),
            1);
  int recordWarnings = 0;
  for (const engine::LogEntry& entry : log.Entries())
    recordWarnings += entry.level == LogLevel::Warning && entry.text.starts_with("Record ") ? 1 : 0;
  EXPECT_EQ(recordWarnings, 1);

  struct Expected {
    int round;
    int drone;
    float at;
  };
  // 0.2 s and 0.4 s: both due at the first check, released half a second apart, then again.
  // 1 s and 3 s (two Lancers): at 1 and 3 s, then from the start, at 4 s.
  const std::vector<Expected> expected = {
      {1, kSkimmer, 0.5f}, {1, kLancer, 1.0f}, {1, kSkimmer, 1.5f}, {1, kLancer, 2.0f}, {2, kSkimmer, 1.0f},
      {2, kLancer, 3.0f},  {2, kLancer, 3.0f}, {2, kSkimmer, 4.0f}, {2, kLancer, 6.0f}, {2, kLancer, 6.0f},
      {3, kSkimmer, 1.0f}, {3, kLancer, 3.0f}, {3, kLancer, 3.0f}};
  ASSERT_EQ(releases.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "release " << i);
    EXPECT_EQ(releases[i].round, expected[i].round);
    EXPECT_EQ(releases[i].drone, expected[i].drone);
    EXPECT_NEAR(releases[i].time, expected[i].at, 1.5f * kFrame);
  }
}

// Without a record the enemy builds nothing, is ready at once and the scripted waves fight for
// it; a record turns them off and is named in the log.
TEST_F(EnemyAITest, WithoutARecordTheScriptedWavesFightAndARecordTurnsThemOff) {
  auto* waves = enemy->GetComponent<EnemySpawner>();
  ASSERT_NE(waves, nullptr);
  EXPECT_NE(ai->Record(), nullptr) << "the match started with a shipped record";
  EXPECT_FALSE(waves->enabled());
  ai->Init(nullptr);
  EXPECT_EQ(ai->Record(), nullptr);
  EXPECT_TRUE(waves->enabled());

  engine::LogCapture log;
  PlayRecordSO record;
  record.RecordName = "Record_Named";
  Play(record);
  EXPECT_FALSE(waves->enabled());
  EXPECT_EQ(ai->EnemyName(), "Record_Named");
  EXPECT_EQ(log.Count(LogLevel::Info, fmt::format("Opponent replays Record_Named ({}, modifier {})",
                                                  Kelvora::ProgressionTierName(Player().CurrentBotTier),
                                                  Player().CurrentBotLevelMod)),
            1);
  // An empty record: its rounds are all missing, so the enemy is ready as soon as building begins.
  StepUntilPhase(GameplayPhases::Build, 1);
  Step();
  EXPECT_TRUE(match->IsEnemyBattleReady());
}

// The level rules: modules at clamp(1 + modifier, 0, N); drones at clamp(m + modifier, 0, N) for
// the player's meta level m of the producing module, fixed at the first request of the match
// (m = 0, with one error, for a drone no module produces).
TEST_F(EnemyAITest, ModuleAndDroneLevelsFollowTheModifier) {
  const int top = Registry().ShapesDB()->MaxMetaLevel();
  ASSERT_GE(top, 3);
  const struct {
    int modifier;
    int module;
  } modules[] = {{-3, 0}, {-1, 0}, {0, 1}, {1, 2}, {9, top}};
  for (const auto& c : modules) {
    Player().CurrentBotLevelMod = c.modifier;
    EXPECT_EQ(ai->EnemyModuleMetaLevel(), c.module) << "modifier " << c.modifier;
  }

  Play(PlayRecordSO{});
  const auto& drones = *Registry().DronesDB();
  Player().ModuleMetaLevel[kBreacherDock] = 2;
  Player().CurrentBotLevelMod = 1;
  EXPECT_EQ(ai->GetDroneMetaLevel(*drones.GetDroneByID(kBreacher)), 3);
  Player().CurrentBotLevelMod = -5;
  EXPECT_EQ(ai->GetDroneMetaLevel(*drones.GetDroneByID(kBreacher)), 3);
  EXPECT_EQ(ai->DroneMetaLevels().at(kBreacherDock), 3);

  engine::LogCapture log;
  Player().CurrentBotLevelMod = 2;
  EXPECT_EQ(ai->GetDroneMetaLevel(*drones.GetDroneByID(kShapelessDrone)), 2);
  EXPECT_EQ(ai->GetDroneMetaLevel(*drones.GetDroneByID(kShapelessDrone)), 2);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);

  // A new match starts a new cache; the level stops at the highest meta level.
  Play(PlayRecordSO{});
  EXPECT_EQ(ai->GetDroneMetaLevel(*drones.GetDroneByID(kBreacher)), std::min(2 + 2, top));
  Player().CurrentBotLevelMod = 9;
  Play(PlayRecordSO{});
  EXPECT_EQ(ai->GetDroneMetaLevel(*drones.GetDroneByID(kBreacher)), top);
  Player().CurrentBotLevelMod = -9;
  Play(PlayRecordSO{});
  EXPECT_EQ(ai->GetDroneMetaLevel(*drones.GetDroneByID(kBreacher)), 0);
}

// Seven Breachers (rows of 3) come as rows of 3, 3 and 1, each centred on the enemy's spawn
// point, later rows above the first, every drone at the given level, facing the player's ship
// and aiming beside it by its own offset from the enemy mothership.
TEST_F(EnemyAITest, AFormationGrowsUpwardInCentredRows) {
  Play(PlayRecordSO{});
  const auto& breacher = *Registry().DronesDB()->GetDroneByID(kBreacher);
  const float dx = breacher.definition.DroneFormationOffset;
  const float dy = breacher.definition.DroneFormationOffsetY;
  ASSERT_EQ(breacher.definition.MaxDronePerFormation, 3);
  const engine::Vec3 origin = enemy->droneSpawnPoint->transform().position();
  const engine::Vec3 aim = match->playerShip->transform().position();

  const std::size_t before = match->Drones().size();
  ai->SpawnInFormation(&breacher, 7, 4);
  ASSERT_EQ(match->Drones().size(), before + 7);
  const struct {
    float column;  // in steps of dx from the spawn point
    int row;
  } expected[] = {{-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 2}};
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(::testing::Message() << "drone " << i);
    const auto* drone = dynamic_cast<DroneShip*>(match->Drones()[before + i].get());
    ASSERT_NE(drone, nullptr);
    const engine::Vec3 at = drone->transform().position();
    EXPECT_NEAR(at.x, origin.x + dx * expected[i].column, 1e-4f);
    EXPECT_NEAR(at.y, origin.y + dy * static_cast<float>(expected[i].row), 1e-4f);
    EXPECT_EQ(drone->Faction, FactionType::Enemy);
    EXPECT_EQ(drone->Level(), 4);
    EXPECT_NEAR(drone->transform().localRotation(), std::atan2(aim.y - at.y, aim.x - at.x) * 57.29578f,
                1e-3f);
    // Handed over as drone.x - mothership.x; the drone mirrors it for the enemy's side.
    EXPECT_NEAR(drone->offsetDistance, -(at.x - enemy->transform().position().x), 1e-4f);
  }

  engine::LogCapture log;
  ai->SpawnInFormation(nullptr, 3, 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Drone or Ship reference is null."), 1);
  EXPECT_EQ(match->Drones().size(), before + 7);
}

}  // namespace
