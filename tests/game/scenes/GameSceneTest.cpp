#include <gtest/gtest.h>

#include <algorithm>
#include <source_location>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Text.h"
#include "game/build/Shape.h"
#include "game/build/ShapeManager.h"
#include "game/build/ShapesDBSO.h"
#include "game/build/grid/GridGenerator.h"
#include "game/combat/DroneDB.h"
#include "game/core/SOReferenceProvider.h"
#include "game/match/GameplayManager.h"
#include "game/meta/screens/UIChestCard.h"
#include "game/meta/screens/UIGameOver.h"
#include "game/opponent/EnemyAI.h"
#include "game/production/PlayerUnitSpawner.h"
#include "game/production/UICardHolder.h"
#include "game/save/BlobJson.h"
#include "game/save/GameDataManager.h"
#include "game/ship/SpaceShip.h"
#include "tests/game/shell/BootWorld.h"
#include "tests/support/ContentCopy.h"
#include "tests/support/Files.h"
#include "tools/autoplay/ScriptedMoves.h"

namespace {

using Kelvora::ESceneIndex;
using Kelvora::GameplayPhases;
using kelvora_test::BootWorld;

// The unit bay of the starting deck.
constexpr int kSkimmerBay = 20;

// The real boot into the menu, then PLAY into the game scene, stepped at the application's
// frame step.
class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    // The same hands every run.
    engine::Random::Seed(11);
    boot.Boot();
    boot.Tap(ESceneIndex::EMainMenu, "Play Button");
    boot.StepUntilFadedOut();
    match = GameplayManager::Instance();
  }

  // Fails the test (at the caller's line, through the trace) when `condition` never holds.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 4000,
                 const std::source_location where = std::source_location::current()) {
    const bool happened = boot.StepUntilReading(condition, maxFrames) > 0;
    EXPECT_TRUE(happened) << "never happened (line " << where.line() << ")";
    return happened;
  }
  bool Shown(const std::string& name) {
    const engine::GameObject* object = boot.Find(ESceneIndex::EGameScene, name);
    return object != nullptr && object->activeInHierarchy();
  }
  void StepIntoBuild() {
    StepUntil([&] { return Shown("Build Controls"); });
    // A new player's first build opens the placement screen; it is read and closed.
    boot.CloseTutorial();
  }
  // Waits for the battle (the opponent, with no record to replay, is ready from the start; the
  // battle follows the player's READY or the end of the countdown), then ends it with the developer key
  // `key`, pressed again when a shield took part of the first hit.
  void WinOrLoseRound(engine::Key key) {
    const int round = ++battles;
    StepUntil([&] { return match->IsBattleRunning() && match->CurrentRound() == round; });
    // The first battle opens the unit screen; it is read and closed.
    boot.CloseTutorial();
    SCOPED_TRACE(::testing::Message() << "round " << round);
    for (int press = 0; press < 3 && match->IsBattleRunning(); ++press) {
      boot.input.Press(key);
      boot.test.StepUntil([&] { return !match->IsBattleRunning(); }, 10);
    }
    EXPECT_FALSE(match->IsBattleRunning());
  }

  Kelvora::Drovane::UIGameOver& Screen() {
    return *boot.Find(ESceneIndex::EGameScene, "Game Over Screen")
                ->GetComponent<Kelvora::Drovane::UIGameOver>();
  }
  // Readies with an empty ship and wins the match 2-0 with the developer key.
  void WinTheMatch() {
    for (int round = 0; round < 2; ++round) {
      StepIntoBuild();
      boot.Tap(ESceneIndex::EGameScene, "Ready Button");
      WinOrLoseRound(engine::Key::KeypadPlus);
    }
  }
  Kelvora::SaveSystem::UserDataBlob& Record() {
    return Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData();
  }
  Kelvora::SaveSystem::UserDataBlob Saved() {
    return Kelvora::SaveSystem::UserDataFromJson(
        kelvora_test::ReadBytes(boot.data.path() / "user-data.json"));
  }

  BootWorld boot;
  GameplayManager* match = nullptr;
  int battles = 0;
};

