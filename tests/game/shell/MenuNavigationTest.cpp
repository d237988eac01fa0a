/*
 * Tests the two halves of menu navigation separately: UIMenuManager, which swaps panels, and
 * BottomHUDController, which marks the selected button. Both take a segment index through
 * OnSegmentChanged and remember the last one accepted. Neither test selects the first segment
 * itself: the first Step makes the component choose segment 2, so panels, buttons and images have
 * to be wired up before it. Refused indices are checked by the error they log and by the selection
 * staying as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/UiTransition.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/screens/BaseMenuPanel.h"
#include "game/shell/BottomHUDController.h"
#include "game/shell/UIMenuManager.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::Mirrowen::BaseMenuPanel;
using Kelvora::Mirrowen::BottomHUDController;
using Kelvora::Mirrowen::UIMenuManager;

// A panel that counts what the menu asks of it.
class CountingPanel : public BaseMenuPanel {
 public:
  // Counted apart from IsShown, because a panel hidden and shown again in one call would look
  // unchanged by its final state.
  int inits = 0, shows = 0, hides = 0;
  void Init() override { ++inits; }
  // The base call has to stay, or IsShown would not follow what the menu asked for.
  void Show() override {
    ++shows;
    BaseMenuPanel::Show();
  }
  void Hide() override {
    ++hides;
    BaseMenuPanel::Hide();
  }
};

CountingPanel& AddPanel(kelvora_test::TestWorld& test, const char* name) {
  engine::GameObject& holder = test.CreateObject(name);
  auto& panel = holder.AddComponent<CountingPanel>();
  panel.Container = &holder.CreateChild("Content");
  return panel;
}

TEST(MenuNavigation, OnePanelIsShownAndTheShownOrAnEmptySegmentChangesNoPanelAgain) {
  kelvora_test::TestWorld test;
  CountingPanel& deck = AddPanel(test, "Deck");
  CountingPanel& battle = AddPanel(test, "Battle");
  auto& menu = test.CreateObject("Menu").AddComponent<UIMenuManager>();
  // The null entry keeps its place, so battle is segment 2, the one chosen at the start.
  menu.panels = {&deck, nullptr, &battle};
  test.Step();
  // Readied, then the battle segment first.
  EXPECT_EQ(deck.inits, 1);
  EXPECT_EQ(battle.inits, 1);
  EXPECT_FALSE(deck.IsShown());
  EXPECT_TRUE(battle.IsShown());
  EXPECT_EQ(menu.previousPanelIndex(), 2);

  // Segment 2 is already showing, so both counts must stay at 1.
  menu.OnSegmentChanged(2);
  EXPECT_EQ(battle.shows, 1);
  EXPECT_EQ(battle.hides, 1) << "only the one before the first showing";

  menu.OnSegmentChanged(0);
  EXPECT_TRUE(deck.IsShown());
  EXPECT_FALSE(battle.IsShown());

  // The empty entry: the deck goes and nothing comes.
  menu.OnSegmentChanged(1);
  EXPECT_FALSE(deck.IsShown());
  EXPECT_FALSE(battle.IsShown());
  // An empty segment is still recorded as the current one, so the next change starts from an entry
  // with no panel to hide.
  EXPECT_EQ(menu.previousPanelIndex(), 1);
  menu.OnSegmentChanged(2);
  EXPECT_TRUE(battle.IsShown());
}

TEST(MenuNavigation, SegmentsOutsideThePanelsAreRefusedWithAnErrorAndChangeNothing) {
  kelvora_test::TestWorld test;
  CountingPanel& deck = AddPanel(test, "Deck");
  CountingPanel& talents = AddPanel(test, "Talents");
  auto& menu = test.CreateObject("Menu").AddComponent<UIMenuManager>();
  // Two panels make 0 and 1 the valid segments, so the opening choice of 2 is refused and the
  // index keeps its initial -1.
  menu.panels = {&deck, &talents};
  engine::LogCapture log;
  // The first segment is beyond two panels.
  test.Step();
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_EQ(menu.previousPanelIndex(), -1);
  // A valid selection first, so the loop can see that a refusal leaves it alone.
  menu.OnSegmentChanged(1);
  // The first index past the end, one below zero and one far out. The log is cleared on each pass,
  // so the single error belongs to that index.
  for (const int index : {2, -1, 99}) {
    SCOPED_TRACE(index);
    log.Clear();
    menu.OnSegmentChanged(index);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    EXPECT_EQ(menu.previousPanelIndex(), 1);
    EXPECT_TRUE(talents.IsShown());
    EXPECT_FALSE(deck.IsShown());
  }
}

// A bar of three buttons wired as the controller expects. The images argument sets how many of
// them the controller gets an image for, which lets a test leave the last button without one.
struct Bar {
  explicit Bar(kelvora_test::TestWorld& test, int images = 3) {
    hud = &test.CreateObject("Bar").AddComponent<BottomHUDController>();
    hud->colorActive = engine::Color::FromHex(0x2EC4B6);
    hud->colorInActive = engine::Color::FromHex(0x15223D);
    hud->activeScale = {1.1f, 1.1f, 1.0f};
    reset = &hud->gameObject().AddComponent<engine::UiTransition>();
    // Eases from the active scale of 1.1 back to 1 in 0.1 s.
    reset->steps.push_back(engine::UiTransitionStep::Scale(hud->activeScale, {1.0f, 1.0f, 1.0f}, 0.1f));
    hud->sizeReset = reset;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& button = test.CreateObject("Tab");
      hud->buttons.emplace_back(&button.AddComponent<engine::ui::RectTransform>());
      auto& image = button.AddComponent<engine::ui::Image>();
      // Holds all three images, even one kept from the controller, so Active can also show that an
      // unlisted image was not tinted.
      images_.push_back(&image);
      if (i < images) hud->buttonsImages.emplace_back(&image);
    }
  }
  // One flag per button in order, true where the image has the active colour. {false, false, true}
  // means only segment 2 is lit.
  std::vector<bool> Active() const {
    std::vector<bool> active;
    for (const engine::ui::Image* image : images_) active.push_back(image->color() == hud->colorActive);
    return active;
  }
  engine::GameObject& Button(int index) const {
    return hud->buttons[static_cast<std::size_t>(index)]->gameObject();
  }

  BottomHUDController* hud = nullptr;
  engine::UiTransition* reset = nullptr;
  std::vector<engine::ui::Image*> images_;
};

TEST(MenuNavigation, TheBarTintsTheSelectedButtonAndEasesTheOneLeftBack) {
  kelvora_test::TestWorld test;
  Bar bar(test);
  test.Step();
  EXPECT_EQ(bar.Active(), (std::vector<bool>{false, false, true}));
  EXPECT_FLOAT_EQ(bar.Button(2).transform().localScale().y, 1.1f);

  bar.hud->OnSegmentChanged(0);
  EXPECT_EQ(bar.Active(), (std::vector<bool>{true, false, false}));
  // The one transition is aimed at the button being left, not at the new one.
  EXPECT_EQ(bar.reset->target(), &bar.Button(2));
  // 0.3 s is well past the 0.1 s ease, so the old button has settled at 1 while the new one keeps
  // 1.1.
  test.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(bar.Button(2).transform().localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(bar.Button(0).transform().localScale().y, 1.1f);
}

TEST(MenuNavigation, TheBarRefusesButtonsItHasNoButtonOrImageFor) {
  kelvora_test::TestWorld test;
  Bar bar(test, 2);
  engine::LogCapture log;
  // Segment 2 has a button but no image.
  test.Step();
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_EQ(bar.hud->selectedIndex(), -1);
  // Segment 1 has both a button and an image, so it is accepted and gives the refusals below a
  // selection to preserve.
  bar.hud->OnSegmentChanged(1);
  // 2 has a button without an image, 3 has neither, and -1 lies below the range.
  for (const int index : {2, 3, -1}) {
    SCOPED_TRACE(index);
    log.Clear();
    bar.hud->OnSegmentChanged(index);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    EXPECT_EQ(bar.hud->selectedIndex(), 1);
    EXPECT_EQ(bar.Active(), (std::vector<bool>{false, true, false}));
  }
}

}  // namespace
