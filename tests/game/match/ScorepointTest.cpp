/*
 * Checks a score marker's two states, empty and filled, and the feedback that plays when it
 * scores. The fixture instantiates the marker from the template under a canvas and calls Init
 * before each test body. Score shows the filler at once, but the feedback needs world steps to
 * finish, and pops counts the runs that did.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/match/ScorepointTemplate.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr engine::Vec3 kUnit{1.0f, 1.0f, 1.0f};

struct ScorepointTest : ::testing::Test {
  kelvora_test::TestWorld test{0.05f};
  std::shared_ptr<const engine::Prefab<UI_Scorepoint>> prefab = MakeScorepointTemplate();
  UI_Scorepoint* marker = nullptr;
  int pops = 0;

  void SetUp() override {
    engine::GameObject& canvas = test.CreateObject("hud");
    canvas.AddComponent<engine::ui::Canvas>();
    marker = &prefab->Instantiate(canvas.transform());
    marker->feedback_OnScore->onComplete().AddPersistentListener([this] { ++pops; });
    marker->Init();
  }
  bool Filled() const { return marker->filler->gameObject().activeInHierarchy(); }
  // The ASSERT leaves only this helper, so after a timeout the test body still goes on to its next
  // check.
  void StepUntilPopped() {
    ASSERT_GT(test.StepUntil([&] { return !marker->feedback_OnScore->IsPlaying(); }, 100), 0);
  }
};

TEST_F(ScorepointTest, StartsEmpty) {
  test.Step();
  EXPECT_FALSE(Filled());
  EXPECT_FALSE(marker->feedback_OnScore->IsPlaying());
}

TEST_F(ScorepointTest, ScoreFillsAndPopsBackToItsSize) {
  marker->Score();
  EXPECT_TRUE(Filled());
  EXPECT_TRUE(marker->feedback_OnScore->IsPlaying());
  // The larger scale shows only while the feedback plays, so it is read after a single step; by
  // completion it must equal kUnit exactly.
  test.Step();
  EXPECT_GT(marker->transform().localScale().x, 1.0f) << "the pop grows the marker";
  StepUntilPopped();
  EXPECT_EQ(pops, 1);
  EXPECT_EQ(marker->transform().localScale(), kUnit);
  EXPECT_TRUE(Filled());
}

TEST_F(ScorepointTest, ScoringTwiceStaysFilledAndPopsAgain) {
  marker->Score();
  StepUntilPopped();
  marker->Score();
  EXPECT_TRUE(Filled());
  EXPECT_TRUE(marker->feedback_OnScore->IsPlaying());
  StepUntilPopped();
  EXPECT_EQ(pops, 2);
  EXPECT_TRUE(Filled());
}

TEST_F(ScorepointTest, InitEmptiesAFilledMarker) {
  marker->Score();
  // No step comes between the two calls, so Init has to empty the marker while the feedback from
  // Score is still playing.
  marker->Init();
  EXPECT_FALSE(Filled());
}

// feedback_OnScore is left unset here, so Score must show the filler without it.
TEST(Scorepoint, WithoutFeedbackScoringOnlyFills) {
  kelvora_test::TestWorld test;
  engine::GameObject& object = test.CreateObject("marker");
  auto& filler = object.CreateChild("Filler").AddComponent<engine::ui::Image>();
  auto& marker = object.AddComponent<UI_Scorepoint>();
  marker.filler = &filler;
  marker.Init();
  EXPECT_FALSE(filler.gameObject().activeSelf());
  marker.Score();
  EXPECT_TRUE(filler.gameObject().activeSelf());
}

}  // namespace