TEST_F(GameSceneTest, BuildsBothShipsOneAboveTheOtherAndTheHudFromContent) {
  ASSERT_NE(match, nullptr);
  Kelvora::Drovane::Gameplay::SpaceShip* player = match->playerShip.get();
  Kelvora::Drovane::Gameplay::SpaceShip* enemy = match->enemyShip.get();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(enemy, nullptr);
  EXPECT_GT(enemy->transform().position().y, player->transform().position().y);
  for (auto* ship : {player, enemy}) {
    ASSERT_NE(ship->gridGenerator.get(), nullptr);
    EXPECT_EQ(ship->gridGenerator->rows, 6);
    EXPECT_EQ(ship->gridGenerator->columns, 8);
  }
  EXPECT_EQ(match->hPBars_player.size(), 3u);
  EXPECT_EQ(match->hPBars_enemy.size(), 3u);
  EXPECT_EQ(match->ScorePointsPlayer().size(), 3u);
  EXPECT_EQ(match->ScorePointsEnemy().size(), 3u);
  EXPECT_EQ(match->txt_name_plyr->text, "You");
  EXPECT_EQ(match->txt_lvl_plyr->text, "level 1");
  EXPECT_FLOAT_EQ(match->settings.buildPhaseDuration, 30.0f);

  // Nothing to build with before the build phase; then the hand and the controls come together.
  EXPECT_FALSE(Shown("Build Controls"));
  EXPECT_FALSE(Shown("Recycler"));
  StepIntoBuild();
  EXPECT_EQ(match->CurrentPhase(), GameplayPhases::Build);
  EXPECT_TRUE(Shown("Recycler"));
  EXPECT_EQ(match->shapeManager->shapes().size(), 3u);
}

// The voices of the match's music now playing.
std::vector<engine::AudioVoice> MusicVoices(BootWorld& boot) {
  std::vector<engine::AudioVoice> music;
  for (const engine::AudioVoice& voice :
       boot.test.world().GetSubsystem<engine::AudioSystem>()->PlayingVoices()) {
    if (voice.clip != nullptr && voice.clip->name == "music_loop") music.push_back(voice);
  }
  return music;
}

TEST_F(GameSceneTest, TheMatchPlaysItsMusicOnceQuietlyAndLeavingStopsIt) {
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(::testing::Message() << "match " << visit);
    boot.test.Step(3);
    const std::vector<engine::AudioVoice> music = MusicVoices(boot);
    ASSERT_EQ(music.size(), 1u) << "one player, started once";
    EXPECT_TRUE(music[0].loop);
    EXPECT_FLOAT_EQ(music[0].volume, 0.4f);
    EXPECT_EQ(music[0].group, engine::AudioGroup::Music) << "the music setting's volume applies";

    boot.Tap(ESceneIndex::EGameScene, "Pause Button");
    boot.test.Step(3);
    EXPECT_EQ(MusicVoices(boot).size(), 1u) << "the pause holds the match, not its music";
    boot.Tap(ESceneIndex::EGameScene, "Leave Button");
    boot.StepUntilFadedOut();
    ASSERT_TRUE(boot.IsLoaded(ESceneIndex::EMainMenu));
    // The match's music went with its scene; the menu plays its own, quieter.
    const std::vector<engine::AudioVoice> menuMusic = MusicVoices(boot);
    ASSERT_EQ(menuMusic.size(), 1u) << "the match's music goes with its scene";
    EXPECT_FLOAT_EQ(menuMusic[0].volume, 0.3f);
    EXPECT_EQ(menuMusic[0].group, engine::AudioGroup::Music);

    boot.Tap(ESceneIndex::EMainMenu, "Play Button");
    boot.StepUntilFadedOut();
  }
}

