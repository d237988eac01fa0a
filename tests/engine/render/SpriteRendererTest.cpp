/*
 * Checks where, in what order and whether sprites are drawn, by building small scenes, stepping
 * them and reading back the recorded draws. World positions pass through the camera into a 540 by
 * 960 pixel view, so expected positions are pixels measured from its centre at (270, 480), with
 * world y pointing up and pixel y pointing down. A step has to run before draws are read, and the
 * recorded list covers just the latest step. Several tests use tints as labels to tell sprites
 * apart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tintable.h"
#include "tests/engine/render/RenderedScene.h"

namespace {

using engine::Color;
using engine::PixelRect;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using kelvora_test::RenderedScene;

const Color kRed = Color::FromHex(0xFF0000);
const Color kGreen = Color::FromHex(0x00FF00);
const Color kBlue = Color::FromHex(0x0000FF);
const Color kWhite = Color::FromHex(0xFFFFFF);

// Keeps draw order, so one vector comparison checks both which sprites were drawn and their
// sequence, as long as each sprite has its own tint.
std::vector<Color> DrawnTints(const RenderedScene& scene) {
  std::vector<Color> tints;
  for (const auto& draw : scene.draws()) tints.push_back(draw.tint);
  return tints;
}

TEST(SpriteRenderer, LandsWhereTheCameraProjectsItsObject) {
  // One world unit is 96 pixels; the camera looks at (1, 0), which lands on (270, 480).
  struct Case {
    Vec3 position;
    Vec3 scale;
    float rotation;
    // Empty leaves the size that follows from the sprite's own pixels. A value replaces that size,
    // and the object's scale still multiplies it.
    std::optional<Vec2> size;
    // The rectangle before turning. The angle is checked separately, so rotation does not change
    // the width and height expected here.
    PixelRect expected;
  };
  // Width and height are size times scale times 96, and the corner is the projected centre minus
  // half of that. In the second row the object is 2 units above the camera, so its centre is at
  // 480 - 2 * 96 = 288 and a scale of (2, 1) gives 192 by 96. In the last row 0.5 * 3 * 96 = 144.
  const Case cases[] = {
      // The circle is 128 pixels at 128 per unit: one unit across.
      {{1, 0, 0}, {1, 1, 1}, 0.0f, std::nullopt, {270 - 48, 480 - 48, 96, 96}},
      {{1, 2, 0}, {2, 1, 1}, 30.0f, std::nullopt, {270 - 96, 288 - 48, 192, 96}},
      {{0, -1, 0}, {1, 1, 1}, -45.0f, Vec2{0.5f, 0.25f}, {174 - 24, 576 - 12, 48, 24}},
      {{1, 0, 0}, {3, 3, 1}, 0.0f, Vec2{0.5f, 0.5f}, {270 - 72, 480 - 72, 144, 144}},
  };
  for (const Case& c : cases) {
    RenderedScene scene;
    // Off the origin on purpose: a projection that ignored the camera's position would put each
    // sprite 96 pixels too far right.
    scene.camera->transform().SetPosition({1, 0, 0});
    engine::GameObject& object = scene.test.CreateObject("sprite");
    object.transform().SetPosition(c.position);
    object.transform().SetLocalScale(c.scale);
    object.transform().SetRotation(c.rotation);
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>("circle", kRed);
    if (c.size) sprite.SetSize(*c.size);
    scene.test.Step();

    // ASSERT ends the test on an empty list, where front() would be undefined.
    ASSERT_EQ(scene.draws().size(), 1u);
    const auto& draw = scene.draws().front();
    const engine::Sprite* circle = scene.renderer->atlas().Find("circle");
    EXPECT_EQ(draw.id, circle->texture);
    EXPECT_EQ(draw.source, circle->source);
    EXPECT_FLOAT_EQ(draw.destination.x, c.expected.x);
    EXPECT_FLOAT_EQ(draw.destination.y, c.expected.y);
    EXPECT_FLOAT_EQ(draw.destination.width, c.expected.width);
    EXPECT_FLOAT_EQ(draw.destination.height, c.expected.height);
    EXPECT_FLOAT_EQ(draw.rotation, c.rotation);
    EXPECT_EQ(draw.tint, kRed);
  }
}

TEST(SpriteRenderer, FollowsItsParentAndTakesTintsFromEffects) {
  RenderedScene scene;
  engine::GameObject& parent = scene.test.CreateObject("ship");
  parent.transform().SetLocalScale({2, 2, 1});
  parent.transform().SetRotation(90.0f);
  engine::GameObject& child = parent.CreateChild("cell");
  child.transform().SetLocalPosition({1, 0, 0});  // two units up once turned and scaled
  SpriteRenderer& sprite = child.AddComponent<SpriteRenderer>("rounded_cell");
  sprite.SetSize({0.5f, 0.5f});

  // Effects see sprites only as something tintable.
  engine::Tintable& tintable = sprite;
  tintable.SetColor(kGreen);
  scene.test.Step();

  ASSERT_EQ(scene.draws().size(), 1u);
  const auto& draw = scene.draws().front();
  // The child ends up at (0, 2) in the world, so its centre is 2 * 96 = 192 pixels above the
  // middle. The tolerance absorbs rounding from the 90 degree turn.
  EXPECT_NEAR(draw.destination.x + draw.destination.width / 2, 270.0f, 1e-3f);
  EXPECT_NEAR(draw.destination.y + draw.destination.height / 2, 480.0f - 192.0f, 1e-3f);
  // The parent's scale of 2 doubles the 0.5 unit size to one unit, which is 96 pixels.
  EXPECT_FLOAT_EQ(draw.destination.width, 96.0f);
  EXPECT_FLOAT_EQ(draw.rotation, 90.0f);
  EXPECT_EQ(draw.tint, kGreen);
  EXPECT_EQ(sprite.color(), kGreen);
}

TEST(SpriteRenderer, DrawsBySortingOrderAndSkipsWhatTheCameraCannotSee) {
  RenderedScene scene;
  // Returns the component so that its order can be changed later. The reference has to stay valid
  // while further objects are created.
  auto add = [&](const char* name, Vec3 position, Color color, int order) -> SpriteRenderer& {
    engine::GameObject& object = scene.test.CreateObject(name);
    object.transform().SetPosition(position);
    return object.AddComponent<SpriteRenderer>("square", color, order);
  };
  SpriteRenderer& top = add("top", {0, 0, 0}, kRed, 5);
  add("bottom", {0, 0, 0}, kGreen, -2);
  add("middle", {0.5f, 0, 0}, kBlue, 0);
  scene.test.Step();
  // Lower orders come first and end up underneath: -2, 0, then 5, although red was created first.
  EXPECT_EQ(DrawnTints(scene), (std::vector<Color>{kGreen, kBlue, kRed}));

  // The order is read again on the next step, so going from 5 to -10 moves red from last to first.
  top.sortingOrder = -10;
  scene.test.Step();
  EXPECT_EQ(DrawnTints(scene), (std::vector<Color>{kRed, kGreen, kBlue}));

  // The view spans 2.8125 units either side and 5 up and down.
  RenderedScene culling;
  struct Case {
    Vec3 position;
    float rotation;
    bool drawn;
  };
  // A flat bar is 0.1 units high, so at y = 5.4 it ends at 5.35, above the view; upright, its 2
  // units reach down to 4.4. The 45 degree case is a 1.5 unit square with a half diagonal of about
  // 1.06, so its corner reaches -5.9 + 1.06 = -4.84, inside the edge at -5. Unturned it would stop
  // at -5.15.
  const Case cases[] = {
      {{100, 0, 0}, 0.0f, false},      // far away
      {{-2.8125f, 0, 0}, 0.0f, true},  // half over the left edge
      {{0, 5.4f, 0}, 0.0f, false},     // a flat bar just above the top
      {{0, 5.4f, 0}, 90.0f, true},     // the same bar stood up reaches in
      {{0, -5.9f, 0}, 45.0f, true},    // a turned corner dips in from below
  };
  std::vector<Color> expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    engine::GameObject& object = culling.test.CreateObject("bar");
    object.transform().SetPosition(cases[i].position);
    object.transform().SetRotation(cases[i].rotation);
    // The case index goes into the red channel, so a mismatch shows which case was wrongly drawn
    // or skipped. The expected values are 0.1, 0.3 and 0.4.
    const Color tint{static_cast<float>(i) / 10.0f, 0.0f, 0.0f, 1.0f};
    SpriteRenderer& bar = object.AddComponent<SpriteRenderer>("bar", tint);
    bar.SetSize(cases[i].rotation == 45.0f ? Vec2{1.5f, 1.5f} : Vec2{2.0f, 0.1f});
    // The bars are all created with the default order, so this list relies on sprites of equal
    // order being drawn in creation order.
    if (cases[i].drawn) expected.push_back(tint);
  }
  // Fully transparent and disabled sprites cost nothing either.
  culling.test.CreateObject("clear").AddComponent<SpriteRenderer>("bar", kWhite.WithAlpha(0.0f));
  culling.test.CreateObject("off").AddComponent<SpriteRenderer>("bar").SetEnabled(false);
  culling.test.Step();
  EXPECT_EQ(DrawnTints(culling), expected);
}

TEST(SpriteRenderer, UnknownSpritesWarnOnceAndDrawNothingUntilTheyExist) {
  // Capturing starts before the scene exists, so warnings raised during its setup would be counted
  // too.
  engine::LogCapture log;
  RenderedScene scene(1.0f / 60.0f, {540, 960}, /*withAtlas=*/false);
  SpriteRenderer& ghost = scene.test.CreateObject("ghost").AddComponent<SpriteRenderer>("nope");
  SpriteRenderer& early = scene.test.CreateObject("early").AddComponent<SpriteRenderer>("circle");
  scene.test.CreateObject("blank").AddComponent<SpriteRenderer>();
  // Three steps give each missing name three chances to warn; the counts below allow one.
  scene.test.Step(3);
  EXPECT_TRUE(scene.draws().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Sprite 'nope' is not in the atlas; 'ghost' draws nothing"),
            1);
  EXPECT_EQ(
      log.Count(engine::LogLevel::Warning, "Sprite 'circle' is not in the atlas; 'early' draws nothing"), 1);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2);  // an empty name is simply not drawn

  // Sprites are looked up when drawn, so an atlas built later is picked up.
  engine::BuildSpriteAtlas(*scene.renderer, engine::ContentRoot() / "sprites.json");
  scene.test.Step();
  // The one draw is 'circle'. 'nope' is still missing after the build and must not warn a second
  // time, which the total of 3 further down confirms.
  ASSERT_EQ(scene.draws().size(), 1u);
  EXPECT_EQ(scene.draws().front().source, scene.renderer->atlas().Find("circle")->source);
  EXPECT_EQ(early.resolvedSprite(), scene.renderer->atlas().Find("circle"));

  ghost.SetSprite("ring");
  scene.test.Step(2);
  EXPECT_EQ(scene.draws().size(), 2u);
  // Another unknown name earns one new warning, 2 + 1 = 3 even over two steps. It also drops the
  // sprite found for 'ring', so one draw is left.
  ghost.SetSprite("still-missing");
  scene.test.Step(2);
  EXPECT_EQ(scene.draws().size(), 1u);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 3);
  EXPECT_EQ(ghost.resolvedSprite(), nullptr);
}

}  // namespace
