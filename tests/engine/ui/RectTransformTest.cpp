/*
 * Checks how anchors, pivot, offset and size turn into a rectangle, and how scale changes the box
 * on the canvas but not the layout. Elements are placed inside a panel of known place and size,
 * and y grows downwards. rect() is compared for the unscaled layout, canvasRect() for the result
 * after the scales of the element and its parents.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::CanvasRect;
using engine::Vec2;
using engine::ui::RectTransform;

TEST(RectTransform, AnchorsPivotAndOffsetsPlaceTheElementInItsParent) {
  kelvora_test::UiScene scene;
  // The root's frame is the whole canvas, the space the numbers below are measured in.
  EXPECT_EQ(RectTransform::FrameOf(*scene.root).rect, (CanvasRect{0.0f, 0.0f, 1080.0f, 1920.0f}));
  RectTransform& panel = scene.Element("Panel", {100.0f, 200.0f, 400.0f, 600.0f});
  EXPECT_EQ(panel.rect(), (CanvasRect{100.0f, 200.0f, 400.0f, 600.0f}));

  struct Case {
    const char* name;
    std::function<void(RectTransform&)> set;
    CanvasRect expected;
  };
  // The panel spans x 100 to 500 and y 200 to 800, with its centre at (300, 500). A new element
  // has its anchors and pivot at the centre, so 50 x 30 starts at (300 - 25, 500 - 15) = (275,
  // 485).
  const Case cases[] = {
      {"stretched", [](RectTransform& e) { e.Stretch(); }, {100.0f, 200.0f, 400.0f, 600.0f}},
      {"stretched with an inset",
       [](RectTransform& e) { e.Stretch(10.0f); },
       {110.0f, 210.0f, 380.0f, 580.0f}},
      {"stretched, pivot in a corner",
       [](RectTransform& e) {
         // The pivot must not matter to a stretched element: the result equals the inset case
         // above.
         e.pivot = {0.0f, 1.0f};
         e.Stretch(10.0f);
       },
       {110.0f, 210.0f, 380.0f, 580.0f}},
      {"centred",
       [](RectTransform& e) {
         e.sizeDelta = {50.0f, 30.0f};
       },
       {275.0f, 485.0f, 50.0f, 30.0f}},
      {"centred and moved",
       [](RectTransform& e) {
         e.sizeDelta = {50.0f, 30.0f};
         e.anchoredPosition = {20.0f, -10.0f};
       },
       {295.0f, 475.0f, 50.0f, 30.0f}},
      {"centred, pivot bottom left",
       [](RectTransform& e) {
         e.sizeDelta = {50.0f, 30.0f};
         // Pivot y 1 is the bottom edge, so the element's lower left corner sits on (300, 500) and
         // its top is at 470.
         e.pivot = {0.0f, 1.0f};
       },
       {300.0f, 470.0f, 50.0f, 30.0f}},
      {"top left corner",
       [](RectTransform& e) {
         e.SetAnchor({0.0f, 0.0f});
         e.pivot = {0.0f, 0.0f};
         e.anchoredPosition = {5.0f, 5.0f};
         e.sizeDelta = {40.0f, 20.0f};
       },
       {105.0f, 205.0f, 40.0f, 20.0f}},
      {"bottom right corner",
       [](RectTransform& e) {
         e.SetAnchor({1.0f, 1.0f});
         e.pivot = {1.0f, 1.0f};
         e.anchoredPosition = {-5.0f, -5.0f};
         e.sizeDelta = {40.0f, 20.0f};
       },
       {455.0f, 775.0f, 40.0f, 20.0f}},
      {"a strip along the top",
       [](RectTransform& e) {
         e.anchorMin = {0.0f, 0.0f};
         e.anchorMax = {1.0f, 0.0f};
         e.pivot = {0.5f, 0.0f};
         // Where the anchors are apart, sizeDelta is added to the span between them: 0 keeps the
         // panel's full width of 400. Where they meet, as in y, it is the size itself.
         e.sizeDelta = {0.0f, 80.0f};
       },
       {100.0f, 200.0f, 400.0f, 80.0f}},
      {"the right half, sized",
       [](RectTransform& e) {
         e.anchorMin = {0.5f, 0.0f};
         e.anchorMax = {1.0f, 1.0f};
         // SetSize asks for a final size whatever the anchors span. The right half is 200 x 600
         // around (400, 500), so 100 x 300 starts at (350, 350).
         e.SetSize({100.0f, 300.0f});
       },
       {350.0f, 350.0f, 100.0f, 300.0f}},
  };
  for (const Case& c : cases) {
    // A new object for each case, so no setting carries over to the next.
    engine::GameObject& object = panel.gameObject().CreateChild(c.name);
    RectTransform& element = object.AddComponent<RectTransform>();
    c.set(element);
    EXPECT_EQ(element.rect(), c.expected) << c.name;
    EXPECT_EQ(element.canvasRect(), c.expected) << c.name << ": nothing is scaled";
  }

  // An object without a RectTransform covers its parent; its children lay out in that.
  engine::GameObject& plain = panel.gameObject().CreateChild("Plain");
  EXPECT_EQ(RectTransform::FrameOf(plain).rect, panel.rect());
  RectTransform& below = kelvora_test::UiScene::Element(plain, "Below", {10.0f, 10.0f, 20.0f, 20.0f});
  EXPECT_EQ(below.rect(), (CanvasRect{110.0f, 210.0f, 20.0f, 20.0f}));

  // The parent moving carries its children.
  panel.anchoredPosition = {0.0f, 0.0f};
  // The panel's corner is now at the canvas origin, so only the child's own offset of 10 is left.
  // Nothing was rebuilt by hand: the rectangle follows the parent when read.
  EXPECT_EQ(below.rect(), (CanvasRect{10.0f, 10.0f, 20.0f, 20.0f}));
}

TEST(RectTransform, ScaleGrowsTheElementAndItsChildrenAboutThePivot) {
  kelvora_test::UiScene scene;
  RectTransform& panel = scene.Element("Panel", {100.0f, 100.0f, 200.0f, 100.0f});
  // Changing the pivot alone would shift the rectangle to (0, 50), as the same offset then places
  // its centre; the next line makes up for that.
  panel.pivot = {0.5f, 0.5f};
  panel.anchoredPosition = {200.0f, 150.0f};  // the pivot's place, the rectangle unchanged
  ASSERT_EQ(panel.rect(), (CanvasRect{100.0f, 100.0f, 200.0f, 100.0f}));
  RectTransform& child =
      kelvora_test::UiScene::Element(panel.gameObject(), "Child", {0.0f, 0.0f, 50.0f, 20.0f});

  panel.transform().SetLocalScale({2.0f, 0.5f, 1.0f});
  EXPECT_EQ(panel.rect(), (CanvasRect{100.0f, 100.0f, 200.0f, 100.0f})) << "layout is unscaled";
  // Scaling about (200, 150) doubles the 100 on either side, giving x 0 to 400, and halves the 50
  // above and below, giving y 125 to 175.
  EXPECT_EQ(panel.canvasRect(), (CanvasRect{0.0f, 125.0f, 400.0f, 50.0f}));
  EXPECT_EQ(child.rect(), (CanvasRect{100.0f, 100.0f, 50.0f, 20.0f}));
  // The child's corner is (-100, -50) from the panel's pivot; scaled to (-200, -25), it lands at
  // (0, 125).
  EXPECT_EQ(child.canvasRect(), (CanvasRect{0.0f, 125.0f, 100.0f, 10.0f}));
  EXPECT_EQ(panel.position(), (Vec2{200.0f, 150.0f})) << "the pivot stays where it is";

  child.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  // The child's pivot is its top left corner, at canvas x 0, so the flipped box runs from -100 to
  // 0 and its width stays positive.
  EXPECT_EQ(child.canvasRect(), (CanvasRect{-100.0f, 125.0f, 100.0f, 10.0f}))
      << "a mirrored element turns over about its pivot and keeps a proper box";

  // Placing by canvas position works through the parent's scale.
  child.SetPosition({100.0f, 150.0f});
  EXPECT_EQ(child.position(), (Vec2{100.0f, 150.0f}));
  // The target is (-100, 0) from the panel's pivot; divided by the scale (2, 0.5) that is (-50,
  // 0), so the layout place is (150, 150).
  EXPECT_EQ(child.rect(), (CanvasRect{150.0f, 150.0f, 50.0f, 20.0f}));
}

}  // namespace