// The scene takes what the boot read: files changed or gone since then are not read again.
TEST(GameScene, IsBuiltFromTheContentReadAtBoot) {
  kelvora_test::ContentCopy copy;
  BootWorld boot;
  boot.env.Set("KELVORA_CONTENT_DIR", copy.path().c_str());
  boot.Boot();
  std::filesystem::remove(copy.File("ships.json"));
  copy.Set("match.json", "/PlayerName", 7);
  boot.Tap(ESceneIndex::EMainMenu, "Play Button");
  boot.StepUntilFadedOut();

  const GameplayManager* match = GameplayManager::Instance();
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->txt_name_plyr->text, "You");
  EXPECT_FLOAT_EQ(match->settings.battlePhaseDuration, 90.0f);
  ASSERT_NE(match->playerShip.get(), nullptr);
  EXPECT_EQ(match->playerShip->gridGenerator->rows, 6);
}

TEST_F(GameSceneTest, APlayerPlacesAShapeReadiesAndPlaysTheMatchToItsResult) {
  StepIntoBuild();
  ShapeManager& hand = *match->shapeManager;
  ::Shape* shape = hand.shapes().front().get();
  const auto* anchor = Kelvora::ScriptedMoves::FreeAnchor(*shape, *match->playerShip->gridGenerator);
  ASSERT_NE(anchor, nullptr);
  Kelvora::ScriptedMoves::DragFirstSquareTo(boot.input, boot.test.world(), *shape,
                                            anchor->transform().position(), hand.dragOffset);
  StepUntil([&] { return anchor->IsOccupied(); }, 30);

  boot.Tap(ESceneIndex::EGameScene, "Ready Button");
  StepUntil([&] { return match->IsPlayerBattleReady(); }, 10);
  EXPECT_TRUE(Shown("Player Ready"));
  EXPECT_FALSE(Shown("Build Controls"));
  // The opponent replays its recorded build; the battle waits until that is done.
  const auto* opponent =
      boot.Find(ESceneIndex::EGameScene, "Enemy AI")->GetComponent<Kelvora::Drovane::Gameplay::EnemyAI>();
  ASSERT_NE(opponent->Record(), nullptr);
  EXPECT_EQ(Shown("Waiting"), !match->IsEnemyBattleReady());
  StepUntil([&] { return match->IsEnemyBattleReady(); }, 60 * 30);

  WinOrLoseRound(engine::Key::KeypadPlus);
  EXPECT_EQ(match->PlayerScore(), 1);
  WinOrLoseRound(engine::Key::KeypadMinus);
  EXPECT_EQ(match->EnemyScore(), 1);
  WinOrLoseRound(engine::Key::KeypadPlus);
  EXPECT_TRUE(match->IsGameOver());

  StepUntil([&] { return Shown("Game Over"); }, 300);
  const Kelvora::Drovane::UIGameOver& screen = Screen();
  EXPECT_TRUE(Shown("Win Panel"));
  EXPECT_FALSE(Shown("Lose Panel"));
  EXPECT_EQ(screen.winTitle->text, "Victory");
  EXPECT_EQ(screen.playerName->text, "YOU");
  // PLAY matched an opponent: the screen names the one the match header named.
  EXPECT_FALSE(Record().CurrentBotName.empty());
  EXPECT_EQ(screen.enemyName->text, Record().CurrentBotName);
  EXPECT_EQ(screen.enemyName->text, match->txt_name_opp->text);
  EXPECT_TRUE(Shown("Replayed Game"));
  EXPECT_EQ(screen.recordText->text, "Replayed game: " + opponent->EnemyName());
  ASSERT_EQ(screen.playerHPBars.size(), 3u);
  ASSERT_EQ(screen.enemyHPBars.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(screen.playerHPBars[i]->color(), i < 2 ? screen.hpFilled_player : screen.hpEmpty) << i;
    EXPECT_EQ(screen.enemyHPBars[i]->color(), i < 1 ? screen.hpFilled_enemy : screen.hpEmpty) << i;
  }
  EXPECT_NE(screen.hpFilled_player, screen.hpFilled_enemy);
  // A new player's first win fills no level: no chest, the plain way on.
  StepUntil([&] { return Shown("Continue Button"); }, 200);
  EXPECT_FALSE(Shown("Chest Button"));
  EXPECT_EQ(screen.xpLevel->text, "1");
  EXPECT_EQ(Saved().CurrentXP, screen.outcome()->XPGain);
  boot.Tap(ESceneIndex::EGameScene, "Continue Button");
  boot.StepUntilFadedOut();
  EXPECT_TRUE(boot.IsLoaded(ESceneIndex::EMainMenu));
  EXPECT_FALSE(boot.IsLoaded(ESceneIndex::EGameScene));
}

