/*
 * Checks where row and column layout groups put their children, and when a canvas lays them out
 * again. GroupScene builds a padded group with three children of different sizes and keeps them in
 * creation order. The first test changes settings and forces a rebuild, then compares canvas
 * rectangles; the second lets frames do the rebuilding and looks at which changes trigger it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::CanvasRect;
using engine::ui::HorizontalAlignment;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::LayoutElement;
using engine::ui::LayoutGroup;
using engine::ui::LayoutRebuilder;
using engine::ui::RectTransform;
using engine::ui::VerticalAlignment;
using engine::ui::VerticalLayoutGroup;

// A group at (100, 100), 600 x 200, padded 10 left, 20 right, 30 top, 40 bottom (inside: x 110
// to 680, y 130 to 260), with children of 100 x 50, 50 x 50 and 80 x 20.
struct GroupScene {
  // Call once per scene: it appends to children and sets root. The pointers stored there do not
  // own the elements, which belong to the scene.
  template <class Group>
  Group& Build() {
    RectTransform& element = scene.Element("Group", {100.0f, 100.0f, 600.0f, 200.0f});
    Group& group = element.gameObject().AddComponent<Group>();
    group.padding = {10.0f, 20.0f, 30.0f, 40.0f};
    group.spacing = 5.0f;
    const float sizes[][2] = {{100.0f, 50.0f}, {50.0f, 50.0f}, {80.0f, 20.0f}};
    for (const auto& size : sizes) {
      RectTransform& child =
          kelvora_test::UiScene::Element(element.gameObject(), "Child", {0, 0, size[0], size[1]});
      child.pivot = {0.5f, 0.5f};  // the group places any pivot
      children.push_back(&child);
    }
    root = &element;
    return group;
  }
  std::vector<CanvasRect> Rects() const {
    std::vector<CanvasRect> rects;
    for (const RectTransform* child : children) rects.push_back(child->canvasRect());
    return rects;
  }

  kelvora_test::UiScene scene;
  RectTransform* root = nullptr;
  std::vector<RectTransform*> children;
};

TEST(LayoutGroup, PlacesChildrenInARowOrAColumn) {
  struct Case {
    const char* name;
    bool vertical;
    std::function<void(LayoutGroup&, GroupScene&)> set;
    std::vector<CanvasRect> expected;
  };
  const Case cases[] = {
      {"row, top left",
       false,
       [](LayoutGroup&, GroupScene&) {},
       {{110, 130, 100, 50}, {215, 130, 50, 50}, {270, 130, 80, 20}}},
      {"row, centred",
       false,
       [](LayoutGroup& g, GroupScene&) {
         // The row is 100 + 50 + 80 plus two gaps of 5, 240 in all, and 570 is free: (570 - 240) /
         // 2 = 165 puts it at x 275. Each child is centred in the height by itself, so the low one
         // sits at 130 + (130 - 20) / 2 = 185.
         g.childHorizontalAlignment = HorizontalAlignment::Center;
         g.childVerticalAlignment = VerticalAlignment::Middle;
       },
       {{275, 170, 100, 50}, {380, 170, 50, 50}, {435, 185, 80, 20}}},
      {"row, bottom right",
       false,
       [](LayoutGroup& g, GroupScene&) {
         // The row ends at 680 and so begins at 440; each child's bottom edge is at 260.
         g.childHorizontalAlignment = HorizontalAlignment::Right;
         g.childVerticalAlignment = VerticalAlignment::Bottom;
       },
       {{440, 210, 100, 50}, {545, 210, 50, 50}, {600, 240, 80, 20}}},
      {"row, widths controlled and expanded",
       false,
       [](LayoutGroup& g, GroupScene&) {
         g.controlChildWidth = true;
         // With both flags the children fill equal slots of (570 - 10) / 3. Expansion alone, as in
         // the next case, keeps their sizes and adds a third of the spare 330 to each slot: the
         // second child starts at 110 + 100 + 110 + 5 = 325.
         g.childForceExpandWidth = true;
       },
       {{110, 130, 560.0f / 3, 50},
        {115 + 560.0f / 3, 130, 560.0f / 3, 50},
        {120 + 1120.0f / 3, 130, 560.0f / 3, 20}}},
      {"row, slots expanded",
       false,
       [](LayoutGroup& g, GroupScene&) { g.childForceExpandWidth = true; },
       {{110, 130, 100, 50}, {325, 130, 50, 50}, {490, 130, 80, 20}}},
      {"row, heights controlled and expanded",
       false,
       [](LayoutGroup& g, GroupScene&) {
         // Control and expansion across the row give each child the full inner height, 130, and
         // leave the widths alone.
         g.controlChildHeight = true;
         g.childForceExpandHeight = true;
       },
       {{110, 130, 100, 130}, {215, 130, 50, 130}, {270, 130, 80, 130}}},
      {"row, preferred widths",
       false,
       [](LayoutGroup& g, GroupScene& s) {
         g.controlChildWidth = true;
         // A controlled width comes from the preferred one: 30 here, and 0 for the second child,
         // which states none and so starts at 110 + 30 + 5 = 145.
         s.children[0]->gameObject().AddComponent<LayoutElement>().preferredWidth = 30.0f;
         // Left out of the layout, this child keeps its own place: its centre pivot sits on the
         // group's corner (100, 100), so its box starts at (60, 90).
         s.children[2]->gameObject().AddComponent<LayoutElement>().ignoreLayout = true;
       },
       {{110, 130, 30, 50}, {145, 130, 0, 50}, {60, 90, 80, 20}}},  // the last one is left alone
      {"column, top left",
       true,
       [](LayoutGroup&, GroupScene&) {},
       {{110, 130, 100, 50}, {110, 185, 50, 50}, {110, 240, 80, 20}}},
      {"column, centred, widths stretched",
       true,
       [](LayoutGroup& g, GroupScene&) {
         // Without gaps the heights add up to 120 of 130, so the column starts 5 below the inner
         // top, at 135.
         g.spacing = 0.0f;
         g.childVerticalAlignment = VerticalAlignment::Middle;
         g.controlChildWidth = true;
         g.childForceExpandWidth = true;
       },
       {{110, 135, 570, 50}, {110, 185, 570, 50}, {110, 235, 570, 20}}},
  };
  for (const Case& c : cases) {
    GroupScene scene;
    // The cast gives both branches the common base type; two unrelated group types could not share
    // one conditional expression.
    LayoutGroup& group = c.vertical ? static_cast<LayoutGroup&>(scene.Build<VerticalLayoutGroup>())
                                    : scene.Build<HorizontalLayoutGroup>();
    c.set(group, scene);
    // Lays the group out at once, with no frame needed.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*scene.root);
    const std::vector<CanvasRect> rects = scene.Rects();
    // Must stop the test on a mismatch, as the loop below indexes both lists by one counter.
    ASSERT_EQ(rects.size(), c.expected.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_NEAR(rects[i].x, c.expected[i].x, 1e-3f) << c.name << ", child " << i;
      EXPECT_NEAR(rects[i].y, c.expected[i].y, 1e-3f) << c.name << ", child " << i;
      EXPECT_NEAR(rects[i].width, c.expected[i].width, 1e-3f) << c.name << ", child " << i;
      EXPECT_NEAR(rects[i].height, c.expected[i].height, 1e-3f) << c.name << ", child " << i;
    }
  }
}

TEST(LayoutGroup, CanvasRebuildsChangedGroupsBeforeDrawingAndNestedGroupsAfterTheirParents) {
  // A renderer that does not draw still lays the canvas out each frame: the game reads the rects.
  for (const bool drawing : {true, false}) {
    SCOPED_TRACE(drawing ? "drawing" : "not drawing");
    GroupScene scene;
    scene.scene.renderer->SetDrawing(drawing);
    HorizontalLayoutGroup& row = scene.Build<HorizontalLayoutGroup>();
    // The middle child is itself a column of one item.
    RectTransform& middle = *scene.children[1];
    // The padding pushes the item 5 below the top of its column, so its y is 130 + 5 = 135 and
    // shows that the inner group ran with its parent's final place.
    middle.gameObject().AddComponent<VerticalLayoutGroup>().padding.top = 5.0f;
    RectTransform& item = kelvora_test::UiScene::Element(middle.gameObject(), "Item", {0, 0, 10, 10});

    scene.scene.test.Step();
    EXPECT_EQ(scene.Rects()[1], (CanvasRect{215, 130, 50, 50}));
    EXPECT_EQ(item.canvasRect(), (CanvasRect{215, 135, 10, 10}));

    // A child growing moves the ones after it and the items inside them, at the next frame.
    scene.children[0]->sizeDelta.x = 150.0f;
    EXPECT_EQ(scene.Rects()[1].x, 215.0f) << "not before the frame";
    scene.scene.test.Step();
    // The first child is now 150 wide: 110 + 150 + 5 = 265. The item follows only if the column is
    // placed after the row.
    EXPECT_EQ(scene.Rects()[1], (CanvasRect{265, 130, 50, 50}));
    EXPECT_EQ(item.canvasRect(), (CanvasRect{265, 135, 10, 10}));

    // Nothing changed: a child moved by hand stays where it was put.
    scene.children[2]->anchoredPosition.y += 300.0f;
    scene.scene.test.Step();
    // The row had put it at 130, and moving a child does not count as a change that rebuilds the
    // group.
    EXPECT_EQ(scene.Rects()[2].y, 430.0f);

    // A child hidden leaves its place to the next; settings count as changes too.
    scene.children[1]->gameObject().SetActive(false);
    row.spacing = 0.0f;
    scene.scene.test.Step();
    // The rebuild also undoes the move by hand: y is back at 130, and x is 110 + 150 with no gap
    // and no middle child.
    EXPECT_EQ(scene.Rects()[2], (CanvasRect{260, 130, 80, 20}));
  }
}

}  // namespace
