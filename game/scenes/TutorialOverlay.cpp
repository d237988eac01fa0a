/*
 * Builds the tutorial overlay as a tree of objects and wires it to the controller it returns. The
 * root carries the canvas and the controller; below it a full-screen container holds the backdrop,
 * the card's edge and the card, and the card holds the pages, the close button and the navigation
 * group. The controller is handed the container, the pages in content order and the navigation
 * group, and the button handlers call back into it.
 */
#include "game/scenes/TutorialOverlay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/scenes/LoadingScreen.h"
#include "game/scenes/TutorialLayout.h"
#include "game/shell/UIFTUEController.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

constexpr TutorialLayout kLayout;
// Above the loading screen; the save notice stays above it.
constexpr int kTutorialOrder = Shell::kLoadingScreenOrder + 5;

// Adds exactly one child to the card, the page, and hangs the title and lines below it; the caller
// finds the page by that.
void AddScreen(engine::GameObject& card, int index, const Content::TutorialScreen& screen) {
  engine::ui::RectTransform& page = Ui::AddStretched(card, "Tutorial Screen " + std::to_string(index));
  engine::ui::RectTransform& title = Ui::AddElement(page.gameObject(), "Title", kLayout.title);
  Ui::AddLabel(title, screen.Title, kLayout.titleSize, Ui::kAmber, true);
  engine::CanvasRect place = kLayout.firstLine;
  for (const std::string& line : screen.Lines) {
    engine::ui::RectTransform& row = Ui::AddElement(page.gameObject(), "Line", place);
    Ui::AddLabel(row, line, kLayout.lineSize, Ui::kStar);
    // Rows start at y 240, 330, 420 and so on. A fifth ends at 600 + 80 = 680, where the buttons
    // begin, so a sixth would run into them.
    place.y += kLayout.lineStep;
  }
}

}  // namespace

Shell::UIFTUEController& BuildTutorialOverlay(engine::Scene& scene, const Content::TutorialContent& content) {
  engine::GameObject& root = scene.CreateObject("Tutorial Overlay");
  root.AddComponent<engine::ui::Canvas>().sortingOrder = kTutorialOrder;
  auto& controller = root.AddComponent<Shell::UIFTUEController>();

  // The backdrop takes every finger: nothing under the overlay is tapped or dragged.
  engine::ui::RectTransform& container = Ui::AddStretched(root, "Tutorial Container");
  container.gameObject().AddComponent<engine::ui::Image>().SetColor(kLayout.backdrop);
  controller.Container = &container.gameObject();

  // The edge is a larger rectangle behind the card: 6 units more on each side gives 54, 494, 972 x
  // 912.
  engine::ui::RectTransform& edge =
      Ui::AddElement(container.gameObject(), "Tutorial Card Edge",
                     {kLayout.card.x - kLayout.edge, kLayout.card.y - kLayout.edge,
                      kLayout.card.width + 2.0f * kLayout.edge, kLayout.card.height + 2.0f * kLayout.edge});
  edge.gameObject().AddComponent<engine::ui::Image>().SetColor(kLayout.cardEdge);
  engine::ui::RectTransform& card = Ui::AddElement(container.gameObject(), "Tutorial Card", kLayout.card);
  card.gameObject().AddComponent<engine::ui::Image>().SetColor(kLayout.cardFace);

  for (std::size_t i = 0; i < content.Screens.size(); ++i) {
    AddScreen(card.gameObject(), static_cast<int>(i), content.Screens[i]);
    // The page just added is the card's last child, so this must follow AddScreen directly.
    controller.Screens.emplace_back(&card.gameObject().GetChild(card.gameObject().childCount() - 1));
  }

  // The handlers keep a Ref and test it on each click, so a click after the controller is gone
  // does nothing.
  const engine::Ref<Shell::UIFTUEController> self(controller);
  engine::ui::Button& close = Ui::AddBlockButton(card.gameObject(), kTutorialCloseButton, kLayout.close,
                                                 "GOT IT", kLayout.closeStyle);
  close.onClick().Add([self] {
    if (Shell::UIFTUEController* overlay = self.get()) overlay->Close();
  });

  engine::ui::RectTransform& nav = Ui::AddStretched(card.gameObject(), "Tutorial Navigation");
  controller.NavButtonsParent = &nav.gameObject();
  engine::ui::Button& previous =
      Ui::AddBlockButton(nav.gameObject(), kTutorialPreviousButton, kLayout.previous, "<", kLayout.navStyle);
  previous.onClick().Add([self] {
    if (Shell::UIFTUEController* overlay = self.get()) overlay->ShowPrevPanel();
  });
  engine::ui::Button& next =
      Ui::AddBlockButton(nav.gameObject(), kTutorialNextButton, kLayout.next, ">", kLayout.navStyle);
  next.onClick().Add([self] {
    if (Shell::UIFTUEController* overlay = self.get()) overlay->ShowNextPanel();
  });
  // Hiding the container closes the overlay, while the root and its controller stay active.
  nav.gameObject().SetActive(false);
  container.gameObject().SetActive(false);
  return controller;
}

}  // namespace Kelvora
