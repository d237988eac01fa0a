/*
 * Follows a floating text from the call that shows it, through its delayed animation, back to the
 * object pool and into its next use, and separately checks the timing of a looping slide show. The
 * text tests share a world with a headless renderer, a camera and a canvas that also carries the
 * manager. They show a text, fetch it with Shown(), then step frames and watch the pool's counts.
 * The slide show runs in a world of its own with longer frames and is judged from the sprite
 * recorded after each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ImageSequencer.h"
#include "game/ui/FloatingTextManager.h"
#include "game/ui/FloatingTextTemplate.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::CustomFloatingText;
using Kelvora::FloatingTextManager;

constexpr engine::Color kRed{1.0f, 0.2f, 0.2f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct FloatingTextTest : ::testing::Test {
  // Frames last 0.05 s, so 0.3 s is 6 frames and a limit of 200 frames is 10 s.
  kelvora_test::TestWorld test{0.05f};
  FloatingTextManager* manager = nullptr;
  std::shared_ptr<const engine::Prefab<CustomFloatingText>> prefab = Kelvora::MakeFloatingTextTemplate();

  void SetUp() override {
    test.world().AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
    test.CreateObject("camera").AddComponent<engine::Camera>();
    engine::GameObject& object = test.CreateObject("floating texts");
    object.AddComponent<engine::ui::Canvas>();
    manager = &object.AddComponent<FloatingTextManager>();
    // The manager and the pool counts use the same prefab object, so the counts cover the texts
    // this manager shows.
    manager->floatingTextTemplate = prefab;
  }
  engine::ObjectPool& pool() { return engine::ObjectPool::Of(test.world()); }
  // Takes the manager's last child for the newest text, so call it right after ShowFloatingText;
  // there must be at least one child.
  CustomFloatingText& Shown() {
    return *manager->gameObject()
                .GetChild(manager->gameObject().childCount() - 1)
                .GetComponent<CustomFloatingText>();
  }
};

TEST_F(FloatingTextTest, ShowsAtOnceAnimatesLaterAndGoesBackToThePool) {
  ASSERT_EQ(FloatingTextManager::Instance(), manager);
  manager->ShowFloatingText("-12", {1.0f, 2.0f, 0.0f}, kRed);
  CustomFloatingText& floating = Shown();
  EXPECT_EQ(floating.text->text, "-12");
  EXPECT_EQ(floating.text->color(), kRed);
  EXPECT_EQ(floating.transform().localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
  // No frame has run yet: the text is already visible while its animation is only scheduled.
  EXPECT_TRUE(floating.IsInvoking("PlayFeedback"));
  EXPECT_FALSE(floating.feedback->IsPlaying());
  test.StepSeconds(0.3f);
  // Either state will do, since a short animation may have ended within the 0.3 s and switched the
  // object off.
  EXPECT_TRUE(floating.feedback->IsPlaying() || !floating.gameObject().activeInHierarchy());
  const int frames = test.StepUntil([&] { return pool().ActiveCount(*prefab) == 0; }, 200);
  EXPECT_GT(frames, 0) << "the end of the animation returns the text to the pool";
  EXPECT_EQ(pool().AvailableCount(*prefab), 1);
}

TEST_F(FloatingTextTest, ReusedTextStartsEmptyWhiteAtRestAndScaleIsSetEachTime) {
  manager->ShowFloatingText("+5", {0.0f, 0.0f, 0.0f}, kRed, engine::Vec3{2.0f, 2.0f, 2.0f});
  CustomFloatingText& first = Shown();
  EXPECT_EQ(first.transform().localScale(), (engine::Vec3{2.0f, 2.0f, 2.0f}));
  ASSERT_GT(test.StepUntil([&] { return pool().AvailableCount(*prefab) == 1; }, 200), 0);
  // Text, colour and position are cleared by the time the copy is back in the pool, but the scale
  // is not. The next ShowFloatingText must therefore write it even when the caller passes none, or
  // "+6" would appear at twice its size.
  EXPECT_EQ(first.transform().localScale(), (engine::Vec3{2.0f, 2.0f, 2.0f})) << "kept until reused";
  EXPECT_EQ(first.text->text, "");
  EXPECT_EQ(first.text->color(), kWhite);
  EXPECT_EQ(first.text->GetComponent<engine::ui::RectTransform>()->anchoredPosition,
            (engine::Vec2{0.0f, 0.0f}));

  manager->ShowFloatingText("+6", {0.0f, 0.0f, 0.0f}, kRed);
  CustomFloatingText& second = Shown();
  EXPECT_EQ(&second, &first) << "the pooled copy is reused";
  EXPECT_EQ(second.transform().localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
}

TEST_F(FloatingTextTest, FollowsTheCameraProjectionOfItsWorldPosition) {
  manager->ShowFloatingText("x", {0.0f, 0.0f, 0.0f}, kRed);
  // Read without stepping a frame, so the position must be right at once. The world origin lands
  // at (540, 960), the middle of a 1080 by 1920 area.
  const engine::Vec2 centre = Shown().GetComponent<engine::ui::RectTransform>()->position();
  EXPECT_NEAR(centre.x, 540.0f, 0.5f);
  EXPECT_NEAR(centre.y, 960.0f, 0.5f);
}

TEST(ImageSequencer, ThreeSlidesWithUnitDelaysLoop) {
  kelvora_test::TestWorld test(0.25f);
  engine::GameObject& object = test.CreateObject("slides");
  auto& image = object.AddComponent<engine::ui::Image>();
  auto& slides = object.AddComponent<Kelvora::ImageSequencer>();
  // Filled in before the first step, because the show starts in the first frame.
  slides.images = {"a", "b", "c"};
  slides.delayBeforeStart = 1.0f;
  std::vector<std::string> shown;
  for (int frame = 0; frame < 30; ++frame) {
    test.Step();
    shown.push_back(image.sprite);
  }
  // Frame n ends at (n + 1) / 4 seconds; the show starts in the first frame.
  auto at = [&](float seconds) { return shown[static_cast<std::size_t>(seconds * 4.0f) - 1]; };
  // at() takes multiples of 0.25 s from 0.25 to 7.5: at(2.25f) reads index 8, the ninth frame. The
  // samples come in pairs around each change, so 1.75 and 2.25 enclose the switch from "a" to "b",
  // and the switching frame itself is not tested.
  EXPECT_EQ(at(0.25f), "a");
  EXPECT_EQ(at(1.75f), "a") << "slide 0 stays up for 2 s";
  EXPECT_EQ(at(2.25f), "b");
  EXPECT_EQ(at(2.75f), "b") << "slide 1 for 1 s";
  EXPECT_EQ(at(3.25f), "c");
  EXPECT_EQ(at(4.75f), "c") << "slide 2 for 2 s";
  EXPECT_EQ(at(5.25f), "a") << "then slide 0 again";
}

}  // namespace
