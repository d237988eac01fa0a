/*
 * Steps a burst effect through a recording headless renderer and reads its ring and sparks back as
 * texture draws. One test follows a single burst through play, end, reuse and pause; the other
 * varies which parts are authored and checks their number, centre and ending. Both step by 1/64
 * second, which a float holds exactly, so the end can be pinned to one frame.
 */
#include <gtest/gtest.h>

#include "engine/render/BurstEffect.h"
#include "tests/engine/render/RenderedScene.h"

namespace {

using engine::BurstEffect;
using engine::Color;
using kelvora_test::RenderedScene;

const Color kOrange = Color::FromHex(0xFF8000);

TEST(BurstEffect, PlaysWhenEnabledFadesOutOverItsDurationAndPlaysAgainWhenReused) {
  RenderedScene scene(1.0f / 64.0f);  // frame steps that add up exactly
  engine::GameObject& object = scene.test.CreateObject("hit");
  BurstEffect& burst = object.AddComponent<BurstEffect>();
  burst.duration = 0.25f;  // 16 frames
  burst.color = kOrange;
  burst.sparkCount = 4;
  EXPECT_TRUE(burst.isPlaying());
  // Draws are told apart by their source rectangle in the atlas, so these two sprites are the
  // reference for what each draw shows.
  const engine::Sprite* ring = scene.renderer->atlas().Find("ring");
  const engine::Sprite* spark = scene.renderer->atlas().Find("spark");

  scene.test.Step();
  ASSERT_EQ(scene.draws().size(), 5u);  // the ring, then its sparks
  EXPECT_EQ(scene.draws()[0].source, ring->source);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(scene.draws()[i].source, spark->source);
  // Taken at an age of 1/64 s; the reuse and pause checks below compare against this width.
  const float firstRing = scene.draws()[0].destination.width;
  float lastRing = firstRing;
  float lastAlpha = scene.draws()[0].tint.a;
  EXPECT_LT(lastAlpha, 1.0f);
  // Fading may change alpha alone: with alpha put back, the tint is the authored colour.
  EXPECT_EQ(scene.draws()[0].tint.WithAlpha(1.0f), kOrange);

  // Growing and fading every frame until the duration has passed.
  for (int frame = 2; frame < 16; ++frame) {
    scene.test.Step();
    ASSERT_EQ(scene.draws().size(), 5u) << frame;
    EXPECT_GT(scene.draws()[0].destination.width, lastRing);
    EXPECT_LT(scene.draws()[0].tint.a, lastAlpha);
    lastRing = scene.draws()[0].destination.width;
    lastAlpha = scene.draws()[0].tint.a;
    EXPECT_FALSE(burst.finished());
  }
  EXPECT_LE(lastRing, 2 * burst.ringEndRadius * 96.0f);
  // Step 16 brings the age to 16/64 = 0.25 s, the whole duration.
  scene.test.Step();
  EXPECT_TRUE(burst.finished());
  EXPECT_FALSE(burst.isPlaying());
  EXPECT_TRUE(scene.draws().empty());
  scene.test.Step(5);
  EXPECT_TRUE(burst.finished());
  EXPECT_TRUE(scene.draws().empty());

  // A pool hands the same object out again: it plays from the start.
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(burst.isPlaying());
  EXPECT_FLOAT_EQ(burst.elapsed(), 0.0f);
  scene.test.Step();
  ASSERT_EQ(scene.draws().size(), 5u);
  EXPECT_FLOAT_EQ(scene.draws()[0].destination.width, firstRing);

  // Scaled time: a paused game holds the burst where it is.
  scene.test.time().SetTimeScale(0.0f);
  scene.test.Step(100);
  EXPECT_TRUE(burst.isPlaying());
  EXPECT_FLOAT_EQ(scene.draws()[0].destination.width, firstRing);
  scene.test.time().SetTimeScale(1.0f);
  EXPECT_NE(scene.test.StepUntil([&] { return burst.finished(); }, 100), -1);
  EXPECT_GE(burst.elapsed(), burst.duration);
}

TEST(BurstEffect, DrawsOnlyTheAuthoredPartsAroundItsObject) {
  struct Case {
    bool ring;
    int sparks;
    std::size_t draws;
  };
  // Draws are the ring plus the sparks: {true, 8} gives 1 + 8 = 9.
  const Case cases[] = {{true, 0, 1}, {false, 3, 3}, {false, 0, 0}, {true, 8, 9}};
  for (const Case& c : cases) {
    RenderedScene scene(1.0f / 64.0f);
    engine::GameObject& object = scene.test.CreateObject("explosion");
    object.transform().SetPosition({1, 1, 0});
    BurstEffect& burst = object.AddComponent<BurstEffect>();
    burst.ring = c.ring;
    burst.sparkCount = c.sparks;
    burst.duration = 0.5f;
    scene.test.Step(4);
    ASSERT_EQ(scene.draws().size(), c.draws);
    // Everything is centred on the object or spread evenly around it.
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const auto& draw : scene.draws()) {
      sumX += draw.destination.x + draw.destination.width / 2;
      sumY += draw.destination.y + draw.destination.height / 2;
    }
    // With no parts there is no average to take, and the count would be a zero divisor.
    if (c.draws > 0) {
      // One unit right of and above the origin at (270, 480) is (366, 384), as pixel y runs down.
      EXPECT_NEAR(sumX / static_cast<float>(c.draws), 270.0f + 96.0f, 1e-2f);
      EXPECT_NEAR(sumY / static_cast<float>(c.draws), 480.0f - 96.0f, 1e-2f);
    }
    // Parts or not, it ends on time.
    EXPECT_EQ(scene.test.StepUntil([&] { return burst.finished(); }, 100), 32 - 4);
  }
}

}  // namespace
