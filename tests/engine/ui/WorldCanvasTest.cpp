#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteAtlasBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/ContentFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::CanvasRect;
using engine::Color;
using engine::GameObject;
using engine::PixelRect;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Canvas;
using engine::ui::CanvasRenderMode;
using engine::ui::Image;
using kelvora_test::UiScene;

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// The canvas at its own size (one canvas unit a pixel) and a camera at (1, -1) that shows 16
// world units from bottom to top: 120 pixels a world unit, (1, -1) on (540, 960).
struct WorldUiScene {
  explicit WorldUiScene(float orthographicSize = 8.0f) {
    camera = &scene.test.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera->orthographicSize = orthographicSize;
    camera->transform().SetPosition({1.0f, -1.0f, 0.0f});
  }

  // A world canvas of 200 x 60 layout units, 100 of them a world unit, on a new object.
  Canvas& AddWorldCanvas(GameObject& object) {
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::World;
    canvas.worldSize = {200.0f, 60.0f};
    canvas.unitsPerWorldUnit = 100.0f;
    return canvas;
  }

  UiScene scene;
  engine::Camera* camera = nullptr;
};

Image& AddImage(GameObject& parent, CanvasRect rect, Color color, std::string sprite = {}) {
  Image& image = UiScene::Element(parent, "Image", rect).gameObject().AddComponent<Image>();
  image.SetColor(color);
  image.sprite = std::move(sprite);
  return image;
}

TEST(WorldCanvas, ElementsLandWhereTheCameraProjectsTheirObject) {
  struct Case {
    const char* name;
    Vec3 parentPosition;
    Vec3 parentScale;
    Vec3 localPosition;
    PixelRect expected;
  };
  // The object sits at world (2, 1) unless moved: its canvas is 240 x 72 pixels (1.2 a layout
  // unit) centred on (660, 720), so the image at {10, 10, 50, 20} inside it is at (552, 696).
  const Case cases[] = {
      {"at rest", {0, 0, 0}, {1, 1, 1}, {2, 1, 0}, {552, 696, 60, 24}},
      {"moved itself", {0, 0, 0}, {1, 1, 1}, {2.5f, 0.5f, 0}, {612, 756, 60, 24}},
      {"moved with its parent", {0.5f, -0.5f, 0}, {1, 1, 1}, {2, 1, 0}, {612, 756, 60, 24}},
      // Twice the size about the same centre: 480 x 144 from (420, 648).
      {"scaled by its parent", {1, 0.5f, 0}, {2, 2, 1}, {0.5f, 0.25f, 0}, {444, 672, 120, 48}},
  };
  for (const Case& c : cases) {
    WorldUiScene world;
    GameObject& parent = world.scene.test.CreateObject("Ship");
    parent.transform().SetPosition(c.parentPosition);
    parent.transform().SetLocalScale(c.parentScale);
    GameObject& label = parent.CreateChild("Label");
    label.transform().SetLocalPosition(c.localPosition);
    world.AddWorldCanvas(label);
    AddImage(label, {10, 10, 50, 20}, kRed);
    world.scene.test.Step();

    const auto fills = world.scene.Fills();
    ASSERT_EQ(fills.size(), 1u) << c.name;
    EXPECT_EQ(fills[0].rect, c.expected) << c.name;
  }
}

TEST(WorldCanvas, FollowsItsObjectOnAnyOutput) {
  WorldUiScene world;
  world.scene.backend->SetOutputSize({540, 960});
  GameObject& ship = world.scene.test.CreateObject("Ship");
  world.AddWorldCanvas(ship);
  // A 20 x 20 image on the canvas' centre.
  AddImage(ship, {90, 20, 20, 20}, kRed);

  for (const Vec3 position : {Vec3{0, 0, 0}, Vec3{-1.5f, 2, 0}, Vec3{3, -4, 0}}) {
    ship.transform().SetPosition(position);
    world.scene.test.Step();
    const auto fills = world.scene.Fills();
    ASSERT_EQ(fills.size(), 1u);
    const Vec2 centre = world.camera->WorldToScreenPoint(position);
    // 20 layout units, 0.2 world units, 60 pixels a unit at half the canvas' size.
    EXPECT_EQ(fills[0].rect, (PixelRect{centre.x - 6, centre.y - 6, 12, 12}));
  }
}

TEST(WorldCanvas, DrawsNothingWithoutACamera) {
  UiScene scene;
  GameObject& ship = scene.test.CreateObject("Ship");
  Canvas& canvas = ship.AddComponent<Canvas>();
  canvas.renderMode = CanvasRenderMode::World;
  AddImage(ship, {0, 0, 50, 50}, kRed);
  scene.test.Step();
  EXPECT_TRUE(scene.Fills().empty());
  EXPECT_EQ(engine::ui::RectTransform::FrameOf(ship).space.ToCanvas(CanvasRect{0, 0, 50, 50}).width, 0.0f);
}

