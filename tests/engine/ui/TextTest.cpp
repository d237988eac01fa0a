/*
 * Exercises Text on a headless backend. The tests set the label's public fields, then either step
 * a frame and read the recorded texture draws, or ask the label directly for its size and line
 * count. Each scene is built afresh, so render counts and textures do not carry over from one to
 * the next. One canvas unit is one output pixel, so element rectangles compare directly with draw
 * destinations. Expected text widths come from FontLibrary or from the label itself, not from
 * fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::Color;
using engine::PixelRect;
using engine::Vec2;
using engine::ui::FontFace;
using engine::ui::FontLibrary;
using engine::ui::HorizontalAlignment;
using engine::ui::Text;
using engine::ui::VerticalAlignment;

// A label at (100, 100), 800 x 200, 40 units high.
struct TextScene {
  TextScene() {
    element = &scene.Element("Label", {100.0f, 100.0f, 800.0f, 200.0f});
    label = &element->gameObject().AddComponent<Text>();
    label->fontSize = 40.0f;
  }
  // Draws a frame; the draws of the texture and the icons, in order.
  std::vector<engine::HeadlessRenderBackend::TextureDraw> Draw() {
    // The step must come before the read, because the backend reports the last frame. The list is
    // returned by value, so a caller can keep it while later frames run.
    scene.test.Step();
    return scene.backend->lastFrameTextureDraws();
  }
  // Holds the world that element and label point into, so neither pointer may be used after this
  // struct is gone.
  kelvora_test::UiScene scene;
  engine::ui::RectTransform* element = nullptr;
  Text* label = nullptr;
};

// Reads the alpha of each pixel, at index 3, 7, 11 and so on, and stops at the first above 128.
// Faint glyph edges alone do not count, and an image without pixels has no ink.
bool HasInk(const engine::Image& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] > 128) return true;
  }
  return false;
}

TEST(Text, ItsTextureFollowsTheStringAndIsRedrawnOnlyWhenTheTextChanges) {
  TextScene scene;
  scene.label->text = "Hi";
  // Without wrapping the text stays on one line, so the later height checks measure only the font
  // size.
  scene.label->wordWrap = false;
  ASSERT_EQ(scene.Draw().size(), 1u);
  const engine::TextureId texture = scene.label->texture();
  ASSERT_NE(texture, 0u);
  const engine::Image* pixels = scene.scene.renderer->textureImage(texture);
  ASSERT_NE(pixels, nullptr);
  EXPECT_TRUE(HasInk(*pixels)) << "glyphs are drawn into the texture";
  // The sizes are copied out now because the texture is drawn into again below; later checks fetch
  // the image anew.
  const int shortWidth = pixels->width;
  const int lineHeight = pixels->height;
  EXPECT_EQ(scene.label->preferredSize(),
            (Vec2{static_cast<float>(shortWidth), static_cast<float>(lineHeight)}));
  EXPECT_GT(lineHeight, 40);
  EXPECT_LT(lineHeight, 60);

  // Colour and place are applied when drawing.
  scene.label->SetColor(Color{1.0f, 0.0f, 0.0f, 0.5f});
  scene.element->anchoredPosition.x += 50.0f;
  const auto draws = scene.Draw();
  EXPECT_EQ(draws.at(0).tint, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(draws.at(0).destination.x, 150.0f);
  // Still the one rendering of the first frame: neither the tint nor the move to x 100 + 50 = 150
  // touches the glyphs.
  EXPECT_EQ(scene.label->renderCount(), 1);

  scene.label->text = "Hello world";
  scene.Draw();
  EXPECT_EQ(scene.label->renderCount(), 2);
  EXPECT_EQ(scene.label->texture(), texture) << "the same texture is drawn into again";
  EXPECT_GT(scene.scene.renderer->textureImage(texture)->width, 2 * shortWidth);
  EXPECT_EQ(scene.scene.renderer->textureImage(texture)->height, lineHeight);

  // The string is a plain field, so an unchanged count means its contents are compared, not the
  // fact that it was assigned.
  scene.label->text = "Hello world";
  scene.Draw();
  EXPECT_EQ(scene.label->renderCount(), 2) << "the same text is no change";

  scene.label->fontSize = 80.0f;
  scene.Draw();
  EXPECT_EQ(scene.label->renderCount(), 3);
  // Heights are whole pixels, so doubling the font size may miss twice the old height by a pixel
  // or two.
  EXPECT_NEAR(scene.scene.renderer->textureImage(texture)->height, 2 * lineHeight, 2);

  // Measured after the size change, so that bold is the only difference between the two widths.
  const int regularWidth = scene.scene.renderer->textureImage(texture)->width;
  scene.label->bold = true;
  scene.Draw();
  EXPECT_EQ(scene.label->renderCount(), 4);
  EXPECT_GT(scene.scene.renderer->textureImage(texture)->width, regularWidth);

  scene.label->text.clear();
  EXPECT_TRUE(scene.Draw().empty());
  EXPECT_EQ(scene.label->texture(), 0u);
  // The id saved at the start is needed here, since the label itself now reports 0.
  EXPECT_FALSE(scene.scene.backend->HasTexture(texture)) << "an empty label holds no texture";
}

TEST(Text, AlignmentPlacesTheTextInItsRectangle) {
  struct Case {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    float x;  // 0 left, 0.5 centre, 1 right of the free space
    float y;
  };
  const Case cases[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top, 0.0f, 0.0f},
      {HorizontalAlignment::Center, VerticalAlignment::Middle, 0.5f, 0.5f},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom, 1.0f, 1.0f},
      {HorizontalAlignment::Center, VerticalAlignment::Top, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    TextScene scene;
    scene.label->text = "Round-1";
    scene.label->horizontalAlignment = c.horizontal;
    scene.label->verticalAlignment = c.vertical;
    const auto draws = scene.Draw();
    ASSERT_EQ(draws.size(), 1u);
    const Vec2 size = scene.label->preferredSize();
    // Free space is the rectangle less the text, and the result lands on a whole pixel. A text 201
    // wide, centred, would start at 100 + 599 * 0.5 = 399.5, which rounds to 400.
    EXPECT_EQ(draws[0].destination, (PixelRect{std::round(100.0f + (800.0f - size.x) * c.x),
                                               std::round(100.0f + (200.0f - size.y) * c.y), size.x, size.y}))
        << c.x << ", " << c.y;
  }
}

TEST(Text, WrapsAtSpacesWithinItsWidth) {
  TextScene scene;
  scene.label->text = "one two three four five six seven";
  scene.element->sizeDelta.x = 260.0f;
  // No frame has run yet: the line count and preferred size follow the current fields without one.
  const int lines = scene.label->lineCount();
  EXPECT_GE(lines, 3);
  EXPECT_LE(scene.label->preferredSize().x, 260.0f);
  // Must be the face the label uses, at its size of 40, or the heights below would not match.
  const FontFace face{"sans-serif", false, 40};
  std::shared_ptr<FontLibrary> fonts = FontLibrary::Acquire();
  const engine::ui::FontMetrics metrics = fonts->Metrics(face);
  // Every line but the last adds one line skip, and the last adds its full height: three lines
  // make 2 * lineSkip + height.
  EXPECT_EQ(scene.label->preferredSize().y,
            static_cast<float>(metrics.lineSkip * (lines - 1) + metrics.height));

  scene.element->sizeDelta.x = 2000.0f;
  EXPECT_EQ(scene.label->lineCount(), 1) << "a wider rectangle takes it back";
  scene.label->text = "first\nsecond";
  EXPECT_EQ(scene.label->lineCount(), 2);
  scene.label->text = "Unbreakable";
  scene.element->sizeDelta.x = 10.0f;
  EXPECT_EQ(scene.label->lineCount(), 1) << "a word longer than the line stays whole";
  // The width is still 10, where wrapping would break at both spaces.
  scene.label->wordWrap = false;
  scene.label->text = "one two three";
  EXPECT_EQ(scene.label->lineCount(), 1);
}

TEST(Text, TheSpriteTagMakesRoomForTheCoinIcon) {
  TextScene scene;
  std::shared_ptr<FontLibrary> fonts = FontLibrary::Acquire();
  const FontFace face{"sans-serif", false, 40};
  scene.label->text = "+5 <sprite=0>";
  // The icon takes a square as wide as the font size, 40, and the space before it keeps its width.
  EXPECT_EQ(scene.label->preferredSize().x, static_cast<float>(fonts->MeasureWidth(face, "+5 ") + 40));

  // Until the atlas has a coin the icon is a plain square.
  scene.Draw();
  EXPECT_EQ(scene.scene.Fills().size(), 1u);

  const engine::TextureId coin = scene.scene.renderer->CreateTexture(engine::Image(16, 16));
  scene.scene.renderer->atlas().Add(engine::Sprite{"coin", coin, PixelRect{0.0f, 0.0f, 16.0f, 16.0f}});
  scene.label->text = "Buy <sprite=0> 10";
  const auto draws = scene.Draw();
  // The words on both sides of the icon share one texture, drawn first; the icon follows as a draw
  // of its own.
  ASSERT_EQ(draws.size(), 2u);
  const float iconX = 100.0f + static_cast<float>(fonts->MeasureWidth(face, "Buy "));
  EXPECT_EQ(draws[1].id, coin);
  EXPECT_EQ(draws[1].destination.x, iconX);
  EXPECT_EQ(draws[1].destination.width, 40.0f);
  EXPECT_EQ(draws[1].destination.height, 40.0f);
  EXPECT_EQ(draws[1].tint, scene.label->inlineSpriteColor);
  EXPECT_EQ(scene.label->preferredSize().x,
            static_cast<float>(fonts->MeasureWidth(face, "Buy ") + 40 + fonts->MeasureWidth(face, " 10")));

  // The atlas has a coin by now, so a tag taken for an icon would show up as a second draw.
  scene.label->text = "<b>plain</b> <sprite=x>";
  scene.Draw();
  EXPECT_EQ(scene.scene.backend->lastFrameTextureDraws().size(), 1u) << "other tags are text";
}

}  // namespace