// The whole outcome is saved the moment the match ends, before the screen shows any of it; a second
// game over grants nothing more. The chest's cards come face up one by one, the unlock first, and
// CONTINUE leads back to the menu.
TEST_F(GameSceneTest, AWinThatFillsALevelSavesEverythingAtOnceAndRevealsTheChestCardByCard) {
  Record().CurrentXP = Record().TargetXP - 1;
  // An opponent without a name (an empty name list) shows the match header's placeholder.
  Record().CurrentBotName.clear();
  WinTheMatch();
  Kelvora::Drovane::UIGameOver& screen = Screen();
  StepUntil([&] { return screen.outcome().has_value(); }, 300);
  ASSERT_TRUE(screen.outcome().has_value());
  EXPECT_EQ(screen.enemyName->text, "Opponent");
  const Kelvora::Drovane::MatchOutcome outcome = *screen.outcome();
  EXPECT_FALSE(screen.xpShown()) << "the bar has not run yet";
  const Kelvora::SaveSystem::UserDataBlob saved = Saved();
  EXPECT_EQ(saved.XPLevel, 1);
  EXPECT_EQ(saved.CurrentXP, outcome.XPGain - 1);
  EXPECT_EQ(saved.TargetXP, 125);
  EXPECT_EQ(saved.Currencies[2], outcome.Gems) << "the gems in the same save";
  EXPECT_GE(outcome.Gems, 8);
  // The starting seven, and the catalogue's eighth module.
  EXPECT_EQ(saved.UnlockedModules.size(), 8u);
  EXPECT_EQ(saved.UnlockedModules.back(), 7);
  ASSERT_EQ(outcome.Cards.size(), 3u);
  for (const Kelvora::Drovane::ChestCardGrant& card : outcome.Cards)
    EXPECT_EQ(saved.ModuleUpgradeCards.at(card.ModuleId), card.Count) << card.ModuleId;

  const std::string file = kelvora_test::ReadBytes(boot.data.path() / "user-data.json");
  EventController::TriggerEvent(EventID::EVENT_GAME_OVER, std::any(true));
  boot.test.Step();
  EXPECT_EQ(kelvora_test::ReadBytes(boot.data.path() / "user-data.json"), file) << "granted once";
  EXPECT_EQ(screen.outcome()->Gems, outcome.Gems);

  StepUntil([&] { return Shown("Chest Button"); }, 200);
  EXPECT_FALSE(Shown("Continue Button"));
  EXPECT_EQ(screen.xpLevel->text, "2");
  EXPECT_FALSE(Shown("Chest"));
  boot.Tap(ESceneIndex::EGameScene, "Chest Button");
  StepUntil([&] { return Shown("Chest"); }, 10);
  const auto& cards = screen.chestCards();
  ASSERT_EQ(cards.size(), 3u);
  const Kelvora::Drovane::UIChestCard& unlock = *cards[0];
  EXPECT_TRUE(unlock.isModuleUnlock());
  EXPECT_EQ(unlock.moduleId(), 7);
  EXPECT_EQ(unlock.txt_ModuleName->text, "Repair Bay");
  EXPECT_EQ(unlock.txt_Count->text, "+1");
  EXPECT_EQ(unlock.txt_Level->text, "Level - 1");
  EXPECT_EQ(unlock.txt_Progress->text, "1/2");
  EXPECT_TRUE(unlock.newLabel->activeSelf());
  EXPECT_FALSE(cards[1]->newLabel->activeSelf());
  // Face down until each one's turn, in order.
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(cards[i]->revealed());
    StepUntil([&] { return cards[i]->revealed(); }, 120);
    for (std::size_t later = i + 1; later < cards.size(); ++later) EXPECT_FALSE(cards[later]->revealed());
    EXPECT_FALSE(Shown("Chest Continue Button"));
  }
  StepUntil([&] { return Shown("Chest Continue Button"); }, 60);
  for (const char* button : {"Continue Button", "Chest Button", "Chest Continue Button"}) {
    const engine::CanvasRect rect =
        boot.Find(ESceneIndex::EGameScene, button)->GetComponent<engine::ui::RectTransform>()->canvasRect();
    EXPECT_GE(std::min(rect.width, rect.height), 150.0f) << button;
  }
  boot.Tap(ESceneIndex::EGameScene, "Chest Continue Button");
  boot.StepUntilFadedOut();
  EXPECT_TRUE(boot.IsLoaded(ESceneIndex::EMainMenu));
  EXPECT_EQ(Saved().XPLevel, 1);
}

