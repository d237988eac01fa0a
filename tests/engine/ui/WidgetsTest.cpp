/*
 * Drives the interface widgets through whole frames and checks both their state and what reaches
 * the backend. Touches are queued on the scene's input script and play out as the world steps, so
 * the number of steps decides how much of a gesture has happened at each check. Callbacks append
 * to local lists, which shows the order of notifications as well as their absence. The tween test
 * builds its own small world instead, as it needs a chosen frame time and no drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SegmentSwitch.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTween.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::PixelRect;
using engine::Vec2;
using engine::ui::FillBar;
using engine::ui::Slider;

constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kDark{0.1f, 0.1f, 0.1f, 1.0f};

TEST(Slider, DraggingAlongItSetsTheValue) {
  kelvora_test::UiScene scene;
  // A track at x 100 to 900; its fill stretches from the left edge to the value.
  engine::ui::RectTransform& track = scene.Element("Slider", {100.0f, 500.0f, 800.0f, 40.0f});
  // The image makes the track a pointer target for the touches below.
  track.gameObject().AddComponent<engine::ui::Image>();
  // The empty rectangle is only a start: Stretch ties the fill to the track, and the slider then
  // narrows it to its value.
  engine::ui::RectTransform& fill = kelvora_test::UiScene::Element(track.gameObject(), "Fill", {});
  fill.Stretch();
  Slider& slider = track.gameObject().AddComponent<Slider>();
  slider.fillRect = &fill;
  slider.SetRange(0.0f, 10.0f);
  std::vector<float> changes;
  slider.onValueChanged().Add([&](float value) { changes.push_back(value); });

  // The value is (x - 100) / 800 * 10, whatever y is: 300 gives 2.5 and 700 gives 7.5, while 2000
  // and -50 are clamped to 10 and 0. Lifting the finger at 500 still counts and gives 5.
  scene.input.Down(0, {300.0f, 520.0f}).Wait(1).Move(0, {700.0f, 600.0f}).Wait(1).Move(0, {2000.0f, 0.0f});
  scene.input.Wait(1).Move(0, {-50.0f, 0.0f}).Wait(1).Up(0, {500.0f, 0.0f});
  // Three frames play the touch down and the first two moves, stopping while the finger is past
  // the right end. The two frames further down play the rest.
  scene.test.Step(3);
  EXPECT_FLOAT_EQ(slider.value(), 10.0f) << "past the end is the end";
  EXPECT_EQ(fill.canvasRect(), (engine::CanvasRect{100.0f, 500.0f, 800.0f, 40.0f}));
  scene.test.Step(2);
  EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f, 5.0f})) << "the finger may leave the track";
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);
  EXPECT_EQ(fill.canvasRect(), (engine::CanvasRect{100.0f, 500.0f, 400.0f, 40.0f}));

  // Code sets the value the same way, clamped; the same value again is no change.
  slider.SetValue(12.0f);
  slider.SetValue(10.0f);
  slider.SetValueWithoutNotify(1.0f);
  // Only the 12, clamped to 10, was reported, as the sixth change. The second 10 was no change and
  // the 1 was set silently.
  EXPECT_EQ(changes.back(), 10.0f);
  EXPECT_EQ(changes.size(), 6u);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);

  slider.SetInteractable(false);
  // At x 800 an interactable slider would go to 8.75.
  scene.input.Tap(0, {800.0f, 520.0f});
  scene.test.Step(3);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST(FillBar, FillIsClampedAndDrawnOverTheBackground) {
  kelvora_test::UiScene scene;
  FillBar& bar = scene.Element("Bar", {100.0f, 100.0f, 400.0f, 20.0f}).gameObject().AddComponent<FillBar>();
  bar.SetFillColor(kGreen);
  bar.backgroundColor = kDark;

  struct Case {
    float set;
    float fill;
  };
  // NaN has to be caught apart from the range: it compares false with both bounds, so an ordinary
  // clamp would let it through.
  const Case cases[] = {
      {0.25f, 0.25f}, {1.7f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  // One bar serves all cases, so the empty ones after the full one also show that no earlier fill
  // lingers.
  for (const Case& c : cases) {
    bar.SetFill(c.set);
    EXPECT_FLOAT_EQ(bar.fill(), c.fill) << c.set;
    scene.test.Step();
    const auto fills = scene.Fills();
    ASSERT_FALSE(fills.empty());
    // Fills has already dropped the canvas background, so index 0 is the bar's own background and
    // index 1 its fill.
    EXPECT_EQ(fills[0].rect, (PixelRect{100.0f, 100.0f, 400.0f, 20.0f}));
    EXPECT_EQ(fills[0].color, kDark);
    if (c.fill > 0.0f) {
      ASSERT_EQ(fills.size(), 2u);
      EXPECT_EQ(fills[1].rect, (PixelRect{100.0f, 100.0f, 400.0f * c.fill, 20.0f}));
      EXPECT_EQ(fills[1].color, kGreen);
    } else {
      EXPECT_EQ(fills.size(), 1u) << "an empty bar is only its background";
    }
  }
}

TEST(UiImage, DrawsItsSpriteOrARectangleAndFillsHorizontally) {
  kelvora_test::UiScene scene;
  const engine::TextureId texture = scene.renderer->CreateTexture(engine::Image(64, 32));
  scene.renderer->atlas().Add(engine::Sprite{"cell", texture, PixelRect{0.0f, 0.0f, 64.0f, 32.0f}});
  engine::ui::Image& image =
      scene.Element("Image", {100.0f, 100.0f, 200.0f, 100.0f}).gameObject().AddComponent<engine::ui::Image>();
  image.SetColor(kGreen);

  scene.test.Step();
  EXPECT_EQ(scene.Fills().at(0).rect, (PixelRect{100.0f, 100.0f, 200.0f, 100.0f})) << "no sprite named";

  image.sprite = "missing";
  scene.test.Step();
  EXPECT_EQ(scene.Fills().size(), 1u) << "a sprite not in the atlas still shows where the image is";

  image.sprite = "cell";
  image.type = engine::ui::ImageType::FilledHorizontal;
  image.SetFillAmount(0.25f);
  scene.test.Step();
  ASSERT_EQ(scene.backend->lastFrameTextureDraws().size(), 1u);
  auto draw = scene.backend->lastFrameTextureDraws()[0];
  EXPECT_EQ(draw.id, texture);
  // Source and destination are cut by the same share, so the sprite is not squeezed: a quarter of
  // 64 columns is 16, and a quarter of 200 units is 50.
  EXPECT_EQ(draw.source, (PixelRect{0.0f, 0.0f, 16.0f, 32.0f}));
  EXPECT_EQ(draw.destination, (PixelRect{100.0f, 100.0f, 50.0f, 100.0f}));
  EXPECT_EQ(draw.tint, kGreen);

  image.fillOrigin = engine::ui::FillOrigin::Right;
  image.SetFillAmount(2.0f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  image.SetFillAmount(0.5f);
  scene.test.Step();
  draw = scene.backend->lastFrameTextureDraws().at(0);
  // Filling from the right keeps the right half: columns 32 to 64 of the sprite, drawn from x 100
  // + 100 = 200.
  EXPECT_EQ(draw.source, (PixelRect{32.0f, 0.0f, 32.0f, 32.0f}));
  EXPECT_EQ(draw.destination, (PixelRect{200.0f, 100.0f, 100.0f, 100.0f}));

  // What lies past the canvas' edge is cut off, the sprite with it.
  image.type = engine::ui::ImageType::Simple;
  // The image now spans x 980 to 1180 on a canvas 1080 wide, so half of it shows, with 32 of the
  // sprite's 64 columns. The fill amount is still 0.5, but a simple image ignores it.
  image.GetComponent<engine::ui::RectTransform>()->anchoredPosition = {980.0f, 0.0f};
  scene.test.Step();
  draw = scene.backend->lastFrameTextureDraws().at(0);
  EXPECT_EQ(draw.destination, (PixelRect{980.0f, 0.0f, 100.0f, 100.0f}));
  EXPECT_EQ(draw.source, (PixelRect{0.0f, 0.0f, 32.0f, 32.0f}));
}

TEST(SegmentSwitch, TappingAnOptionSelectsIt) {
  kelvora_test::UiScene scene;
  engine::ui::RectTransform& bar = scene.Element("Bar", {0.0f, 1700.0f, 1080.0f, 220.0f});
  auto& segments = bar.gameObject().AddComponent<engine::ui::SegmentSwitch>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& option = kelvora_test::UiScene::Element(bar.gameObject(), "Option",
                                                                {360.0f * static_cast<float>(i), 0, 360, 220})
                                     .gameObject();
    option.AddComponent<engine::ui::Image>();
    // Options are numbered in the order they are added, from 0.
    EXPECT_EQ(segments.AddOption(option.AddComponent<engine::ui::Button>()), i);
  }
  std::vector<int> changes;
  segments.onSelectionChanged().Add([&](int index) { changes.push_back(index); });
  EXPECT_EQ(segments.selectedIndex(), -1);

  auto tapOption = [&](int index) {
    // Aims at the middle of the option: index 2 is tapped at x 360 * 2 + 180 = 900. The steps let
    // the tap finish before the next one is queued.
    scene.input.Tap(0, {360.0f * static_cast<float>(index) + 180.0f, 1800.0f});
    scene.test.Step(3);
  };
  tapOption(2);
  tapOption(2);
  tapOption(0);
  EXPECT_EQ(changes, (std::vector<int>{2, 0})) << "the selected option tapped again changes nothing";
  EXPECT_EQ(segments.selectedIndex(), 0);
  // The switch shows its selection by colouring the target graphic of each option's button.
  auto colourOf = [&](std::size_t index) { return segments.option(index)->targetGraphic()->color(); };
  EXPECT_EQ(colourOf(0), segments.selectedColor);
  EXPECT_EQ(colourOf(2), segments.deselectedColor);

  segments.SelectWithoutNotify(1);
  // There are three options, so 7 is out of range: it clears the selection and is reported as -1.
  // The silent selection of 1 just before leaves no entry in the list.
  segments.Select(7);
  EXPECT_EQ(segments.selectedIndex(), -1);
  EXPECT_EQ(changes, (std::vector<int>{2, 0, -1}));
  EXPECT_EQ(colourOf(1), segments.deselectedColor);

  segments.SetEnabled(false);
  tapOption(1);
  EXPECT_EQ(segments.selectedIndex(), -1) << "a switch that is off ignores its options";
}

}  // namespace

namespace {

TEST(UiTween, MovesElementsAndFillsBarsOnScaledTime) {
  // Each step lasts 0.1 seconds, so the tweens of 0.5 seconds take five steps at time scale 1.
  kelvora_test::TestWorld test(0.1f);
  engine::GameObject& canvas = test.CreateObject("canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  engine::GameObject& element = canvas.CreateChild("element");
  auto& rect = element.AddComponent<engine::ui::RectTransform>();
  auto& bar = element.AddComponent<engine::ui::FillBar>();
  bar.SetFill(0.0f);
  bool moved = false;
  engine::ui::UiTween::Move(rect, {100.0f, -50.0f}, 0.5f, engine::Ease::Linear).OnComplete([&] {
    moved = true;
  });
  engine::ui::UiTween::Fill(bar, 0.8f, 0.5f, engine::Ease::Linear);
  test.time().SetTimeScale(0.0f);
  // Enough steps to finish both tweens if they ran on unscaled time.
  test.Step(5);
  EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{0.0f, 0.0f})) << "frozen at time scale 0";
  EXPECT_FLOAT_EQ(bar.fill(), 0.0f);
  test.time().SetTimeScale(1.0f);
  // One step more than the duration needs, so that rounding in the summed time cannot leave the
  // tweens just short of their end.
  test.Step(6);
  EXPECT_TRUE(moved);
  EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{100.0f, -50.0f}));
  EXPECT_FLOAT_EQ(bar.fill(), 0.8f);
}

}  // namespace
