/*
 * Checks the order in which canvases draw their images and the order in which a raycast finds
 * widgets under a point. Both tests build small trees of overlapping elements on the scene's root
 * and on an extra overlay canvas. The first steps a frame and reads the recorded fills; the second
 * queries the raycaster directly and then from a finger listener, as a game would.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::CanvasRect;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Canvas;
using engine::ui::Image;

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// The rectangle is relative to the parent, and a later sibling ends up above an earlier one, so
// the order of calls matters in these tests.
Image& AddImage(GameObject& parent, const char* name, CanvasRect rect, Color color) {
  Image& image = kelvora_test::UiScene::Element(parent, name, rect).gameObject().AddComponent<Image>();
  image.SetColor(color);
  return image;
}

TEST(Canvas, DrawsParentsBeforeChildrenAndCanvasesByOrder) {
  kelvora_test::UiScene scene;
  // A canvas made first but ordered above the scene's own.
  GameObject& overlay = scene.test.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 1;
  AddImage(overlay, "Top", {0, 0, 10, 10}, kYellow);

  // A holds A1, which holds A1a, and B is A's sibling. Drawing goes depth first, so A1a comes
  // before B: red, green, white, blue, then the overlay's yellow.
  GameObject& a = AddImage(*scene.root, "A", {0, 0, 500, 500}, kRed).gameObject();
  GameObject& a1 = AddImage(a, "A1", {10, 10, 100, 100}, kGreen).gameObject();
  AddImage(a1, "A1a", {10, 10, 10, 10}, kWhite);
  AddImage(*scene.root, "B", {600, 0, 100, 100}, kBlue);
  // The three grey images must leave no fill: one is inactive, one is disabled, and one has no
  // canvas above it.
  AddImage(*scene.root, "Hidden", {0, 0, 5, 5}, kGrey).gameObject().SetActive(false);
  AddImage(*scene.root, "Disabled", {0, 0, 5, 5}, kGrey).SetEnabled(false);
  AddImage(scene.test.CreateObject("No canvas"), "Loose", {0, 0, 5, 5}, kGrey);

  scene.test.Step();
  std::vector<Color> drawn;
  for (const auto& fill : scene.Fills()) drawn.push_back(fill.color);
  EXPECT_EQ(drawn, (std::vector<Color>{kRed, kGreen, kWhite, kBlue, kYellow}));
  // Child rectangles are their parents', offset: A1a at (0 + 10 + 10, 0 + 10 + 10).
  EXPECT_EQ(scene.Fills()[2].rect, (engine::PixelRect{20, 20, 10, 10}));

  // At half the size the same canvas lands on half the pixels.
  scene.backend->SetOutputSize({540, 960});
  scene.test.Step();
  // The canvas is 1080 x 1920 units, so an output of 540 x 960 scales by 0.5 and A's 500 units
  // become 250 pixels.
  EXPECT_EQ(scene.Fills()[0].rect, (engine::PixelRect{0, 0, 250, 250}));
}

// What game code asks before it lets a touch through to the world.
bool PointerOverTagged(const engine::UiRaycaster& raycaster, std::string_view tag) {
  // With no pointer there is no position to test, so nothing blocks.
  if (!raycaster.hasPointer()) return false;
  const std::vector<GameObject*> hits = raycaster.RaycastAll(raycaster.pointerPosition());
  // Looks at the whole stack of hits, not just the topmost, so a tagged panel still blocks when an
  // untagged label lies over it.
  return std::any_of(hits.begin(), hits.end(), [&](const GameObject* hit) { return hit->CompareTag(tag); });
}

TEST(Canvas, ThePointerHitsRealWidgetsTopmostFirstAndByTag) {
  constexpr std::string_view kBlocking = "BlockingUI";
  kelvora_test::UiScene scene;
  Image& panel = AddImage(*scene.root, "Panel", {0, 0, 500, 200}, kGrey);
  panel.gameObject().SetTag(std::string(kBlocking));
  auto& labelElement = kelvora_test::UiScene::Element(*scene.root, "Label", {300, 0, 400, 100});
  labelElement.gameObject().AddComponent<engine::ui::Text>().text = "Reroll";
  Image& decoration = AddImage(*scene.root, "Decoration", {0, 300, 100, 100}, kGrey);
  // Tagged like the panel, so only this flag can keep it from blocking.
  decoration.raycastTarget = false;
  decoration.gameObject().SetTag(std::string(kBlocking));
  Image& hidden = AddImage(*scene.root, "Hidden", {0, 500, 100, 100}, kGrey);
  hidden.gameObject().SetTag(std::string(kBlocking));
  hidden.gameObject().SetActive(false);
  GameObject& overlay = scene.test.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  GameObject& popup = AddImage(overlay, "Popup", {450, 50, 100, 100}, kGrey).gameObject();

  const engine::UiRaycaster& raycaster = *scene.raycaster;
  GameObject& label = labelElement.gameObject();
  // The point lies in all three: the popup wins by its canvas order, and the label comes before
  // the panel because it was added to the root later.
  EXPECT_EQ(raycaster.RaycastAll({475.0f, 75.0f}),
            (std::vector<GameObject*>{&popup, &label, &panel.gameObject()}));

  struct Case {
    Vec2 where;
    bool blocked;
    const char* name;
  };
  const Case cases[] = {
      {{50.0f, 50.0f}, true, "the tagged panel"},
      {{350.0f, 50.0f}, true, "the panel under an untagged label"},
      {{600.0f, 50.0f}, false, "the label alone"},
      {{50.0f, 350.0f}, false, "a tagged image that is not a raycast target"},
      {{50.0f, 550.0f}, false, "a hidden tagged image"},
      {{900.0f, 1500.0f}, false, "nothing"},
  };
  for (const Case& c : cases) {
    bool blocked = false;
    // The listener refers to this iteration's blocked, so it must not outlast it; the connection
    // is declared second and therefore destroyed first. Asking during finger down means the
    // pointer is at the tapped place.
    const engine::Connection listener = scene.touch->fingerDown().Connect(
        [&](const engine::Finger&) { blocked = PointerOverTagged(raycaster, kBlocking); });
    scene.input.Tap(0, c.where);
    scene.test.Step(2);
    EXPECT_EQ(blocked, c.blocked) << c.name;
  }
}

}  // namespace
