/*
 * Feeds scripted fingers to a button and checks its clicks, its drawn colour and what the world's
 * touch listeners are told. A ButtonScene holds the button, counts clicks and writes clicks and
 * world events into one log, so their order can be compared. Input is scripted first and takes
 * effect as Step advances the frames, so a test reads results only after stepping.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::Color;
using engine::Finger;
using engine::TouchSpace;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;

// The button covers x 100 to 300 and y 100 to 200, so (290, 190) is still inside, close to the far
// corner.
constexpr Vec2 kInside{150.0f, 150.0f};
constexpr Vec2 kAlsoInside{290.0f, 190.0f};
constexpr Vec2 kOutside{500.0f, 500.0f};
constexpr Color kBlue{0.5f, 0.5f, 1.0f, 1.0f};

// A blue button at (100, 100), 200 x 100, with world listeners on the touch input that note
// what reaches them.
struct ButtonScene {
  // The listeners capture this, so a scene must stay where it was built and cannot be copied or
  // moved into place later.
  ButtonScene() {
    scene.touch->fingerDown().Add([this](const Finger& finger) { Note("down", finger); });
    scene.touch->fingerUp().Add([this](const Finger& finger) { Note("up", finger); });
    engine::ui::RectTransform& element = scene.Element("Button", {100.0f, 100.0f, 200.0f, 100.0f});
    image = &element.gameObject().AddComponent<Image>();
    image->SetColor(kBlue);
    button = &element.gameObject().AddComponent<Button>();
    button->onClick().Add([this] {
      ++clicks;
      log.push_back("click");
    });
  }
  // Builds entries such as "world down over consumed": the event, whether the finger is over the
  // interface, and whether a control took it.
  void Note(const char* what, const Finger& finger) {
    log.push_back(fmt::format("world {} {}{}", what, finger.overInterface ? "over" : "clear",
                              finger.consumed ? " consumed" : ""));
  }
  void Step(int frames = 1) { scene.test.Step(frames); }
  // The button's image is the first fill as long as nothing is drawn before it. at() throws if
  // there is no fill, so a frame must have been drawn.
  Color drawnColor() const { return scene.Fills().at(0).color; }

  kelvora_test::UiScene scene;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  std::vector<std::string> log;
};

TEST(Button, ClicksOnlyForAFingerLiftedOverIt) {
  struct Case {
    const char* name;
    std::function<void(ButtonScene&)> act;
    int clicks;
  };
  const Case cases[] = {
      {"tap", [](ButtonScene& s) { s.scene.input.Tap(0, kInside, TouchSpace::Canvas); }, 1},
      {"two taps", [](ButtonScene& s) { s.scene.input.Tap(0, kInside).Wait(1).Tap(0, kAlsoInside); }, 2},
      {"dragged out and let go outside",
       [](ButtonScene& s) {
         // The waits put press, move and release in separate frames, so the button meets the
         // finger in each place.
         s.scene.input.Down(0, kInside).Wait(1).Move(0, kOutside).Wait(1).Up(0, kOutside);
       },
       0},
      {"out and back before letting go",
       [](ButtonScene& s) {
         s.scene.input.Down(0, kInside)
             .Wait(1)
             .Move(0, kOutside)
             .Wait(1)
             .Move(0, kAlsoInside)
             .Wait(1)
             .Up(0, kAlsoInside);
       },
       1},
      {"pressed outside, let go inside",
       [](ButtonScene& s) {
         s.scene.input.Down(0, kOutside).Wait(1).Move(0, kInside).Wait(1).Up(0, kInside);
       },
       0},
      {"not interactable",
       [](ButtonScene& s) {
         s.button->SetInteractable(false);
         s.scene.input.Tap(0, kInside);
       },
       0},
      {"through the label on it",
       [](ButtonScene& s) {
         // The label's rectangle is relative to the button, so it covers x 110 to 210 and y 110 to
         // 160 on the canvas. The tap at (120, 120) lands on the label and must still click the
         // button around it.
         auto& label = kelvora_test::UiScene::Element(s.button->gameObject(), "Label", {10, 10, 100, 50});
         label.gameObject().AddComponent<Image>();
         s.scene.input.Tap(0, {120.0f, 120.0f});
       },
       1},
      {"under a panel",
       [](ButtonScene& s) {
         // Added to the root after the button, the panel lies over it and takes the tap, though
         // the finger is within the button's rectangle.
         s.scene.Element("Panel", {0, 0, 400, 400}).gameObject().AddComponent<Image>();
         s.scene.input.Tap(0, kInside);
       },
       0},
      {"hidden while held",
       [](ButtonScene& s) {
         s.scene.input.Down(0, kInside);
         // The press must arrive before the button is hidden. Hiding drops it, so the release
         // after the button is shown again is no click.
         s.Step();
         s.button->gameObject().SetActive(false);
         s.button->gameObject().SetActive(true);
         s.scene.input.Up(0, kInside);
       },
       0},
  };
  for (const Case& c : cases) {
    ButtonScene scene;
    c.act(scene);
    // Enough frames for the longest script above, so the finger is up again before isPressed is
    // checked.
    scene.Step(8);
    EXPECT_EQ(scene.clicks, c.clicks) << c.name;
    EXPECT_FALSE(scene.button->isPressed()) << c.name;
  }
}

TEST(Button, DarkensWhileHeldOverItAndDimsWhenNotInteractable) {
  ButtonScene scene;
  const Color pressed = engine::ui::Multiply(kBlue, scene.button->pressedTint);
  scene.Step();
  EXPECT_EQ(scene.drawnColor(), kBlue);

  struct Frame {
    std::function<void(engine::InputScript&)> input;
    Color drawn;
    const char* what;
  };
  // These run in order on one scene, each going on from the finger state the last one left.
  const Frame frames[] = {
      {[](engine::InputScript& in) { in.Down(0, kInside); }, pressed, "held"},
      {[](engine::InputScript& in) { in.Move(0, kOutside); }, kBlue, "dragged off"},
      {[](engine::InputScript& in) { in.Move(0, kAlsoInside); }, pressed, "back over it"},
      {[](engine::InputScript& in) { in.Up(0, kAlsoInside); }, kBlue, "let go"},
  };
  for (const Frame& frame : frames) {
    frame.input(scene.scene.input);
    scene.Step();
    EXPECT_EQ(scene.drawnColor(), frame.drawn) << frame.what;
    EXPECT_EQ(scene.image->color(), kBlue) << "the game's colour is left alone";
  }

  scene.button->SetInteractable(false);
  scene.Step();
  // The tint is multiplied in when drawing, so enabling the button again brings back plain blue
  // with nothing to restore.
  EXPECT_EQ(scene.drawnColor(), engine::ui::Multiply(kBlue, scene.button->disabledTint));
  scene.button->SetInteractable(true);
  scene.Step();
  EXPECT_EQ(scene.drawnColor(), kBlue);
}

TEST(Button, ATapTheInterfaceTakesReachesTheWorldMarkedAsConsumed) {
  ButtonScene scene;
  // The world's listener was there before the button; the interface still comes first.
  bool consumedWhileDown = false;
  // Overwritten at each finger down, so after the two-finger script at the end it holds the answer
  // for finger 1, the last to go down.
  scene.scene.touch->fingerDown().Add(
      [&](const Finger& finger) { consumedWhileDown = scene.scene.touch->IsConsumed(finger.index); });
  scene.scene.Element("Plain", {600, 100, 200, 100}).gameObject().AddComponent<Image>();

  struct Case {
    Vec2 where;
    std::vector<std::string> log;
  };
  // Over the interface and consumed are separate marks: a plain image sets the first, and only the
  // button sets the second too. The click is logged before the world hears of the release.
  const Case cases[] = {
      {kInside, {"world down over consumed", "click", "world up over consumed"}},
      {{650.0f, 150.0f}, {"world down over", "world up over"}},    // an image that is not a control
      {{650.0f, 650.0f}, {"world down clear", "world up clear"}},  // nothing of the interface
  };
  for (const Case& c : cases) {
    scene.log.clear();
    scene.scene.input.Tap(0, c.where);
    scene.Step(3);
    EXPECT_EQ(scene.log, c.log) << c.where.x << ", " << c.where.y;
  }

  // A second finger on a button that is held already is not the button's.
  scene.log.clear();
  scene.scene.input.Down(0, kInside).Wait(1).Down(1, kAlsoInside);
  scene.Step(2);
  EXPECT_FALSE(consumedWhileDown);
  // Finger 1 lifts over the button without a click, because finger 0 made the press; the click
  // comes only with finger 0's release.
  scene.scene.input.Up(1, kAlsoInside).Up(0, kInside);
  scene.Step();
  const std::vector<std::string> expected{"world down over consumed", "world down over", "world up over",
                                          "click", "world up over consumed"};
  EXPECT_EQ(scene.log, expected);
}

}  // namespace
