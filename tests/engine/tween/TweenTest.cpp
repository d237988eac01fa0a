/*
 * Checks tweens, which move a transform or feed a value to a setter over a number of frames.
 * Creating a tween changes nothing yet; stepping the test world advances it, writes the value and
 * runs its completion at the end. Handles let a test cancel, complete or query a tween, and the
 * world's Tweener counts those still active. The tests step whole frames and compare positions
 * exactly, so the durations are multiples of the frame length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::TweenHandle;
using engine::Vec3;

// Frames of 1/8 s keep every sum of frame times exact.
constexpr float kFrame = 0.125f;

struct Gauge : engine::Component {
  float value = 0.0f;
};

// The names in EaseCurvesFollowTheirShapes are matched to this list by index, so both must keep
// the same order.
const std::vector<Ease> kEases = {Ease::Linear,    Ease::InQuad,  Ease::OutQuad,
                                  Ease::InOutQuad, Ease::OutBack, Ease::OutElastic};

TEST(Tween, EveryKindReachesItsEndExactlyWhenItsDurationIsUp) {
  for (Ease ease : kEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    kelvora_test::TestWorld test(kFrame);
    GameObject& object = test.CreateObject();
    GameObject& parent = test.CreateObject("parent");
    // An offset parent makes the child's local and world positions differ, so a local move that
    // wrote world coordinates would be noticed.
    parent.transform().SetPosition({1.0f, 1.0f});
    GameObject& child = parent.CreateChild("child");
    Gauge& gauge = object.AddComponent<Gauge>();
    std::vector<std::string> ended;
    const Vec3 moveTo{0.3f, 0.7f, 0.1f};
    const Vec3 scaleTo{1.7f, 0.3f, 1.0f};
    const Vec3 localTo{-0.3f, 0.9f};
    // At 0.125 s a frame, the move takes 4 frames, the scale and local move 2 each, and the float
    // 3.
    Tween::Move(object.transform(), moveTo, 0.5f, ease).OnComplete([&] { ended.push_back("move"); });
    Tween::Scale(object.transform(), scaleTo, 0.25f, ease).OnComplete([&] { ended.push_back("scale"); });
    Tween::MoveLocal(child.transform(), localTo, 0.25f, ease).OnComplete([&] { ended.push_back("local"); });
    Tween::Float(
        gauge, 2.0f, 0.7f, 0.375f, [&](float v) { gauge.value = v; }, ease)
        .OnComplete([&] { ended.push_back("float"); });
    EXPECT_EQ(object.transform().position(), (Vec3{})) << "nothing moves before the next frame";

    test.Step();
    EXPECT_NE(object.transform().position(), moveTo);
    test.Step();
    // The comparison is exact, so the last frame must land on the target itself, with no rounding
    // left from the interpolation.
    EXPECT_EQ(object.transform().localScale(), scaleTo);
    EXPECT_EQ(child.transform().localPosition(), localTo);
    // These two end in the same frame, and their completions run in the order the tweens were
    // created.
    EXPECT_EQ(ended, (std::vector<std::string>{"scale", "local"}));
    test.Step();
    EXPECT_EQ(gauge.value, 0.7f);
    EXPECT_NE(object.transform().position(), moveTo);
    test.Step();
    EXPECT_EQ(object.transform().position(), moveTo);
    EXPECT_EQ(ended, (std::vector<std::string>{"scale", "local", "float", "move"}));
    EXPECT_EQ(engine::Tweener::Of(test.world()).activeCount(), 0u);
    test.Step(3);
    EXPECT_EQ(ended.size(), 4u) << "each completion runs once";
  }
}

TEST(Tween, EaseCurvesFollowTheirShapes) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at a quarter and mirrors it to 0.875 at three
  // quarters. OutBack and OutElastic pass 1 before they settle. Times outside 0 to 1 are clamped:
  // InQuad at 2 gives 1, not 4.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.25f, 0.25f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutQuad, -1.0f, 0.0f},
      {Ease::InQuad, 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(engine::EvaluateEase(c.ease, c.t), c.expected, 1e-5f)
        << static_cast<int>(c.ease) << " at " << c.t;
  }
  const std::vector<std::string> names = {"Linear",    "InQuad",  "OutQuad",
                                          "InOutQuad", "OutBack", "OutElastic"};
  for (std::size_t i = 0; i < kEases.size(); ++i) {
    // Both ends must be exact, unlike the points between, which are allowed a small tolerance.
    EXPECT_EQ(engine::EvaluateEase(kEases[i], 0.0f), 0.0f);
    EXPECT_EQ(engine::EvaluateEase(kEases[i], 1.0f), 1.0f);
    EXPECT_EQ(engine::ParseEase(names[i]), kEases[i]);
  }
  // Names are matched with their case, and an unknown one gives an empty optional.
  EXPECT_EQ(engine::ParseEase("outquad"), std::nullopt);
}

TEST(Tween, ScaledTweensStandStillAtTimeScaleZeroAndUnscaledOnesDoNot) {
  kelvora_test::TestWorld test(kFrame);
  GameObject& scaled = test.CreateObject("scaled");
  GameObject& unscaled = test.CreateObject("unscaled");
  Tween::Move(scaled.transform(), {1.0f, 0.0f}, 0.5f, Ease::Linear);
  Tween::Move(unscaled.transform(), {1.0f, 0.0f}, 0.5f, Ease::Linear).SetUnscaled();
  // One of four frames brings both tweens to 0.25. The two frames at scale zero then move only the
  // unscaled one, to 0.75.
  test.Step();
  test.time().SetTimeScale(0.0f);
  test.Step(2);
  EXPECT_EQ(scaled.transform().position(), (Vec3{0.25f, 0.0f}));
  EXPECT_EQ(unscaled.transform().position(), (Vec3{0.75f, 0.0f}));
  // At double speed one frame counts as 0.25 s, half the duration, which takes the scaled tween
  // from 0.25 to 0.75.
  test.time().SetTimeScale(2.0f);
  test.Step();
  EXPECT_EQ(scaled.transform().position(), (Vec3{0.75f, 0.0f}));
}

TEST(Tween, CancelStopsQuietlyCompleteJumpsAndCancelAllClearsAnObject) {
  kelvora_test::TestWorld test(kFrame);
  GameObject& object = test.CreateObject();
  GameObject& other = test.CreateObject("other");
  Gauge& gauge = object.AddComponent<Gauge>();
  int completions = 0;
  auto count = [&] { ++completions; };

  TweenHandle move = Tween::Move(object.transform(), {1.0f, 0.0f}, 0.5f, Ease::Linear).OnComplete(count);
  TweenHandle scale = Tween::Scale(object.transform(), {3.0f, 3.0f, 3.0f}, 0.5f).OnComplete(count);
  test.Step();
  Tween::Cancel(move);
  EXPECT_FALSE(move.IsActive());
  // Completing jumps to the end value and runs the completion at once, without waiting for a step.
  Tween::Complete(scale);
  EXPECT_EQ(object.transform().localScale(), (Vec3{3.0f, 3.0f, 3.0f}));
  EXPECT_EQ(completions, 1) << "only the completed one";
  // Handles of tweens that have ended are still accepted; these calls move nothing and count
  // nothing.
  Tween::Complete(move);
  Tween::Complete(scale);
  test.Step(5);
  EXPECT_EQ(object.transform().position(), (Vec3{0.25f, 0.0f})) << "a cancelled tween stays where it was";
  EXPECT_EQ(completions, 1);

  TweenHandle own = Tween::Move(object.transform(), {2.0f, 0.0f}, 0.5f).OnComplete(count);
  TweenHandle value =
      Tween::Float(gauge, 0.0f, 1.0f, 0.5f, [&](float v) { gauge.value = v; }).OnComplete(count);
  TweenHandle elsewhere = Tween::Move(other.transform(), {2.0f, 0.0f}, 0.25f).OnComplete([&] {
    // A completion may start the next tween; it begins on the following frame.
    Tween::Move(other.transform(), {0.0f, 0.0f}, 0.25f).OnComplete(count);
  });
  // This also ends the float tween, because its target gauge is a component of object. The tween
  // on other goes on.
  Tween::CancelAll(object);
  EXPECT_FALSE(own.IsActive());
  EXPECT_FALSE(value.IsActive());
  EXPECT_TRUE(elsewhere.IsActive());
  test.Step(2);
  EXPECT_EQ(other.transform().position(), (Vec3{2.0f, 0.0f}));
  test.Step(2);
  EXPECT_EQ(other.transform().position(), (Vec3{0.0f, 0.0f}));
  // One completion comes from the completed scale and one from the chained move; the three
  // cancelled tweens add none.
  EXPECT_EQ(completions, 2);
}

TEST(Tween, ATweenEndsSilentlyWithItsTarget) {
  kelvora_test::TestWorld test(kFrame);
  GameObject& moving = test.CreateObject("moving");
  GameObject& holder = test.CreateObject("holder");
  Gauge& gauge = holder.AddComponent<Gauge>();
  int completions = 0;
  TweenHandle move = Tween::Move(moving.transform(), {1.0f, 0.0f}, 0.5f).OnComplete([&] { ++completions; });
  TweenHandle value = Tween::Float(gauge, 0.0f, 1.0f, 0.5f, [&](float v) {
                        gauge.value = v;
                      }).OnComplete([&] { ++completions; });
  test.Step();
  engine::Destroy(moving);
  // Only the component is destroyed here, not its holder, and that is enough to end the tween
  // aimed at it.
  engine::Destroy(gauge);
  test.Step();
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  // Completing after the target is gone must neither write a value nor run the completion.
  Tween::Complete(move);
  test.Step(5);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(engine::Tweener::Of(test.world()).activeCount(), 0u);
}

TEST(Tween, ANewerTweenOfTheSameTargetAndPropertyWins) {
  kelvora_test::TestWorld test(kFrame);
  GameObject& object = test.CreateObject();
  Gauge& gauge = object.AddComponent<Gauge>();
  std::vector<std::string> ended;
  // The returned lambda outlives this call, so it copies name and refers only to ended, which
  // belongs to the test.
  auto note = [&](std::string name) { return [&ended, name] { ended.push_back(name); }; };
  float fill = 0.0f;
  float alpha = 0.0f;
  float free = 0.0f;
  auto setFill = [&](float v) { fill = v; };

  TweenHandle world = Tween::Move(object.transform(), {4.0f, 0.0f}, 0.5f).OnComplete(note("world"));
  Tween::Scale(object.transform(), {2.0f, 2.0f, 2.0f}, 0.5f).OnComplete(note("scale"));
  TweenHandle oldFill =
      Tween::Float(gauge, 0.0f, 1.0f, 0.5f, setFill, Ease::Linear, "fill").OnComplete(note("old"));
  Tween::Float(
      gauge, 0.0f, 1.0f, 0.5f, [&](float v) { alpha = v; }, Ease::Linear, "alpha")
      .OnComplete(note("alpha"));
  Tween::Float(gauge, 0.0f, 1.0f, 0.5f, [&](float v) { free = v; }).OnComplete(note("free"));
  test.Step();
  // Move and MoveLocal count as the same property, so this replaces the world move. The object has
  // no parent, so its local and world positions are equal at the end.
  Tween::MoveLocal(object.transform(), {-1.0f, 0.0f}, 0.25f).OnComplete(note("local"));
  Tween::Float(gauge, 5.0f, 6.0f, 0.25f, setFill, Ease::Linear, "fill").OnComplete(note("new"));
  Tween::Float(gauge, 0.0f, 1.0f, 0.5f, [&](float v) { gauge.value = v; }).OnComplete(note("free2"));
  // Replacement happens on creation, before another step, and the replaced tweens never run their
  // completions.
  EXPECT_FALSE(world.IsActive());
  EXPECT_FALSE(oldFill.IsActive());
  test.Step(3);
  EXPECT_EQ(object.transform().position(), (Vec3{-1.0f, 0.0f}));
  EXPECT_EQ(object.transform().localScale(), (Vec3{2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(fill, 6.0f);
  EXPECT_EQ(alpha, 1.0f);
  EXPECT_EQ(free, 1.0f);
  // The two replacements start after frame 1 and take 2 frames, ending in frame 3. Scale, alpha
  // and free started at frame 0 and end in frame 4. Neither "world" nor "old" is listed.
  EXPECT_EQ(ended, (std::vector<std::string>{"local", "new", "scale", "alpha", "free"}));
  // The second unnamed tween started one frame later than the first, so it ends in frame 5.
  test.Step();
  EXPECT_EQ(gauge.value, 1.0f) << "unnamed values never replace each other";
  EXPECT_EQ(ended.back(), "free2");
}

TEST(Tween, ADelayHoldsTheStartValue) {
  kelvora_test::TestWorld test(kFrame);
  GameObject& object = test.CreateObject();
  object.transform().SetPosition({1.0f, 0.0f});
  int completions = 0;
  Tween::Move(object.transform(), {2.0f, 0.0f}, 0.25f, Ease::Linear).SetDelay(0.25f).OnComplete([&] {
    ++completions;
  });
  // The delay uses up two frames. The third is then half of the 0.25 s move, giving 1.5, and the
  // fourth reaches 2.
  test.Step(2);
  EXPECT_EQ(object.transform().position(), (Vec3{1.0f, 0.0f}));
  test.Step();
  EXPECT_EQ(object.transform().position(), (Vec3{1.5f, 0.0f}));
  test.Step();
  EXPECT_EQ(object.transform().position(), (Vec3{2.0f, 0.0f}));
  EXPECT_EQ(completions, 1);
}

}  // namespace