TEST(WorldCanvas, SortsWithTheWorldAndUnderTheScreenCanvas) {
  WorldUiScene world;
  engine::BuildSpriteAtlas(*world.scene.renderer, engine::ContentRoot() / "sprites.json");
  const Color kBehind = kRed;
  const Color kLabel = kGreen;
  const Color kInFront = kBlue;
  const Color kScreen{1.0f, 1.0f, 0.0f, 1.0f};
  // Made in the opposite order to the one they are drawn in.
  AddImage(*world.scene.root, {0, 0, 10, 10}, kScreen, "square");
  world.scene.canvas->sortingOrder = -100;
  world.scene.test.CreateObject("Front").AddComponent<engine::SpriteRenderer>("square", kInFront, 10);
  GameObject& ship = world.scene.test.CreateObject("Ship");
  world.AddWorldCanvas(ship).sortingOrder = 5;
  AddImage(ship, {0, 0, 50, 50}, kLabel, "square");
  world.scene.test.CreateObject("Back").AddComponent<engine::SpriteRenderer>("square", kBehind, 0);
  world.scene.test.Step();

  std::vector<Color> tints;
  for (const auto& draw : world.scene.backend->lastFrameTextureDraws()) tints.push_back(draw.tint);
  EXPECT_EQ(tints, (std::vector<Color>{kBehind, kLabel, kInFront, kScreen}));
}

TEST(WorldCanvas, DrawsFillBarsAndTextInsideItsRectangle) {
  WorldUiScene world;
  GameObject& ship = world.scene.test.CreateObject("Ship");
  ship.transform().SetPosition({2, 1, 0});
  world.AddWorldCanvas(ship);
  GameObject& barObject = UiScene::Element(ship, "Health", {0, 40, 200, 20}).gameObject();
  auto& bar = barObject.AddComponent<engine::ui::FillBar>();
  bar.backgroundColor = kBlue;
  bar.SetFillColor(kGreen);
  bar.SetFill(0.25f);
  GameObject& textObject = UiScene::Element(ship, "Level", {0, 0, 200, 40}).gameObject();
  auto& text = textObject.AddComponent<engine::ui::Text>();
  text.text = "L2";
  text.fontSize = 30.0f;
  text.horizontalAlignment = engine::ui::HorizontalAlignment::Center;
  world.scene.test.Step();

  // The canvas covers (540, 684, 240, 72); the bar is its bottom 24 pixels.
  const auto fills = world.scene.Fills();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].rect, (PixelRect{540, 732, 240, 24}));
  EXPECT_EQ(fills[0].color, kBlue);
  EXPECT_EQ(fills[1].rect, (PixelRect{540, 732, 60, 24}));
  EXPECT_EQ(fills[1].color, kGreen);

  const auto& draws = world.scene.backend->lastFrameTextureDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].id, text.texture());
  const PixelRect& drawn = draws[0].destination;
  EXPECT_GE(drawn.x, 540.0f);
  EXPECT_GE(drawn.y, 684.0f);
  EXPECT_LE(drawn.x + drawn.width, 780.0f);
  EXPECT_LE(drawn.y + drawn.height, 732.0f);
  // Centred across the canvas.
  EXPECT_NEAR(drawn.x + drawn.width / 2.0f, 660.0f, 1.0f);
}

TEST(WorldCanvas, TextIsRasterisedAtAboutTheSizeItIsShown) {
  struct Case {
    float orthographicSize;
    float pixelsPerLayoutUnit;
  };
  // 1920 / (2 * size) pixels a world unit, a hundredth of that a layout unit.
  const Case cases[] = {{8.0f, 1.2f}, {4.0f, 2.4f}, {16.0f, 0.6f}, {9.6f, 1.0f}};
  for (const Case& c : cases) {
    WorldUiScene world(c.orthographicSize);
    GameObject& ship = world.scene.test.CreateObject("Ship");
    world.AddWorldCanvas(ship);
    auto& text =
        UiScene::Element(ship, "Price", {0, 0, 200, 60}).gameObject().AddComponent<engine::ui::Text>();
    text.text = "120";
    text.fontSize = 36.0f;
    world.scene.test.Step();

    const auto& draws = world.scene.backend->lastFrameTextureDraws();
    ASSERT_EQ(draws.size(), 1u) << c.orthographicSize;
    const engine::Image* pixels = world.scene.renderer->textureImage(text.texture());
    ASSERT_NE(pixels, nullptr);
    // Close to one texture pixel an output pixel, whatever the zoom.
    const float magnification = draws[0].destination.height / static_cast<float>(pixels->height);
    EXPECT_NEAR(magnification, 1.0f, 0.12f) << c.orthographicSize;
    // Its preferred size is in layout units, like every other size on the canvas.
    EXPECT_NEAR(text.preferredSize().y * c.pixelsPerLayoutUnit, draws[0].destination.height, 3.0f)
        << c.orthographicSize;
  }
}

TEST(WorldCanvas, TakesNoPointerHitsWhileScreenCanvasesDo) {
  WorldUiScene world;
  GameObject& ship = world.scene.test.CreateObject("Ship");
  ship.transform().SetPosition({1, -1, 0});  // on the canvas' centre, (540, 960)
  world.AddWorldCanvas(ship);
  AddImage(ship, {0, 0, 200, 60}, kRed);
  world.scene.test.Step();
  ASSERT_EQ(world.scene.Fills().size(), 1u);

  const Vec2 centre{540.0f, 960.0f};
  EXPECT_TRUE(world.scene.raycaster->RaycastAll(centre).empty());
  Image& panel = AddImage(*world.scene.root, {500, 900, 100, 100}, kBlue);
  EXPECT_EQ(world.scene.raycaster->RaycastAll(centre), (std::vector<GameObject*>{&panel.gameObject()}));
}

}  // namespace
