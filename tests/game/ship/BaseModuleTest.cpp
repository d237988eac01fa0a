/*
 * Runs modules by hand through TickTime and checks how they charge, complete cycles and take their
 * levels. The two test modules at the top override hooks of BaseModule and BaseModule_Timed and
 * note the calls, so a test can read back what ran and when. The working order is Init with side,
 * shape id and level, then Activate, then ticks in seconds; ticks before Activate have no effect.
 * The fixture also resets the shared GameDataManager, from which a player's Init takes the meta
 * level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/FillBar.h"
#include "game/save/GameDataManager.h"
#include "game/ship/modules/BaseModule.h"
#include "game/ship/modules/BaseModule_Timed.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using Kelvora::Drovane::Gameplay::BaseModule;
using Kelvora::Drovane::Gameplay::BaseModule_Timed;
using Kelvora::Pelliq::GameDataManager;

// Counts its cycles and notes what it knew whenever its meta level was set.
struct CycleModule : BaseModule {
  struct MetaCall {
    int value;
    int levelAtCall;
    FactionType factionAtCall;
  };
  int cycles = 0;
  std::vector<MetaCall> metaCalls;

  // Notes the level and side as they stand before the base class runs, then passes the value on.
  // Without that last call MetaLevel() would not follow what Init or a test sets.
  void SetMetaLevel(int value) override {
    metaCalls.push_back({value, Level(), Faction()});
    BaseModule::SetMetaLevel(value);
  }

 protected:
  void OnCycleComplete() override { ++cycles; }
};

// Writes each hook into a journal.
struct WindowModule : BaseModule_Timed {
  std::vector<std::string> journal;

 protected:
  void OnActiveStateStart() override { journal.push_back("start"); }
  void OnActiveUpdate(float deltaTime) override { journal.push_back("update " + std::to_string(deltaTime)); }
  void OnCycleComplete() override { journal.push_back("complete"); }
};

// The save data sits in a singleton that outlives a test, so it is reset on both sides: meta
// levels recorded by one test must not reach the next.
struct ModuleFixture : ::testing::Test {
  ModuleFixture() { GameDataManager::ResetInstance(); }
  ~ModuleFixture() override { GameDataManager::ResetInstance(); }

  // A module on its own shape object, with a charge bar on a child.
  template <class T>
  T& Place(float cooldownBase, float cooldownStep = 0.0f) {
    engine::GameObject& shape = test.CreateObject("shape");
    T& module = shape.AddComponent<T>();
    module.cooldown = DerivativeValue{cooldownBase, cooldownStep, CalcType::Linear};
    module.progressBar = &shape.CreateChild("charge").AddComponent<engine::ui::FillBar>();
    return module;
  }

  static std::map<std::int32_t, std::int32_t>& RecordedMetaLevels() {
    return GameDataManager::GetInstance().PlayerData().ModuleMetaLevel;
  }

  kelvora_test::TestWorld test;
};

using BaseModuleTest = ModuleFixture;

TEST_F(BaseModuleTest, ChargesOnlyBetweenActivateAndDeactivate) {
  CycleModule& module = Place<CycleModule>(2.0f);
  module.Activate();
  module.TickTime(5.0f);
  EXPECT_EQ(module.cycles, 0) << "a module in hand has not been placed and never advances";

  module.Deactivate();
  module.Init(FactionType::Player, 4, 1);
  test.Step(3);
  for (int i = 0; i < 5; ++i) module.TickTime(1.0f);
  EXPECT_FLOAT_EQ(module.Ticker(), 0.0f) << "placed in the build phase, it waits for the battle";
  EXPECT_FLOAT_EQ(module.progressBar->fill(), 0.0f);
  EXPECT_EQ(module.cycles, 0);

  module.Activate();
  // 1.5 of 2 seconds fill the bar to 0.75. Had Deactivate kept that charge, the single second
  // after the next Activate would reach 2.5 and complete a cycle instead of leaving the ticker at
  // 1.
  module.TickTime(1.5f);
  EXPECT_FLOAT_EQ(module.progressBar->fill(), 0.75f);
  module.Deactivate();
  EXPECT_FLOAT_EQ(module.Ticker(), 0.0f);
  EXPECT_FLOAT_EQ(module.progressBar->fill(), 0.0f);
  module.Activate();
  module.TickTime(1.0f);
  EXPECT_FLOAT_EQ(module.Ticker(), 1.0f) << "the next battle starts from zero";
}

// The value a level gives is base + step x level; Cooldown() rounds it, GetCooldown() returns it
// as it is. A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. In the last case 6
// - 0.5 x 3 = 4.5 becomes 4, where rounding halves up would give 5.
TEST_F(BaseModuleTest, CooldownIsWholeSecondsRoundedHalfToEven) {
  struct Case {
    float base;
    float step;
    int level;
    float rounded;
    float display;
  };
  const Case cases[] = {
      {2.5f, 0.0f, 1, 2.0f, 2.5f},
      {3.5f, 0.0f, 1, 4.0f, 3.5f},
      {2.6f, 0.0f, 1, 3.0f, 2.6f},
      {6.0f, -0.5f, 3, 4.0f, 4.5f},
  };
  for (const Case& c : cases) {
    CycleModule& module = Place<CycleModule>(c.base, c.step);
    module.Init(FactionType::Enemy, 1, c.level);
    EXPECT_FLOAT_EQ(module.Cooldown(), c.rounded) << c.base << " at level " << c.level;
    EXPECT_FLOAT_EQ(module.GetCooldown(c.level), c.display) << c.base << " at level " << c.level;
  }
}

// Ticks of 0.9 s reach 2.7 on the third, past the cooldown of 2, and the 0.7 left over is thrown
// away. Carried over, it would finish the later cycles on ticks 5, 7 and 9 instead of 6 and 9.
TEST_F(BaseModuleTest, DropsTheOvershootAndCompletesAtMostOneCyclePerTick) {
  CycleModule& module = Place<CycleModule>(2.0f);
  module.Init(FactionType::Player, 1, 1);
  module.Activate();
  std::vector<int> completedOn;
  for (int tick = 1; tick <= 9; ++tick) {
    const int before = module.cycles;
    module.TickTime(0.9f);
    if (module.cycles != before) completedOn.push_back(tick);
    if (tick % 3 == 0) {
      EXPECT_FLOAT_EQ(module.progressBar->fill(), 0.0f) << "tick " << tick;
    }
  }
  EXPECT_EQ(completedOn, (std::vector<int>{3, 6, 9}));

  module.TickTime(30.0f);
  EXPECT_EQ(module.cycles, 4) << "a long frame completes one cycle, not fifteen";
  EXPECT_FLOAT_EQ(module.Ticker(), 0.0f);
}

// The cooldown is 7 - level, so 6 at level 1 and 5 at level 2. The 2.5 s charged before the
// upgrade stay, and another 2.5 s reach exactly 5, which already completes the cycle; the old
// length would still lack a second.
TEST_F(BaseModuleTest, UpgradeLevelShortensTheCycleWithoutRestartingIt) {
  CycleModule& module = Place<CycleModule>(7.0f, -1.0f);
  module.Init(FactionType::Player, 1, 1);
  EXPECT_FLOAT_EQ(module.Cooldown(), 6.0f);
  module.Activate();
  module.TickTime(2.5f);

  module.UpgradeLevel(1);
  EXPECT_EQ(module.Level(), 2);
  EXPECT_FLOAT_EQ(module.Cooldown(), 5.0f);
  EXPECT_FLOAT_EQ(module.Ticker(), 2.5f);
  EXPECT_TRUE(module.IsActive());
  module.TickTime(2.5f);
  EXPECT_EQ(module.cycles, 1) << "the running charge completes against the new length";
}

TEST_F(BaseModuleTest, PlayerInitReadsTheRecordBeforeLevelAndSideAreSet) {
  RecordedMetaLevels() = {{7, 3}};
  struct Case {
    int shapeID;
    int metaLevel;
  };
  for (const Case c : {Case{7, 3}, Case{8, 0}}) {
    CycleModule& module = Place<CycleModule>(2.0f);
    module.Init(FactionType::Player, c.shapeID, 2);
    EXPECT_EQ(module.ShapeID(), c.shapeID);
    EXPECT_EQ(module.MetaLevel(), c.metaLevel);
    ASSERT_EQ(module.metaCalls.size(), 1u);
    EXPECT_EQ(module.metaCalls[0].value, c.metaLevel);
    // Level 0 and FactionType::Null are the values before Init has assigned its arguments, so they
    // show that Init sets the meta level first.
    EXPECT_EQ(module.metaCalls[0].levelAtCall, 0);
    EXPECT_EQ(module.metaCalls[0].factionAtCall, FactionType::Null);
    EXPECT_EQ(module.Level(), 2);
    EXPECT_EQ(module.Faction(), FactionType::Player);
  }
  EXPECT_EQ(RecordedMetaLevels(), (std::map<std::int32_t, std::int32_t>{{7, 3}}))
      << "a shape id without an entry is read, not added";

  CycleModule& replaced = Place<CycleModule>(2.0f);
  replaced.Init(FactionType::Player, 7, 1);
  RecordedMetaLevels()[7] = 5;
  replaced.Init(FactionType::Player, 7, 1);
  EXPECT_EQ(replaced.MetaLevel(), 5) << "every Init reads the record again";
}

TEST_F(BaseModuleTest, EnemyKeepsTheMetaLevelSetBeforeInit) {
  RecordedMetaLevels() = {{7, 3}};
  CycleModule& module = Place<CycleModule>(2.0f);
  // Set before Init, since Init for an enemy ignores the record; 6 must survive although shape 7
  // is recorded at 3.
  module.SetMetaLevel(6);
  module.Init(FactionType::Enemy, 7, 1);
  EXPECT_EQ(module.MetaLevel(), 6);
  EXPECT_EQ(module.metaCalls.size(), 1u) << "Init leaves the enemy's meta level alone";
  EXPECT_EQ(module.Faction(), FactionType::Enemy);
}

using TimedModuleTest = ModuleFixture;

struct TimedState {
  std::vector<std::string> journal;
  bool inWindow;
  float charge;
  float window;
};

// With half-second ticks the 2 s charge takes four of them, and the fourth opens the window
// without spending any of it. The window bar then drains from 0.75 to 0 over four more while the
// charge bar stays full. The last window tick runs the update hook before the completion hook, and
// the tick after it charges from zero again.
TEST_F(TimedModuleTest, ChargesThenRunsTheWindowThenCompletes) {
  WindowModule& module = Place<WindowModule>(2.0f);
  module.activeDuration = DerivativeValue{1.5f, 0.0f, CalcType::Linear};  // rounds to 2
  module.activeProgressBar = &module.gameObject().CreateChild("window").AddComponent<engine::ui::FillBar>();
  module.Init(FactionType::Player, 1, 1);
  EXPECT_FLOAT_EQ(module.ActiveStateDuration(), 2.0f);
  EXPECT_FLOAT_EQ(module.GetActivetime(1), 1.5f);
  module.Activate();

  const std::string update = "update " + std::to_string(0.5f);
  const std::vector<TimedState> expected = {
      {{}, false, 0.25f, 0.0f},      {{}, false, 0.5f, 0.0f},
      {{}, false, 0.75f, 0.0f},      {{"start"}, true, 1.0f, 0.0f},
      {{update}, true, 1.0f, 0.75f}, {{update}, true, 1.0f, 0.5f},
      {{update}, true, 1.0f, 0.25f}, {{update, "complete"}, false, 1.0f, 0.0f},
      {{}, false, 0.25f, 0.0f},
  };
  for (std::size_t tick = 0; tick < expected.size(); ++tick) {
    module.journal.clear();
    module.TickTime(0.5f);
    const TimedState& want = expected[tick];
    EXPECT_EQ(module.journal, want.journal) << "tick " << tick + 1;
    EXPECT_EQ(module.IsInActiveState(), want.inWindow) << "tick " << tick + 1;
    EXPECT_FLOAT_EQ(module.progressBar->fill(), want.charge) << "tick " << tick + 1;
    EXPECT_FLOAT_EQ(module.activeProgressBar->fill(), want.window) << "tick " << tick + 1;
  }
}

// At level 1 the charge takes 7 - 1 = 6 s and the window 2 + 1 = 3 s, so the second tick is one
// second into the window. Level 2 changes the lengths to 5 and 4 but leaves both timers: the
// ticker stays at 6, above the new cooldown.
TEST_F(TimedModuleTest, UpgradeLevelKeepsTheOpenWindow) {
  WindowModule& module = Place<WindowModule>(7.0f, -1.0f);
  module.activeDuration = DerivativeValue{2.0f, 1.0f, CalcType::Linear};
  module.Init(FactionType::Player, 1, 1);
  module.Activate();
  module.TickTime(6.0f);
  module.TickTime(1.0f);
  ASSERT_TRUE(module.IsInActiveState());

  module.UpgradeLevel(1);
  EXPECT_FLOAT_EQ(module.Cooldown(), 5.0f);
  EXPECT_FLOAT_EQ(module.ActiveStateDuration(), 4.0f);
  EXPECT_TRUE(module.IsInActiveState());
  EXPECT_FLOAT_EQ(module.ActiveTimer(), 1.0f);
  EXPECT_FLOAT_EQ(module.Ticker(), 6.0f);
}

// The window is left one second in, with two to go. The next battle has to charge the full 2 s
// again before the start hook runs.
TEST_F(TimedModuleTest, DeactivatedInTheWindowStartsTheNextBattleCharging) {
  WindowModule& module = Place<WindowModule>(2.0f);
  module.activeDuration = DerivativeValue{3.0f, 0.0f, CalcType::Linear};
  module.Init(FactionType::Enemy, 1, 1);
  module.Activate();
  module.TickTime(2.0f);
  module.TickTime(1.0f);
  ASSERT_TRUE(module.IsInActiveState());

  module.Deactivate();
  EXPECT_FALSE(module.IsInActiveState());
  EXPECT_FLOAT_EQ(module.ActiveTimer(), 0.0f);
  EXPECT_FLOAT_EQ(module.Ticker(), 0.0f);
  EXPECT_FLOAT_EQ(module.progressBar->fill(), 0.0f);

  module.Activate();
  // Drops the hooks of the first battle, so the journal shows just what the second one runs.
  module.journal.clear();
  module.TickTime(1.0f);
  EXPECT_TRUE(module.journal.empty()) << "no window hook runs while charging";
  EXPECT_FLOAT_EQ(module.Ticker(), 1.0f);
  EXPECT_FLOAT_EQ(module.progressBar->fill(), 0.5f);
  module.TickTime(1.0f);
  EXPECT_EQ(module.journal, (std::vector<std::string>{"start"}));
}

}  // namespace
