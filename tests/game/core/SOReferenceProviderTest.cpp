/*
 * Checks the registry component that fills in the player's XP target at boot, hands out random
 * names and runs delayed calls. The fixture puts it beside a name reader on one object, configures
 * it from the content config with a known XP curve and gives the save manager a blank record.
 * StartProcess reads the level from that record and writes the target back into it, so the tests
 * set the record first and inspect it afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/ContentFiles.h"
#include "game/content/ConfigLoader.h"
#include "game/core/NameReader.h"
#include "game/core/SOReferenceProvider.h"
#include "game/save/GameDataManager.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Helper::SOReferenceProvider;
using Kelvora::SaveSystem::UserDataBlob;

struct SOReferenceProviderTest : ::testing::Test {
  kelvora_test::TestWorld test{0.1f};
  engine::GameObject& object = test.CreateObject("registry");
  SOReferenceProvider& provider = object.AddComponent<SOReferenceProvider>();
  Kelvora::Drovane::NameReader& names = object.AddComponent<Kelvora::Drovane::NameReader>();

  void SetUp() override {
    Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    // Switched on so that the loading step has something to clear.
    settings.RecordPlayer = true;
    settings.PlayerXP = Kelvora::DerivativeValue(100.0f, 50.0f, Kelvora::CalcType::Linear);
    provider.Configure(settings);
    provider.SetFakeNameReader(&names);
    // The manager is a singleton that outlives the test, so each test starts from a fresh record.
    Kelvora::Pelliq::GameDataManager::GetInstance().SetPlayerData(UserDataBlob{});
  }
  UserDataBlob& record() { return Kelvora::Pelliq::GameDataManager::GetInstance().PlayerData(); }
};

TEST_F(SOReferenceProviderTest, LoadingStepClearsRecordModeAndFillsTheTarget) {
  record().XPLevel = 2;
  int completions = 0;
  EXPECT_FLOAT_EQ(provider.Progress(), 0.0f);
  provider.StartProcess([&] {
    ++completions;
    EXPECT_FLOAT_EQ(provider.Progress(), 1.0f) << "progress is 1 before the callback runs";
  });
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(provider.RecordPlayer()) << "record mode is off after boot even when authored on";
  // Level 2 on the linear curve gives 100 + 50 * 2 = 200. The argument -1 below stands for the
  // saved level, here also 2.
  EXPECT_EQ(record().TargetXP, 200);
  EXPECT_EQ(provider.GetPlayerTargetXP(-1), provider.GetPlayerTargetXP(2));
  EXPECT_FALSE(provider.fakeNames().empty());
}

TEST_F(SOReferenceProviderTest, TheTargetIsTheCurveHeldWithinTheSavedRange) {
  using Kelvora::CalcType;
  using Kelvora::DerivativeValue;
  constexpr int kTop = std::numeric_limits<int>::max();
  // The target is the curve's value held within int: the exponential case grows far past the top,
  // and the last case falls below the bottom. Level -5 gives -100, the curve's start, and not -100
  // - 5000000, so a negative level counts as 0.
  const struct {
    DerivativeValue curve;
    int level;
    int target;
  } cases[] = {
      {DerivativeValue(100.0f, 50.0f, CalcType::Linear), 2, 200},
      // Once saved as -2147483648.
      {DerivativeValue(100.0f, 1.25f, CalcType::Exponential), 200, kTop},
      {DerivativeValue(100.0f, 50.0f, CalcType::Linear), kTop, kTop},
      {DerivativeValue(-100.0f, 1e6f, CalcType::Linear), -5, -100},
      {DerivativeValue(0.0f, -1e6f, CalcType::Linear), kTop, std::numeric_limits<int>::min()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Kelvora::Helper::SOReferenceSettings settings =
        Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    settings.PlayerXP = c.curve;
    provider.Configure(settings);
    record().XPLevel = c.level;
    // A target of 0 counts as not set and gets filled; a value such as 7 would be kept.
    record().TargetXP = 0;
    provider.StartProcess(nullptr);
    EXPECT_EQ(record().TargetXP, c.target);
  }
}

TEST_F(SOReferenceProviderTest, ExistingTargetIsKept) {
  record().TargetXP = 7;
  provider.StartProcess(nullptr);
  EXPECT_EQ(record().TargetXP, 7);
}

TEST_F(SOReferenceProviderTest, RandomNameComesFromTheList) {
  names.fileName = "does-not-exist";
  {
    engine::LogCapture log;
    provider.Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Names file \"does-not-exist\" not found"));
    // With no names loaded there is nothing to draw from, and the result is an empty string.
    EXPECT_EQ(provider.GetRandomFakeName(), "");
  }
  kelvora_test::TempDir dir;
  std::ofstream(dir.path() / "two.txt") << "Alpha\nBeta\n";
  {
    kelvora_test::EnvGuard env;
    env.Set("KELVORA_CONTENT_DIR", dir.path().c_str());
    names.fileName = "two";
    provider.Init();
  }
  engine::Random::Seed(7);
  std::map<std::string, int> seen;
  for (int i = 0; i < 200; ++i) ++seen[provider.GetRandomFakeName()];
  // Checked before the lookups below, since operator[] would insert a missing name and change the
  // size.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen["Alpha"], 0);
  EXPECT_GT(seen["Beta"], 0);
}

TEST_F(SOReferenceProviderTest, CallAfterDelayWaitsScaledTimeAndSecondRegistryRemovesItself) {
  int calls = 0;
  provider.CallAfterDelay([&] { ++calls; }, 0.3f);
  // At scale 0 the ten steps add no scaled time. Back at 1, three steps of 0.1 s make up the 0.3
  // s.
  test.time().SetTimeScale(0.0f);
  test.Step(10);
  EXPECT_EQ(calls, 0);
  test.time().SetTimeScale(1.0f);
  test.Step(3);
  EXPECT_EQ(calls, 1);

  engine::Ref<engine::GameObject> second(test.CreateObject("second"));
  second->AddComponent<SOReferenceProvider>();
  test.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(SOReferenceProvider::Instance(), &provider);
}

}  // namespace
