/*
 * Checks the pointer state that UiRaycaster holds and the hit lists it returns for rectangles
 * registered through RaycastTarget components. Targets are placed directly in canvas coordinates,
 * without a canvas or renderer. Changes to a target are expected in the very next query, with no
 * frame in between; only destruction is followed by a step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::CanvasRect;
using engine::GameObject;
using engine::RaycastTarget;
using engine::UiRaycaster;
using engine::Vec2;

TEST(UiRaycaster, KeepsThePointer) {
  // The pointer state needs no world, so the raycaster stands alone here.
  UiRaycaster raycaster;
  EXPECT_FALSE(raycaster.hasPointer());
  raycaster.SetPointerPosition({12.0f, 34.0f});
  EXPECT_TRUE(raycaster.hasPointer());
  EXPECT_EQ(raycaster.pointerPosition(), (Vec2{12.0f, 34.0f}));
  raycaster.ClearPointer();
  EXPECT_FALSE(raycaster.hasPointer());
}

TEST(UiRaycaster, RaycastAllFindsEveryTargetContainingThePointTopmostFirst) {
  kelvora_test::TestWorld test;
  UiRaycaster& raycaster = test.world().AddSubsystem<UiRaycaster>();
  GameObject& back = test.CreateObject("Back");
  back.AddComponent<RaycastTarget>(CanvasRect{0.0f, 0.0f, 100.0f, 100.0f});
  GameObject& button = test.CreateObject("Button");
  button.AddComponent<RaycastTarget>(CanvasRect{40.0f, 40.0f, 20.0f, 10.0f});

  struct Case {
    Vec2 point;
    std::vector<GameObject*> expected;
  };
  // The button covers x 40 to 60 and y 40 to 50, wholly inside the back target, so a hit on it
  // lists both. The order of each expected list matters, as vectors compare element by element.
  const Case cases[] = {
      {{10.0f, 10.0f}, {&back}},
      {{50.0f, 45.0f}, {&button, &back}},  // the later target lies above
      {{40.0f, 40.0f}, {&button, &back}},  // minimum edges belong to the rectangle
      {{60.0f, 45.0f}, {&back}},           // maximum edges do not
      {{100.0f, 50.0f}, {}},
      {{-1.0f, 50.0f}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raycaster.RaycastAll(c.point), c.expected) << c.point.x << ", " << c.point.y;
  }
}

TEST(UiRaycaster, OnlyActiveAndEnabledTargetsAreHit) {
  kelvora_test::TestWorld test;
  UiRaycaster& raycaster = test.world().AddSubsystem<UiRaycaster>();
  GameObject& panel = test.CreateObject("Panel");
  RaycastTarget& target = panel.AddComponent<RaycastTarget>(CanvasRect{0.0f, 0.0f, 10.0f, 10.0f});
  const Vec2 inside{5.0f, 5.0f};
  const std::vector<GameObject*> hit{&panel};
  const std::vector<GameObject*> none;
  EXPECT_EQ(raycaster.RaycastAll(inside), hit);

  target.SetEnabled(false);
  EXPECT_EQ(raycaster.RaycastAll(inside), none);
  target.SetEnabled(true);
  EXPECT_EQ(raycaster.RaycastAll(inside), hit);

  panel.SetActive(false);
  EXPECT_EQ(raycaster.RaycastAll(inside), none);
  panel.SetActive(true);
  // The target now covers 20 to 30 on both axes, so (5, 5) misses it although it is active and
  // enabled again.
  target.SetRect({20.0f, 20.0f, 10.0f, 10.0f});
  EXPECT_EQ(raycaster.RaycastAll(inside), none) << "the rectangle can move";
  EXPECT_EQ(raycaster.RaycastAll({25.0f, 25.0f}), hit);

  engine::Destroy(panel);
  test.Step();
  // Read after a frame, by which time the destroyed target must have taken its layer with it.
  EXPECT_EQ(raycaster.layerCount(), 0u);
}

}  // namespace
