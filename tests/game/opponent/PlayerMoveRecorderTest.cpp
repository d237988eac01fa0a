/*
 * Plays whole matches through the real boot and checks what the player move recorder leaves in
 * memory, on disk and in the list of play records. RecordedMatch drives a round in a fixed order:
 * StepIntoBuild, optionally PlaceAShape, then Ready, StepIntoBattle and WinBattle, because each
 * step waits for a state that the one before it brings about. The tests note times, coordinates
 * and ids from the live match, compare them with the recorder's Record(), and load the written
 * file back to expect an equal record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Keyboard.h"
#include "game/build/Shape.h"
#include "game/build/ShapeManager.h"
#include "game/build/grid/GridGenerator.h"
#include "game/combat/DroneDB.h"
#include "game/content/GameContent.h"
#include "game/content/PlayRecordContent.h"
#include "game/core/SOReferenceProvider.h"
#include "game/match/GameplayManager.h"
#include "game/opponent/PlayerMoveRecorder.h"
#include "game/opponent/PlayerRecordsDB.h"
#include "game/production/PlayerUnitSpawner.h"
#include "game/scenes/InitScene.h"
#include "game/ship/SpaceShip.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/Files.h"
#include "tools/autoplay/ScriptedMoves.h"

namespace {

namespace fs = std::filesystem;
using Kelvora::ESceneIndex;
using Kelvora::ShapeChangeType;
using Kelvora::Drovane::Gameplay::PlayerMoveRecorder;

// A missing folder counts as empty, so a test can ask before anything has been written. The paths
// are sorted because directory_iterator gives them in no particular order.
std::vector<fs::path> Files(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The real boot (launched to record, or not) into the menu, then PLAY into the game scene.
class RecordedMatch {
 public:
  explicit RecordedMatch(bool record) {
    // Must come before Boot(), or the options would arrive too late for the boot under test. The
    // flag is captured by value, so the callback does not depend on the constructor's parameter
    // still being alive.
    boot.scenes().RegisterScene(static_cast<int>(ESceneIndex::EInitScene), "InitScene",
                                [record](engine::Scene& scene) {
                                  Kelvora::InitSceneOptions options;
                                  options.recordMatches = record;
                                  Kelvora::BuildInitScene(scene, options);
                                });
    boot.Boot();
    EnterMatch();
  }

  // Needs the main menu on screen. Both pointers are looked up again because they refer to objects
  // of the game scene just entered, and rounds goes back to 0 because a new match counts its
  // rounds from 1 again.
  void EnterMatch() {
    boot.Tap(ESceneIndex::EMainMenu, "Play Button");
    boot.StepUntilFadedOut();
    match = GameplayManager::Instance();
    recorder = boot.Find(ESceneIndex::EGameScene, "GameplayManager")->GetComponent<PlayerMoveRecorder>();
    rounds = 0;
  }

  // Only returns false when the frames run out and reports nothing itself, so callers wrap it in
  // ASSERT_TRUE or EXPECT_TRUE.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 4000) {
    return boot.StepUntilReading(condition, maxFrames) > 0;
  }
  // Measured from the recorder's own phase start, so the result can be compared directly with the
  // timestamps in the record.
  float SincePhaseStart() { return boot.test.time().time() - recorder->PhaseStartTimeStamp(); }

  void StepIntoBuild() {
    ASSERT_TRUE(StepUntil([&] {
      // Looked up afresh each frame, since the object may not exist yet or may still be inactive.
      const engine::GameObject* controls = boot.Find(ESceneIndex::EGameScene, "Build Controls");
      return controls != nullptr && controls->activeInHierarchy();
    }));
    // An open tutorial screen stops the match clock, so waits on SincePhaseStart() would get
    // nowhere.
    boot.CloseTutorial();
  }
  // Drags the hand's first shape onto the first free cells; the shape placed.
  ::Shape* PlaceAShape() {
    // The hand must hold at least one shape, as front() of an empty list is undefined.
    ShapeManager& hand = *match->shapeManager;
    ::Shape* shape = hand.shapes().front().get();
    auto* anchor = Kelvora::ScriptedMoves::FreeAnchor(*shape, *match->playerShip->gridGenerator);
    // ASSERT macros cannot be used in a function that returns a value, so the failure is noted
    // here and null is returned for the caller to check.
    EXPECT_NE(anchor, nullptr);
    if (anchor == nullptr) return nullptr;
    Kelvora::ScriptedMoves::DragFirstSquareTo(boot.input, boot.test.world(), *shape,
                                              anchor->transform().position(), hand.dragOffset);
    EXPECT_TRUE(StepUntil([&] { return anchor->IsOccupied(); }, 30));
    // Read on the very frame the cell is seen occupied. One more step would add a whole frame, far
    // more than the 1e-4 s the tests allow.
    placedAt = SincePhaseStart();
    return shape;
  }
  void Ready() { boot.Tap(ESceneIndex::EGameScene, "Ready Button"); }
  void StepIntoBattle() {
    // Call this once per battle: the count must keep up with the match's round number. The first
    // call waits for round 1, the second for round 2, so a battle of another round cannot satisfy
    // the wait.
    const int round = ++rounds;
    ASSERT_TRUE(StepUntil([&] { return match->IsBattleRunning() && match->CurrentRound() == round; }));
    boot.CloseTutorial();
  }
  // Wins the running battle with the developer key.
  void WinBattle() {
    // One hit may not be enough, so the key is pressed up to three times with up to 10 frames
    // each. The inner wait's result is ignored because the final assertion decides.
    for (int press = 0; press < 3 && match->IsBattleRunning(); ++press) {
      boot.input.Press(engine::Key::KeypadPlus);
      boot.test.StepUntil([&] { return !match->IsBattleRunning(); }, 10);
    }
    ASSERT_FALSE(match->IsBattleRunning());
  }
  Kelvora::Content::PlayRecordRules Rules() {
    const auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
    return Kelvora::Content::MakePlayRecordRules(
        *registry->ShapesDB(), *registry->DronesDB(), registry->MaxShapeMergeLevel(),
        registry->SceneContent()->ships.enemy, registry->MaxBattleRounds());
  }
  fs::path Records() { return boot.data.path() / "records"; }

  kelvora_test::BootWorld boot;
  GameplayManager* match = nullptr;
  PlayerMoveRecorder* recorder = nullptr;
  int rounds = 0;
  // Seconds into the build phase of the latest placement; the next PlaceAShape() overwrites it, so
  // copy it first if it is needed later.
  float placedAt = 0.0f;
};

// Rounds 1 and 3 place a shape, round 2 nothing; battle 2 releases six drones 10 s in. Record mode
// plays all three rounds though the player has won two.
TEST(PlayerMoveRecorder, ARecordedMatchIsWrittenOnceWhole) {
  RecordedMatch run(true);
  ASSERT_NE(run.recorder, nullptr);
  ASSERT_TRUE(run.recorder->recording());
  const auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
  // The list may already hold records, so the test checks growth by one, not a total.
  const std::size_t listedBefore = registry->PlayRecordsDB()->PlayRecords.size();

  run.StepIntoBuild();
  // The recorder counts rounds from 0, while the match is at round 1.
  EXPECT_EQ(run.recorder->CurrentRound(), 0);
  // A wait well past zero shows that the timestamp is really taken from the phase clock.
  ASSERT_TRUE(run.StepUntil([&] { return run.SincePhaseStart() >= 3.5f; }));
  const ::Shape* first = run.PlaceAShape();
  ASSERT_NE(first, nullptr);
  const float firstAt = run.placedAt;
  const std::pair<int, int> firstCoords = first->Coords();
  const int firstId = first->ShapeID();
  run.Ready();
  run.StepIntoBattle();
  run.WinBattle();

  run.StepIntoBuild();
  run.Ready();
  run.StepIntoBattle();
  const Kelvora::Drovane::DroneTemplate& drone = registry->DronesDB()->Drones().front();
  ASSERT_TRUE(run.StepUntil([&] { return run.SincePhaseStart() >= 10.0f; }));
  // No frame is stepped between this reading and the signal below, so both see the same game time.
  const float releasedAt = run.SincePhaseStart();
  // Raises the spawn signal directly instead of waiting for production; the 6 and 2 must come back
  // as UnitCount and UnitLevel.
  Kelvora::Drovane::Gameplay::PlayerUnitSpawner::Instance()->OnUnitSpawns.Invoke(drone, 6, 2);
  run.WinBattle();

  run.StepIntoBuild();
  ASSERT_NE(run.PlaceAShape(), nullptr);
  const float thirdAt = run.placedAt;
  EXPECT_TRUE(Files(run.Records()).empty()) << "nothing is written before the match ends";
  run.Ready();
  run.StepIntoBattle();
  run.WinBattle();
  ASSERT_TRUE(run.StepUntil([&] { return !run.recorder->WrittenFile().empty(); }, 600));
  EXPECT_TRUE(run.match->IsGameOver());

  const Kelvora::Drovane::PlayRecordSO& record = *run.recorder->Record();
  ASSERT_EQ(record.BuildRoundDatas.size(), 3u);
  ASSERT_EQ(record.BattleRoundDatas.size(), 3u);
  ASSERT_EQ(record.BuildRoundDatas[0].ShapeChanges.size(), 1u);
  const Kelvora::Drovane::ShapeChangeData& placed = record.BuildRoundDatas[0].ShapeChanges[0];
  EXPECT_EQ(placed.ChangeType, ShapeChangeType::PLACED);
  EXPECT_EQ(placed.ShapeID, firstId);
  EXPECT_EQ(placed.Coords, (Kelvora::Drovane::RecordCoords{firstCoords.first, firstCoords.second}));
  EXPECT_EQ(placed.Level, 1);
  EXPECT_GE(placed.Timestamp, 3.5f);
  EXPECT_NEAR(placed.Timestamp, firstAt, 1e-4f);
  // An idle round still has its entry, only empty, which keeps later rounds at their own index.
  EXPECT_TRUE(record.BuildRoundDatas[1].ShapeChanges.empty());
  ASSERT_EQ(record.BuildRoundDatas[2].ShapeChanges.size(), 1u);
  EXPECT_NEAR(record.BuildRoundDatas[2].ShapeChanges[0].Timestamp, thirdAt, 1e-4f);
  EXPECT_TRUE(record.BattleRoundDatas[0].SpawnData.empty());
  ASSERT_EQ(record.BattleRoundDatas[1].SpawnData.size(), 1u);
  const Kelvora::Drovane::UnitSpawnData& release = record.BattleRoundDatas[1].SpawnData[0];
  EXPECT_EQ(release.DroneID, drone.DroneID());
  EXPECT_EQ(release.UnitCount, 6);
  EXPECT_EQ(release.UnitLevel, 2);
  EXPECT_NEAR(release.TimeStamp, releasedAt, 1e-4f);
  EXPECT_GE(release.TimeStamp, 10.0f);
  EXPECT_TRUE(record.BattleRoundDatas[2].SpawnData.empty());
  EXPECT_EQ(record.playerShapesUsed, Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData().PlayerDeck);

  const std::vector<fs::path> files = Files(run.Records());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(run.recorder->WrittenFile(), files[0]);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(Record_\d{8}T\d{6}Z\.json)")))
      << files[0];
  EXPECT_EQ(files[0].stem().string(), record.RecordName);
  EXPECT_TRUE(std::regex_match(record.RecordCreationTime, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
  EXPECT_GE(record.RecordID, 0);
  // Checks writing and loading together: the file must pass the match's rules and give back an
  // equal record.
  EXPECT_EQ(Kelvora::Content::LoadPlayRecord(files[0], run.Rules()), record);
  ASSERT_EQ(registry->PlayRecordsDB()->PlayRecords.size(), listedBefore + 1);
  EXPECT_EQ(*registry->PlayRecordsDB()->PlayRecords.back(), record);
}

// Another match of the same run starts a record of its own, and one left before its end leaves no
// file.
TEST(PlayerMoveRecorder, EveryFinishedMatchOfARunHasItsOwnFileAndALeftOneNone) {
  RecordedMatch run(true);
  // A failed ASSERT in here leaves only the lambda, not the test, so the file counts are asserted
  // again after each call.
  const auto playToTheEnd = [&](bool placeFirst) {
    for (int round = 0; round < 3; ++round) {
      run.StepIntoBuild();
      if (placeFirst && round == 0) {
        ASSERT_NE(run.PlaceAShape(), nullptr);
      }
      run.Ready();
      run.StepIntoBattle();
      run.WinBattle();
    }
    ASSERT_TRUE(run.StepUntil([&] { return !run.recorder->WrittenFile().empty(); }, 600));
  };
  playToTheEnd(true);
  const std::vector<fs::path> afterFirst = Files(run.Records());
  ASSERT_EQ(afterFirst.size(), 1u);
  const std::string firstBytes = kelvora_test::ReadBytes(afterFirst[0]);
  // Copied by value, since the recorder is looked up anew for the next match while this record is
  // still needed for comparison.
  const Kelvora::Drovane::PlayRecordSO first = *run.recorder->Record();

  ASSERT_TRUE(run.StepUntil(
      [&] {
        const engine::GameObject* button = run.boot.Find(ESceneIndex::EGameScene, "Continue Button");
        return button != nullptr && button->activeInHierarchy();
      },
      600));
  run.boot.Tap(ESceneIndex::EGameScene, "Continue Button");
  run.boot.StepUntilFadedOut();
  run.EnterMatch();
  ASSERT_TRUE(run.recorder->recording());
  // Places nothing, so a move carried over from the first match would show: that record has one
  // change in round 1, this one must have none.
  playToTheEnd(false);
  const std::vector<fs::path> afterSecond = Files(run.Records());
  ASSERT_EQ(afterSecond.size(), 2u);
  EXPECT_EQ(kelvora_test::ReadBytes(afterFirst[0]), firstBytes);
  const Kelvora::Drovane::PlayRecordSO& second = *run.recorder->Record();
  // The name is also the file's stem, so equal names would send both matches to the same file.
  EXPECT_NE(second.RecordName, first.RecordName);
  EXPECT_NE(second.RecordID, first.RecordID);
  EXPECT_EQ(second.BuildRoundDatas.size(), 3u);
  EXPECT_EQ(first.BuildRoundDatas.at(0).ShapeChanges.size(), 1u);
  EXPECT_TRUE(second.BuildRoundDatas.at(0).ShapeChanges.empty())
      << "the first match's moves stay in its record";
  EXPECT_EQ(Kelvora::Content::LoadPlayRecord(run.recorder->WrittenFile(), run.Rules()), second);

  // This win may fill a level and offer a chest first: straight back to the menu.
  kelvora_test::BootWorld::Request(ESceneIndex::EMainMenu);
  run.boot.StepUntilFadedOut();
  run.EnterMatch();
  run.StepIntoBuild();
  // Gives the abandoned record some content, so it is not dropped merely for being empty.
  run.PlaceAShape();
  // Capture starts just before leaving, so the count covers this departure alone.
  engine::LogCapture log;
  kelvora_test::BootWorld::Request(ESceneIndex::EMainMenu);
  run.boot.StepUntilFadedOut();
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "record of an unfinished match dropped"), 1);
  EXPECT_EQ(Files(run.Records()).size(), 2u);
}

// Record mode switched on after a plain boot takes effect from the next match.
TEST(PlayerMoveRecorder, ARunNotLaunchedToRecordRecordsOnlyOnceRecordModeIsSwitchedOn) {
  RecordedMatch run(false);
  auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
  EXPECT_FALSE(registry->RecordPlayer());
  ASSERT_NE(run.recorder, nullptr);
  EXPECT_FALSE(run.recorder->recording());
  EXPECT_EQ(run.recorder->Record(), nullptr);

  registry->SetRecordPlayer(true);
  kelvora_test::BootWorld::Request(ESceneIndex::EMainMenu);
  run.boot.StepUntilFadedOut();
  run.EnterMatch();
  // EnterMatch() has looked the recorder up again, so these checks concern the new match, not the
  // one left above.
  EXPECT_TRUE(run.recorder->recording());
  ASSERT_NE(run.recorder->Record(), nullptr);
}

}  // namespace
