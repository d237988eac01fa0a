/*
 * Plays a UiTransition frame by frame in a test world and checks the position, scale and alpha it
 * writes and when its completion callback fires. The fixture supplies a panel, a tinted child and
 * three steps; a test calls Play, advances time with Step, then compares exact values. Later tests
 * aim the transition at another object, run it inside a FeedbackPlayer sequence, and read steps
 * from JSON.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/Tintable.h"
#include "engine/storage/JsonReader.h"
#include "engine/tween/UiTransition.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::UiTransition;
using engine::UiTransitionStep;
using engine::Vec3;

// A power of two, so frame times add up without rounding: two frames make exactly 0.25 s, which
// lets the tests compare with EXPECT_EQ.
constexpr float kFrame = 0.125f;

class Swatch : public engine::Component, public engine::Tintable {
 public:
  explicit Swatch(float alpha) : color_{1.0f, 1.0f, 1.0f, alpha} {}
  engine::Color color() const override { return color_; }
  void SetColor(engine::Color color) override { color_ = color; }

 private:
  engine::Color color_;
};

// Members are initialised in declaration order, so the world must come first and the panel before
// the parts added to it. The label rests at alpha 0.5 so that a fade ending at a plain 1 would
// show.
struct UiTransitionTest : ::testing::Test {
  kelvora_test::TestWorld test{kFrame};
  GameObject& panel = test.CreateObject("panel");
  Swatch& background = panel.AddComponent<Swatch>(1.0f);
  Swatch& label = panel.CreateChild("label").AddComponent<Swatch>(0.5f);
  UiTransition& transition = panel.AddComponent<UiTransition>();
  int completions = 0;

  void SetUp() override {
    panel.transform().SetLocalPosition({10.0f, 20.0f});
    // Move and fade run from 0 to 0.25 s and the scale from 0.25 to 0.5 s, so a full run lasts
    // four frames. Move values are offsets from the place set above: {0, -100} starts at (10, -80)
    // and {} ends at (10, 20).
    transition.steps = {
        UiTransitionStep::Move({0.0f, -100.0f}, {}, 0.25f, 0.0f, engine::Ease::OutBack),
        UiTransitionStep::Fade(0.0f, 1.0f, 0.25f),
        UiTransitionStep::Scale({0.5f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.25f, 0.25f),
    };
  }
};

TEST_F(UiTransitionTest, PlayShowsTheStartsAtOnceAndCompletesAtTheRestingState) {
  transition.Play([this] { ++completions; });
  EXPECT_TRUE(transition.IsPlaying());
  EXPECT_EQ(panel.transform().localPosition(), (Vec3{10.0f, -80.0f}));
  EXPECT_EQ(panel.transform().localScale(), (Vec3{0.5f, 0.5f, 1.0f})) << "a delayed step shows its start too";
  EXPECT_EQ(background.color().a, 0.0f);
  EXPECT_EQ(label.color().a, 0.0f);

  // Two frames finish the move and the fade; the delayed scale is only about to begin, so
  // completion must still be held back.
  test.Step(2);
  EXPECT_EQ(panel.transform().localPosition(), (Vec3{10.0f, 20.0f}));
  EXPECT_EQ(background.color().a, 1.0f);
  EXPECT_EQ(label.color().a, 0.5f) << "fades are relative to each colour's resting alpha";
  EXPECT_EQ(panel.transform().localScale(), (Vec3{0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(completions, 0);
  test.Step(2);
  EXPECT_EQ(panel.transform().localScale(), (Vec3{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(transition.IsPlaying());

  transition.Play([this] { ++completions; });
  EXPECT_EQ(panel.transform().localPosition(), (Vec3{10.0f, -80.0f}))
      << "offsets from the resting place again";
  test.Step(4);
  EXPECT_EQ(completions, 2);
}

TEST_F(UiTransitionTest, ReplayStopAndDisableDropTheEarlierCompletion) {
  int dropped = 0;
  transition.Play([&] { ++dropped; });
  test.Step();
  // Playing again in mid-run starts over and replaces the callback: the next four frames make one
  // full run, counted once.
  transition.Play([this] { ++completions; });
  test.Step(4);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(completions, 1);

  transition.Play([&] { ++dropped; });
  test.Step();
  transition.Stop();
  // The move is half way through its time here, so a run that went on after Stop would change this
  // position in the frames below.
  const Vec3 stoppedAt = panel.transform().localPosition();
  test.Step(4);
  EXPECT_EQ(panel.transform().localPosition(), stoppedAt);

  transition.Play([&] { ++dropped; });
  // Deactivating the object ends the run at once, and activating it again does not resume it.
  panel.SetActive(false);
  EXPECT_FALSE(transition.IsPlaying());
  panel.SetActive(true);
  test.Step(4);
  EXPECT_EQ(dropped, 0);

  transition.steps.clear();
  transition.Play([this] { ++completions; });
  // The callback has to fire inside Play, as no Step comes between; the count goes from 1 to 2.
  EXPECT_EQ(completions, 2) << "nothing to run completes at once";
}

TEST_F(UiTransitionTest, AimedAtAnotherObjectItActsThereWithCustomSteps) {
  GameObject& button = test.CreateObject("button");
  button.transform().SetLocalPosition({1.0f, 1.0f});
  float height = 140.0f;
  std::vector<float> seen;
  transition.steps = {
      UiTransitionStep::Move({5.0f, 0.0f}, {}, 0.25f),
      UiTransitionStep::Custom(
          [&](GameObject& target) -> std::function<void(float)> {
            EXPECT_EQ(&target, &button);
            // Read when the transition asks for the function, not when the step is written, so the
            // run starts from the height of that moment, 140.
            const float from = height;
            return [&, from](float t) {
              seen.push_back(t);
              // Linear easing gives 140, 120 and 100 for progress 0, 0.5 and 1. The 0 is the start
              // shown at once, the others come from the two frames.
              height = from + (100.0f - from) * t;
            };
          },
          0.25f, 0.0f, engine::Ease::Linear),
  };
  transition.SetTarget(&button);
  transition.Play([this] { ++completions; });
  test.Step(2);
  EXPECT_EQ(button.transform().localPosition(), (Vec3{1.0f, 1.0f}));
  EXPECT_EQ(panel.transform().localPosition(), (Vec3{10.0f, 20.0f})) << "its own object is left alone";
  EXPECT_EQ(height, 100.0f);
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(completions, 1);
}

TEST_F(UiTransitionTest, AsAFeedbackStepItHoldsTheSequenceUntilItEnds) {
  auto& player = test.CreateObject("fx").AddComponent<engine::FeedbackPlayer>();
  player.AddStep<engine::TransitionStep>(&transition);
  player.AddStep<engine::ActionStep>([this] { ++completions; });
  player.Play();
  test.Step(4);
  EXPECT_EQ(completions, 0);
  // The sequence sees the transition's end on its next update.
  EXPECT_NE(test.StepUntil([this] { return completions > 0; }, 2), -1);

  player.Play();
  test.Step();
  EXPECT_TRUE(transition.IsPlaying());
  player.Stop();
  EXPECT_FALSE(transition.IsPlaying()) << "stopping the sequence stops the transition";
}

TEST(UiTransitionSteps, AuthoredStepsAreReadAndBadFieldsNamed) {
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "transitions.json";
  // The stream is a temporary, so the file is closed at the end of this statement, before it is
  // read back. The first three entries are valid; the other four have one bad field each.
  std::ofstream(file) << R"([
    {"kind": "move", "from": [0, -50], "to": [0, 0], "duration": 0.3, "delay": 0.1, "ease": "OutBack"},
    {"kind": "scale", "from": [0.5, 0.5, 1], "to": [1, 1, 1], "duration": 0.2},
    {"kind": "fade", "from": 0, "to": 1, "duration": 0.25, "ease": "Linear"},
    {"kind": "spin", "duration": 1},
    {"kind": "move", "from": [1], "to": [0, 0], "duration": 1},
    {"kind": "fade", "from": 0, "to": 1, "duration": 1, "ease": "Bouncy"},
    {"kind": "fade", "from": 0, "to": 1, "duration": -1}
  ])";
  const nlohmann::json json = engine::LoadJsonFile(file);
  const std::vector<engine::JsonNode> items = engine::JsonNode(json, file.string()).Items();

  const UiTransitionStep move = UiTransitionStep::FromJson(items[0]);
  EXPECT_EQ(move.kind, UiTransitionStep::Kind::Move);
  EXPECT_EQ(move.from, (Vec3{0.0f, -50.0f}));
  EXPECT_FLOAT_EQ(move.duration, 0.3f);
  EXPECT_FLOAT_EQ(move.delay, 0.1f);
  EXPECT_EQ(move.ease, engine::Ease::OutBack);
  const UiTransitionStep scale = UiTransitionStep::FromJson(items[1]);
  EXPECT_EQ(scale.kind, UiTransitionStep::Kind::Scale);
  EXPECT_EQ(scale.from, (Vec3{0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(scale.ease, engine::Ease::OutQuad);
  const UiTransitionStep fade = UiTransitionStep::FromJson(items[2]);
  EXPECT_EQ(fade.kind, UiTransitionStep::Kind::Fade);
  EXPECT_EQ(fade.toAlpha, 1.0f);

  const std::vector<std::string> badPaths = {"/3/kind", "/4/from", "/5/ease", "/6/duration"};
  for (std::size_t i = 0; i < badPaths.size(); ++i) {
    try {
      // Entry 3 + i belongs to path i: for i = 1, the entry at index 4 has a one-number "from" and
      // must be reported as /4/from.
      UiTransitionStep::FromJson(items[3 + i]);
      ADD_FAILURE() << "accepted " << badPaths[i];
    } catch (const engine::ContentError& error) {
      EXPECT_EQ(error.path(), badPaths[i]);
      EXPECT_EQ(error.file(), file.string());
    }
  }
}

}  // namespace
