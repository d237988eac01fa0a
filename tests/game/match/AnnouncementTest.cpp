/*
 * Exercises announcement banners from the request to their return to the object pool. The fixture
 * builds a world with a renderer, a canvas, a manager and a parent object, and the tests call the
 * manager and then step whole frames. A banner passes through fixed stages: the show sequence
 * plays, a delayed call named Hide is pending, the hide sequence plays, and its end gives the
 * banner back. Pool counts are asked per prefab, so the manager and the counting helpers must use
 * the same prefab object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/AnnouncementManager.h"
#include "game/match/AnnouncementTemplate.h"
#include "game/ui/UiKit.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr float kFrame = 1.0f / 16.0f;  // exact in binary, so seconds map onto whole frames
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.2f, 0.2f, 1.0f};
constexpr engine::Color kBlue{0.2f, 0.4f, 1.0f, 1.0f};

// Adding a half before the truncating cast rounds to the nearest frame, so 3 s gives 48 and 0.5 s
// gives 8. This holds for durations that are not negative.
int Frames(float seconds) {
  return static_cast<int>(seconds / kFrame + 0.5f);
}

// A banner with a show sequence and no hide sequence.
std::shared_ptr<const engine::Prefab<AnnouncementView>> MakeStickyBanner() {
  // The lambda builds one banner and wires the view to components on the same object tree. It
  // leaves feedback_hide unassigned, which is the difference the sticky test relies on.
  return std::make_shared<engine::Prefab<AnnouncementView>>(
      "Sticky", [](engine::GameObject& root) -> AnnouncementView& {
        root.AddComponent<engine::ui::RectTransform>();
        auto& header = root.CreateChild("Header").AddComponent<engine::ui::Text>();
        auto& message = root.CreateChild("Message").AddComponent<engine::ui::Text>();
        auto& show = root.AddComponent<engine::FeedbackPlayer>();
        // The wait gives the show sequence a length of four frames at 1/16 s, so it is not over at
        // once.
        show.AddStep<engine::WaitStep>(0.25f);
        auto& view = root.AddComponent<AnnouncementView>();
        view.text_header = &header;
        view.text_message = &message;
        view.feedback_show = &show;
        return view;
      });
}

// Shared setup for the tests below. The manager and parent pointers refer to objects in the test
// world and are valid once SetUp has run.
struct AnnouncementTest : ::testing::Test {
  kelvora_test::TestWorld test{kFrame};
  std::shared_ptr<const engine::Prefab<AnnouncementView>> prefab = MakeAnnouncementTemplate();
  AnnouncementManager* manager = nullptr;
  engine::GameObject* parent = nullptr;

  void SetUp() override {
    test.world().AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
    engine::GameObject& canvas = test.CreateObject("hud");
    canvas.AddComponent<engine::ui::Canvas>();
    manager = &canvas.AddComponent<AnnouncementManager>();
    // Handing over the fixture's own prefab lets Returned and the pool counts see the banners this
    // manager shows.
    manager->announcementTemplate = prefab;
    parent = &Kelvora::Ui::AddStretched(canvas, "Announcements").gameObject();
    manager->announcementParent = parent;
  }

  engine::ObjectPool& pool() { return engine::ObjectPool::Of(test.world()); }
  // The index is the position among the children that are up now. A returned banner leaves the
  // parent, so the next one is found at index 0 again. The child must exist, which is why tests
  // check childCount first where the number matters.
  AnnouncementView& Banner(std::size_t index) {
    return *parent->GetChild(index).GetComponent<AnnouncementView>();
  }
  // True when no banner of the default prefab is out, which also holds before the first
  // announcement. With two banners up, both have to come back. Banners from another prefab are not
  // counted.
  bool Returned() { return pool().ActiveCount(*prefab) == 0; }
  // The result must be above zero, so the helper also fails if the show sequence was already over
  // when it was called. A failed ASSERT leaves this helper but not the calling test.
  void StepUntilShown(AnnouncementView& view) {
    ASSERT_GT(test.StepUntil([&] { return !view.feedback_show->IsPlaying(); }, 100), 0);
  }
  // Frames from the end of the show sequence until the hide sequence starts.
  int FramesShown(AnnouncementView& view) {
    StepUntilShown(view);
    // Counting starts on the frame the show sequence ended, so the result can be compared directly
    // with Frames(duration). The view needs a hide sequence here.
    return test.StepUntil([&] { return view.feedback_hide->IsPlaying(); }, 1000);
  }
};

TEST_F(AnnouncementTest, MessageAloneShowsWhiteAndHidesThreeSecondsAfterTheShowSequence) {
  ASSERT_EQ(AnnouncementManager::Instance(), manager);
  // The single-text form fills the message and leaves the header empty.
  manager->ShowAnnouncement("Not enough cards");
  ASSERT_EQ(parent->childCount(), 1u);
  AnnouncementView& view = Banner(0);
  EXPECT_EQ(view.text_header->text, "");
  EXPECT_EQ(view.text_message->text, "Not enough cards");
  EXPECT_TRUE(view.feedback_show->IsPlaying());
  EXPECT_FALSE(view.IsInvoking("Hide")) << "the wait starts when the show sequence has completed";

  StepUntilShown(view);
  EXPECT_EQ(view.text_message->color(), kWhite);
  EXPECT_EQ(view.text_header->color(), kWhite);
  // This is 47 of the 48 frames. The single step further down completes the 3 s, which pins the
  // hide to an exact frame.
  test.Step(Frames(3.0f) - 1);
  EXPECT_TRUE(view.gameObject().activeInHierarchy());
  EXPECT_TRUE(view.IsInvoking("Hide"));
  EXPECT_FALSE(view.feedback_hide->IsPlaying()) << "still shown one frame before 3 s";
  test.Step();
  EXPECT_TRUE(view.feedback_hide->IsPlaying());

  EXPECT_GT(test.StepUntil([&] { return Returned(); }, 100), 0) << "the end of the hide returns it";
  EXPECT_EQ(pool().AvailableCount(*prefab), 1);
  EXPECT_EQ(parent->childCount(), 0u);
}

TEST_F(AnnouncementTest, EachFormFillsInTheDefaults) {
  using Kelvora::Ui::kAmber;
  using Kelvora::Ui::kTeal;
  // The two default colours differ from each other and from those passed in the cases, so a mix-up
  // of header and message or of default and argument would show.
  manager->defaultHeaderColor = kAmber;
  manager->defaultMessageColor = kTeal;
  manager->defaultDuration = 1.0f;
  struct Case {
    const char* form;
    std::function<void(AnnouncementManager&)> show;
    AnnouncementData expected;
  };
  // Each row pairs one overload with the full data it must amount to. The durations of 1, 0.5 and
  // 2 s come out as 16, 8 and 32 frames.
  const Case cases[] = {
      {"message", [](auto& m) { m.ShowAnnouncement("Fight!"); }, {"", kAmber, "Fight!", kTeal, 1.0f}},
      {"header and message",
       [](auto& m) { m.ShowAnnouncement("Round-2", "Fight!"); },
       {"Round-2", kAmber, "Fight!", kTeal, 1.0f}},
      {"with colours",
       [](auto& m) { m.ShowAnnouncement("Round-2", "Victory", kRed, kBlue); },
       {"Round-2", kRed, "Victory", kBlue, 1.0f}},
      {"with colours and duration",
       [](auto& m) { m.ShowAnnouncement("Round-3", "Defeat", kRed, kBlue, 0.5f); },
       {"Round-3", kRed, "Defeat", kBlue, 0.5f}},
      {"data",
       [](auto& m) {
         m.ShowAnnouncement(AnnouncementData{"Round-1", kBlue, "Draw", kRed, 2.0f});
       },
       {"Round-1", kBlue, "Draw", kRed, 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    c.show(*manager);
    ASSERT_EQ(parent->childCount(), 1u);
    AnnouncementView& view = Banner(0);
    // This also moves the banner to the first frame of its hide sequence, where the texts and
    // colours below are read.
    EXPECT_EQ(FramesShown(view), Frames(c.expected.Duration));
    EXPECT_EQ(view.text_header->text, c.expected.Header);
    EXPECT_EQ(view.text_header->color(), c.expected.HeaderColor);
    EXPECT_EQ(view.text_message->text, c.expected.Message);
    EXPECT_EQ(view.text_message->color(), c.expected.MessageColor);
    // The banner has to be back before the next case, or that case would find two children instead
    // of one.
    ASSERT_GT(test.StepUntil([&] { return Returned(); }, 100), 0);
  }
}

// A second request neither replaces the first banner nor queues behind it: each gets its own view,
// in the order of the calls.
TEST_F(AnnouncementTest, TwoAnnouncementsInOneFrameAreUpTogether) {
  manager->ShowAnnouncement("Round-1", "Fight!");
  manager->ShowAnnouncement("Not enough cards");
  ASSERT_EQ(parent->childCount(), 2u);
  AnnouncementView& first = Banner(0);
  AnnouncementView& second = Banner(1);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(first.text_message->text, "Fight!");
  EXPECT_EQ(second.text_message->text, "Not enough cards");
  EXPECT_EQ(pool().ActiveCount(*prefab), 2);
  test.Step(Frames(1.0f));
  EXPECT_TRUE(first.gameObject().activeInHierarchy());
  EXPECT_TRUE(second.gameObject().activeInHierarchy());
  EXPECT_GT(test.StepUntil([&] { return Returned(); }, 200), 0);
  EXPECT_EQ(pool().AvailableCount(*prefab), 2);
}

// The wait before hiding runs on scaled time. Ten seconds at scale zero is well past the 3 s wait,
// so a wait on real time would have ended.
TEST_F(AnnouncementTest, PausedGameKeepsTheBannerUpUntilTimeRunsAgain) {
  manager->ShowAnnouncement("Round-1", "Fight!");
  AnnouncementView& view = Banner(0);
  StepUntilShown(view);
  test.time().SetTimeScale(0.0f);
  test.StepSeconds(10.0f);
  EXPECT_TRUE(view.gameObject().activeInHierarchy());
  EXPECT_FALSE(view.feedback_hide->IsPlaying());
  EXPECT_TRUE(view.IsInvoking("Hide"));

  test.time().SetTimeScale(1.0f);
  // The pause began on the frame the show sequence ended, so the full 48 frames are still left.
  EXPECT_EQ(test.StepUntil([&] { return view.feedback_hide->IsPlaying(); }, 1000), Frames(3.0f));
  EXPECT_GT(test.StepUntil([&] { return Returned(); }, 100), 0);
}

TEST_F(AnnouncementTest, BannerWithoutHideSequenceStaysUp) {
  auto sticky = MakeStickyBanner();
  manager->announcementTemplate = sticky;
  manager->ShowAnnouncement("Round-1", "Fight!");
  AnnouncementView& view = Banner(0);
  // Long enough for the 0.25 s show and the default 3 s wait, so the delayed call has fired by now
  // and is no longer pending.
  test.StepSeconds(10.0f);
  EXPECT_FALSE(view.IsInvoking("Hide")) << "Hide ran";
  EXPECT_TRUE(view.gameObject().activeInHierarchy());
  // The banner still counts as taken from the pool, because nothing has ended that would return
  // it.
  EXPECT_EQ(pool().ActiveCount(*sticky), 1);
  EXPECT_EQ(pool().AvailableCount(*sticky), 0);
}

TEST_F(AnnouncementTest, ReturnedBannerIsReusedFreshByTheNextAnnouncement) {
  manager->ShowAnnouncement("Round-1", "Victory");
  AnnouncementView& first = Banner(0);
  ASSERT_GT(test.StepUntil([&] { return Returned(); }, 200), 0);

  manager->ShowAnnouncement("Round-2", "Fight!");
  ASSERT_EQ(parent->childCount(), 1u);
  AnnouncementView& second = Banner(0);
  // The same address shows that the pool handed out the returned object instead of building
  // another.
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(pool().AvailableCount(*prefab), 0);
  EXPECT_EQ(second.text_header->text, "Round-2");
  EXPECT_EQ(second.text_message->text, "Fight!");
  // A full 3 s again: nothing of the first showing's wait carries over into the second.
  EXPECT_EQ(FramesShown(second), Frames(3.0f));
  EXPECT_EQ(second.text_message->color(), kWhite) << "faded back in after the earlier hide";
  EXPECT_GT(test.StepUntil([&] { return Returned(); }, 100), 0);
  EXPECT_EQ(pool().AvailableCount(*prefab), 1);
}

TEST_F(AnnouncementTest, OnlyTheFirstManagerIsTheInstance) {
  // The capture has to exist before the second manager is added, so that the warning is recorded
  // whenever it is logged.
  engine::LogCapture log;
  auto& other = test.CreateObject("other hud").AddComponent<AnnouncementManager>();
  test.Step();
  EXPECT_EQ(AnnouncementManager::Instance(), manager);
  EXPECT_NE(AnnouncementManager::Instance(), &other);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
}

TEST_F(AnnouncementTest, WithoutTemplateNothingIsShown) {
  engine::LogCapture log;
  // A missing template is reported as one error, and the call returns without adding a child.
  manager->announcementTemplate = nullptr;
  manager->ShowAnnouncement("Fight!");
  EXPECT_EQ(parent->childCount(), 0u);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

}  // namespace
