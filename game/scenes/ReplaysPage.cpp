/*
 * Builds the replays card and the button that opens it, and wires both to one MenuPanel_Replays.
 * The panel sits on a holder stretched over the canvas, with the backdrop and card in a container
 * below it. The builder creates the widgets, stores pointers to them in the panel's fields and
 * makes the clicks call Show, Watch, PreviousPage, NextPage and Hide. The texts of the rows, the
 * page number and the messages start empty.
 */
#include "game/scenes/ReplaysPage.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/ReplaysLayout.h"
#include "game/shell/MenuPanel_Replays.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

constexpr ReplaysLayout kLayout;

using Panel = Shell::MenuPanel_Replays;

engine::ui::Text& AddText(engine::GameObject& parent, const char* name, const Ui::TextSpot& spot,
                          engine::Color color, bool bold,
                          engine::ui::HorizontalAlignment alignment = engine::ui::HorizontalAlignment::Left) {
  return Ui::AddLabel(Ui::AddElement(parent, name, spot.rect), "", spot.size, color, bold, alignment);
}

}  // namespace

void BuildReplaysPage(engine::GameObject& canvas, engine::GameObject& buttonPage) {
  engine::ui::RectTransform& holder = Ui::AddStretched(canvas, "Replays");
  auto& panel = holder.gameObject().AddComponent<Panel>();
  // The click handlers capture this Ref and test what it gives before each call, so a null panel
  // makes the click do nothing.
  const engine::Ref<Panel> self(panel);

  engine::ui::Button& open =
      Ui::AddBlockButton(buttonPage, "Replays Button", kLayout.button, "REPLAYS", kLayout.buttonStyle);
  open.onClick().Add([self] {
    if (Panel* shown = self.get()) shown->Show();
  });

  // The backdrop takes the fingers meant for the menu under it.
  engine::ui::RectTransform& container = Ui::AddStretched(holder.gameObject(), "Replays Card Backdrop");
  container.gameObject().AddComponent<engine::ui::Image>().SetColor(kLayout.backdrop);
  // The container, not the holder, is what gets hidden, so the panel component stays on an object
  // that this code leaves active.
  panel.Container = &container.gameObject();
  engine::GameObject& card =
      Ui::AddElement(container.gameObject(), "Replays Card", kLayout.card).gameObject();
  card.AddComponent<engine::ui::Image>().SetColor(kLayout.cardFace);
  Ui::AddLabel(Ui::AddElement(card, "Title", kLayout.title.rect), "REPLAYS", kLayout.title.size, Ui::kAmber,
               true);

  // Only y changes from row to row: 150, 360, 570, 780 and 990. The fifth row ends at 1180, just
  // above the pager at 1200, so more rows or a larger step need the pager moved.
  engine::CanvasRect rect = kLayout.firstRow;
  for (int i = 0; i < kLayout.rowsPerPage; ++i, rect.y += kLayout.rowStep) {
    const std::string name = "Replay Row " + std::to_string(i + 1);
    engine::GameObject& row = Ui::AddElement(card, name, rect).gameObject();
    row.AddComponent<engine::ui::Image>().SetColor(kLayout.rowFace);
    Panel::Row entry;
    entry.root = &row;
    entry.txt_when = &AddText(row, "When", kLayout.when, Ui::kTitle, true);
    entry.txt_result =
        &AddText(row, "Result", kLayout.result, Ui::kAmber, true, engine::ui::HorizontalAlignment::Left);
    entry.txt_opponent = &AddText(row, "Opponent", kLayout.opponent, Ui::kMuted, false);
    engine::ui::Button& watch = Ui::AddBlockButton(row, "Watch Button " + std::to_string(i + 1),
                                                   kLayout.watch, "WATCH", kLayout.watchStyle);
    // The handler copies i, which counts from 0 although the object names count from 1. Rows are
    // pushed in the same order, so Watch(i) refers to the entry at rows[i].
    watch.onClick().Add([self, i] {
      if (Panel* shown = self.get()) shown->Watch(i);
    });
    entry.btnWatch = &watch;
    panel.rows.push_back(entry);
  }

  panel.txt_empty =
      &AddText(card, "No Replays", kLayout.empty, Ui::kMuted, false, engine::ui::HorizontalAlignment::Center);
  // The pager is an element of its own, so its buttons and page text are placed relative to it:
  // NEXT at x 620 lies at 660 on the card.
  engine::GameObject& pager = Ui::AddElement(card, "Replays Pager", kLayout.pager).gameObject();
  panel.pager = &pager;
  engine::ui::Button& previous =
      Ui::AddBlockButton(pager, "Previous Replays Button", kLayout.previous, "PREVIOUS", kLayout.pagerStyle);
  previous.onClick().Add([self] {
    if (Panel* shown = self.get()) shown->PreviousPage();
  });
  panel.btnPrevious = &previous;
  panel.txt_page =
      &AddText(pager, "Page", kLayout.page, Ui::kTitle, true, engine::ui::HorizontalAlignment::Center);
  engine::ui::Button& next =
      Ui::AddBlockButton(pager, "Next Replays Button", kLayout.next, "NEXT", kLayout.pagerStyle);
  next.onClick().Add([self] {
    if (Panel* shown = self.get()) shown->NextPage();
  });
  panel.btnNext = &next;
  panel.txt_message = &AddText(card, "Replays Message", kLayout.message, Ui::kAmber, false,
                               engine::ui::HorizontalAlignment::Center);

  engine::ui::Button& close =
      Ui::AddBlockButton(card, "Replays Close Button", kLayout.close, "CLOSE", kLayout.closeStyle);
  close.onClick().Add([self] {
    if (Panel* shown = self.get()) shown->Hide();
  });
  // The card starts hidden; this comes last, once the panel holds all its pieces.
  container.gameObject().SetActive(false);
}

}  // namespace Kelvora
