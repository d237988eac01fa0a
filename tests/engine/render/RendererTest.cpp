#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRect.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::CanvasMapping;
using engine::Color;
using engine::ComputeLetterbox;
using engine::HeadlessRenderBackend;
using engine::PixelRect;
using engine::PixelSize;
using engine::Renderer;
using engine::ScreenRect;

TEST(CanvasMapping, LetterboxesThePortraitCanvasIntoAnyWindow) {
  // Portrait at the canvas' own aspect: scaled, no bars.
  const CanvasMapping portrait = ComputeLetterbox(PixelSize{540, 960});
  EXPECT_FLOAT_EQ(portrait.scale, 0.5f);
  EXPECT_EQ(portrait.viewport(), (PixelRect{0, 0, 540, 960}));
  EXPECT_EQ(portrait.Map(100, 200, 50, 10), (PixelRect{50, 100, 25, 5}));

  // Wide: full height, bars left and right, the canvas centred.
  const CanvasMapping wide = ComputeLetterbox(PixelSize{1920, 1080});
  EXPECT_FLOAT_EQ(wide.scale, 1080.0f / 1920.0f);
  EXPECT_EQ(wide.viewport(), (PixelRect{656, 0, 608, 1080}));
  EXPECT_FLOAT_EQ(wide.ToCanvasX(656.0f + 540.0f * wide.scale), 540.0f);
  EXPECT_FLOAT_EQ(wide.ToCanvasY(1080.0f), 1920.0f);

  // Tall: full width, bars above and below.
  const CanvasMapping tall = ComputeLetterbox(PixelSize{540, 1200});
  EXPECT_FLOAT_EQ(tall.scale, 0.5f);
  EXPECT_EQ(tall.viewport(), (PixelRect{0, 120, 540, 960}));
  EXPECT_EQ(tall.Map(0, 1900, 1080, 20), (PixelRect{0, 1070, 540, 10}));
  EXPECT_FLOAT_EQ(tall.ToCanvasY(120.0f), 0.0f);

  // Neighbours on the canvas stay neighbours on screen at an awkward scale: no seam, no overlap.
  const CanvasMapping odd = ComputeLetterbox(PixelSize{333, 777});
  const PixelRect left = odd.Map(0, 0, 101, 50);
  const PixelRect right = odd.Map(101, 0, 101, 50);
  EXPECT_FLOAT_EQ(left.x + left.width, right.x);

  // A minimised window has nothing to map into.
  EXPECT_FLOAT_EQ(ComputeLetterbox(PixelSize{0, 0}).scale, 0.0f);
}