// A card shows the module's icon, a unit bay's drone beside it, and the cards held against the next
// upgrade: the arrow once they cover it, nothing to count towards at the top meta level.
TEST_F(GameSceneTest, AChestCardShowsTheModuleItsDroneAndHowFarItsCardsGo) {
  using Kelvora::Drovane::UIChestCard;
  const auto* registry = Kelvora::Helper::SOReferenceProvider::Instance();
  const Kelvora::Drovane::ShapesDBSO& shapes = *registry->ShapesDB();
  const std::string scout = registry->DronesDB()->GetDroneByID(1)->definition.DisplayIcon;
  struct Case {
    int module, metaLevel, cards;
    const char* progress;
    bool arrow, full;
    std::string droneIcon;
  };
  const Case cases[] = {
      {kSkimmerBay, 0, 3, "3/2", true, true, scout},
      {1, 1, 2, "2/5", false, false, ""},
      {2, 4, 7, "MAX", false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    Record().ModuleMetaLevel[c.module] = c.metaLevel;
    Record().ModuleUpgradeCards[c.module] = c.cards;
    UIChestCard& card = Screen().chestCardTemplate->Instantiate(
        boot.Loaded(ESceneIndex::EGameScene).CreateObject("Cards").transform());
    card.Init(false, *shapes.GetShape(c.module), 2);
    EXPECT_EQ(card.txt_Progress->text, c.progress);
    EXPECT_EQ(card.txt_Level->text, "Level - " + std::to_string(c.metaLevel + 1));
    EXPECT_EQ(card.txt_Count->text, "+2");
    EXPECT_EQ(card.arrow->activeSelf(), c.arrow);
    EXPECT_EQ(card.progress->fillColor(), c.full ? card.progress_full : card.progress_partial);
    EXPECT_EQ(card.moduleIcon->sprite, shapes.GetShape(c.module)->definition.glyph);
    EXPECT_EQ(card.unitIcon->gameObject().activeSelf(), !c.droneIcon.empty());
    EXPECT_EQ(card.unitIcon->sprite, c.droneIcon);
    EXPECT_FALSE(card.revealed());
    EXPECT_FALSE(card.face->activeSelf()) << "face down until revealed";
  }
}

// A unit bay placed in the build phase makes its card in the battle, in the hand's place over the
// caption; its drones wait there until a tap on the card launches them.
TEST_F(GameSceneTest, AUnitBayFillsItsCardInTheBattleAndATapLaunchesItsDrones) {
  using Kelvora::Drovane::Gameplay::PlayerUnitSpawner;
  using Kelvora::Drovane::Gameplay::SpawnData;
  StepIntoBuild();
  ShapeManager& hand = *match->shapeManager;
  // Reroll until a Skimmer Bay is dealt; a new player's coins pay for a few.
  for (int reroll = 0; reroll < 4; ++reroll) {
    if (std::any_of(hand.shapes().begin(), hand.shapes().end(),
                    [](const auto& shape) { return shape && shape->ShapeID() == kSkimmerBay; }))
      break;
    boot.Tap(ESceneIndex::EGameScene, "Reroll Button");
    boot.test.Step(30);
  }
  ::Shape* bay = nullptr;
  for (const auto& shape : hand.shapes()) {
    if (shape && shape->ShapeID() == kSkimmerBay) bay = shape.get();
  }
  ASSERT_NE(bay, nullptr) << "no Skimmer Bay was dealt";
  const auto* anchor = Kelvora::ScriptedMoves::FreeAnchor(*bay, *match->playerShip->gridGenerator);
  ASSERT_NE(anchor, nullptr);
  Kelvora::ScriptedMoves::DragFirstSquareTo(boot.input, boot.test.world(), *bay,
                                            anchor->transform().position(), hand.dragOffset);
  StepUntil([&] { return anchor->IsOccupied(); }, 30);
  boot.Tap(ESceneIndex::EGameScene, "Ready Button");

  StepUntil([&] { return match->IsBattleRunning(); });
  const PlayerUnitSpawner* producer = PlayerUnitSpawner::Instance();
  ASSERT_NE(producer, nullptr);
  ASSERT_EQ(producer->SpawnDatas().size(), 1u);
  const SpawnData& data = producer->SpawnDatas().front();
  ASSERT_NE(data.CardHolder.get(), nullptr);
  EXPECT_FALSE(Shown("Battle Caption")) << "the card row takes its place";
  StepUntil([&] { return data.SpawnCount >= 2; }, 60 * 20);
  const engine::CanvasRect card = data.CardHolder->GetComponent<engine::ui::RectTransform>()->canvasRect();
  EXPECT_GE(card.y, 1540.0f);
  EXPECT_LE(card.y + card.height, 1840.0f);
  EXPECT_TRUE(producer->SpawnedDrones().empty());
  const int waiting = data.SpawnCount;
  boot.input.Tap(0, {card.x + card.width / 2.0f, card.y + card.height / 2.0f}, engine::TouchSpace::Canvas);
  StepUntil([&] { return data.SpawnCount == 0; }, 10);
  EXPECT_EQ(producer->SpawnedDrones().size(), static_cast<std::size_t>(waiting));
}

TEST_F(GameSceneTest, PauseFreezesTheCountdownUntilResumedEscapeTogglesItAndLeavingUnpauses) {
  StepIntoBuild();
  boot.Tap(ESceneIndex::EGameScene, "Pause Button");
  StepUntil([] { return GameplayManager::IsGamePaused(); }, 10);
  EXPECT_TRUE(Shown("Pause"));
  const float frozen = match->Timer();
  boot.test.Step(120);
  EXPECT_FLOAT_EQ(match->Timer(), frozen);

  boot.Tap(ESceneIndex::EGameScene, "Resume Button");
  StepUntil([] { return !GameplayManager::IsGamePaused(); }, 10);
  boot.test.Step(60);
  EXPECT_LT(match->Timer(), frozen - 0.5f);

  // Escape opens and closes the card as well.
  boot.input.Press(engine::Key::Escape);
  StepUntil([&] { return GameplayManager::IsGamePaused() && Shown("Pause"); }, 10);
  boot.input.Press(engine::Key::Escape);
  StepUntil([&] { return !GameplayManager::IsGamePaused() && !Shown("Pause"); }, 10);

  boot.Tap(ESceneIndex::EGameScene, "Pause Button");
  boot.test.Step(3);
  boot.Tap(ESceneIndex::EGameScene, "Leave Button");
  boot.StepUntilFadedOut();
  EXPECT_FALSE(GameplayManager::IsGamePaused());
  EXPECT_TRUE(boot.IsLoaded(ESceneIndex::EMainMenu));
}

}  // namespace