TEST(Color, ReadsHexNotation) {
  EXPECT_EQ(Color::FromHex(0xFF8000), (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
  EXPECT_EQ(Color::ParseHex("#FF8000"), Color::FromHex(0xFF8000));
  EXPECT_EQ(Color::ParseHex("00ff0080"), Color::FromHex(0x00FF00, 128.0f / 255.0f));
  EXPECT_FALSE(Color::ParseHex("#12345").has_value());
  EXPECT_FALSE(Color::ParseHex("#12345G").has_value());
  EXPECT_EQ(Color::FromHex(0x204060).Darker(0.5f),
            (Color{16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f}));
  EXPECT_EQ(engine::ToByte(1.5f), 255);
  EXPECT_EQ(engine::ToByte(-1.0f), 0);
}

struct RenderedWorld {
  explicit RenderedWorld(PixelSize output) {
    auto owned = std::make_unique<HeadlessRenderBackend>(output);
    owned->SetRecording(true);
    backend = owned.get();
    renderer = &test.world().AddSubsystem<Renderer>(std::move(owned));
  }
  // Colours of the rects drawn in the last frame, after the canvas fill.
  std::vector<Color> DrawnColors() const {
    std::vector<Color> colors;
    const auto& fills = backend->lastFrameFills();
    for (std::size_t i = 1; i < fills.size(); ++i) colors.push_back(fills[i].color);
    return colors;
  }
  kelvora_test::TestWorld test;
  HeadlessRenderBackend* backend = nullptr;
  Renderer* renderer = nullptr;
};

const Color kRed = Color::FromHex(0xFF0000);
const Color kGreen = Color::FromHex(0x00FF00);
const Color kBlue = Color::FromHex(0x0000FF);
const Color kWhite = Color::FromHex(0xFFFFFF);

TEST(Renderer, DrawsEnabledRectsLowestSortingOrderFirst) {
  RenderedWorld rendered(PixelSize{540, 960});
  auto& test = rendered.test;
  ScreenRect& red = test.CreateObject("red").AddComponent<ScreenRect>(0.f, 0.f, 100.f, 100.f, kRed, 5);
  ScreenRect& green = test.CreateObject("green").AddComponent<ScreenRect>(0.f, 0.f, 100.f, 100.f, kGreen, -1);
  engine::GameObject& blueObject = test.CreateObject("blue");
  ScreenRect& blue = blueObject.AddComponent<ScreenRect>(0.f, 0.f, 100.f, 100.f, kBlue, 5);
  ScreenRect& white = test.CreateObject("white").AddComponent<ScreenRect>(0.f, 0.f, 100.f, 100.f, kWhite, 0);
  EXPECT_EQ(rendered.renderer->registeredCount(), 4u);

  test.Step();
  EXPECT_EQ(rendered.backend->frameCount(), 1);
  // Equal orders keep the order they registered in.
  EXPECT_EQ(rendered.DrawnColors(), (std::vector<Color>{kGreen, kWhite, kRed, kBlue}));

  // Orders may change between frames.
  green.sortingOrder = 10;
  test.Step();
  EXPECT_EQ(rendered.DrawnColors(), (std::vector<Color>{kWhite, kRed, kBlue, kGreen}));

  // Disabled or inactive rects leave the renderer and are not drawn; enabling twice adds once.
  red.SetEnabled(false);
  blueObject.SetActive(false);
  EXPECT_FALSE(rendered.renderer->IsRegistered(red));
  EXPECT_FALSE(rendered.renderer->IsRegistered(blue));
  test.Step();
  EXPECT_EQ(rendered.DrawnColors(), (std::vector<Color>{kWhite, kGreen}));
  red.SetEnabled(true);
  rendered.renderer->Register(red);
  blueObject.SetActive(true);
  EXPECT_EQ(rendered.renderer->registeredCount(), 4u);
  test.Step();
  // Back in at the end of the registration order.
  EXPECT_EQ(rendered.DrawnColors(), (std::vector<Color>{kWhite, kRed, kBlue, kGreen}));

  // Destroyed rects go at the end of the frame.
  engine::Destroy(white.gameObject());
  test.Step();
  EXPECT_EQ(rendered.renderer->registeredCount(), 3u);
  test.Step();
  EXPECT_EQ(rendered.DrawnColors(), (std::vector<Color>{kRed, kBlue, kGreen}));

  // A transparent rect costs nothing.
  red.color.a = 0.0f;
  test.Step();
  EXPECT_EQ(rendered.DrawnColors(), (std::vector<Color>{kBlue, kGreen}));
}

// Pooled carriers come and go by the hundred: the order of registration still decides ties
// after many have left, whether the gaps are closed by a frame or by later registrations.
TEST(Renderer, DrawablesThatComeAndGoKeepTheOrderTheyRegisteredIn) {
  RenderedWorld rendered(PixelSize{540, 960});
  auto& test = rendered.test;
  const auto shade = [](int i) { return Color{static_cast<float>(i) / 255.0f, 0.0f, 0.0f, 1.0f}; };
  std::vector<ScreenRect*> rects;
  for (int i = 0; i < 100; ++i)
    rects.push_back(&test.CreateObject("rect").AddComponent<ScreenRect>(0.f, 0.f, 10.f, 10.f, shade(i), 0));
  for (int i = 0; i < 100; i += 2) rects[static_cast<std::size_t>(i)]->SetEnabled(false);
  EXPECT_EQ(rendered.renderer->registeredCount(), 50u);
  // Back in, at the end, before any frame has closed the gaps.
  for (int i = 0; i < 20; i += 2) rects[static_cast<std::size_t>(i)]->SetEnabled(true);
  EXPECT_EQ(rendered.renderer->registeredCount(), 60u);
  test.Step();

  std::vector<Color> expected;
  for (int i = 1; i < 100; i += 2) expected.push_back(shade(i));
  for (int i = 0; i < 20; i += 2) expected.push_back(shade(i));
  EXPECT_EQ(rendered.DrawnColors(), expected);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(rendered.renderer->IsRegistered(*rects[static_cast<std::size_t>(i)]), i % 2 == 1 || i < 20);
  }
}

TEST(Renderer, WithDrawingOffFramesPassButNothingIsDrawn) {
  RenderedWorld rendered(PixelSize{540, 960});
  auto& test = rendered.test;
  test.CreateObject("red").AddComponent<ScreenRect>(0.f, 0.f, 100.f, 100.f, kRed, 0);
  rendered.renderer->SetDrawing(false);
  test.Step();
  EXPECT_EQ(rendered.backend->frameCount(), 1);
  EXPECT_TRUE(rendered.backend->lastFrameFills().empty());
  // The canvas placement input relies on is still kept.
  EXPECT_EQ(rendered.renderer->mapping().viewport().width, 540.0f);

  rendered.renderer->SetDrawing(true);
  test.Step();
  EXPECT_EQ(rendered.DrawnColors(), (std::vector<Color>{kRed}));
}

TEST(Renderer, LetterboxesTheCanvasAndClipsToIt) {
  RenderedWorld rendered(PixelSize{1920, 1080});
  const Color clear = Color::FromHex(0x204060);
  rendered.renderer->SetClearColor(clear);
  // Half off the left edge of the canvas, and one wholly outside it.
  rendered.test.CreateObject("edge").AddComponent<ScreenRect>(-540.f, 0.f, 1080.f, 1920.f, kRed, 1);
  rendered.test.CreateObject("outside").AddComponent<ScreenRect>(1100.f, 0.f, 100.f, 100.f, kGreen, 2);
  rendered.test.Step();

  EXPECT_EQ(rendered.backend->lastClearColor(), clear.Darker(0.5f));
  EXPECT_EQ(rendered.renderer->barColor(), clear.Darker(0.5f));
  const auto& fills = rendered.backend->lastFrameFills();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].rect, (PixelRect{656, 0, 608, 1080}));
  EXPECT_EQ(fills[0].color, clear);
  EXPECT_EQ(fills[1].rect, (PixelRect{656, 0, 304, 1080}));
  EXPECT_EQ(fills[1].color, kRed);

  // The output follows the window; a minimised one draws no frame.
  rendered.backend->SetOutputSize(PixelSize{0, 0});
  rendered.test.Step();
  EXPECT_EQ(rendered.backend->frameCount(), 1);
}

TEST(Renderer, RectsWithoutARendererDrawNothing) {
  kelvora_test::TestWorld test;
  ScreenRect& rect = test.CreateObject().AddComponent<ScreenRect>(0.f, 0.f, 10.f, 10.f, kRed, 0);
  test.Step();
  rect.SetEnabled(false);
  rect.SetEnabled(true);
  test.Step();
  EXPECT_TRUE(rect.isActiveAndEnabled());
}

}  // namespace
