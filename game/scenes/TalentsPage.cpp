/*
 * Builds the menu's talent page as a tree of objects and wires it to the components that run it.
 * BuildTalentsPage makes the panel, its title and hint, calls BuildCard once per card, then hands
 * the panel the card pointers and its two feedback players. AttachTalentsMarker is a separate,
 * later step: it takes the built panel and needs an object tree that already holds the tab.
 * Positions and sizes come from the one constant kLayout.
 */
#include "game/scenes/TalentsPage.h"

#include <cstddef>
#include <string>

#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SharedTypes.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/screens/TalentCard.h"
#include "game/scenes/TalentsLayout.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

using namespace Ui;

constexpr TalentsLayout kLayout{};
// One card per talent type.
constexpr std::size_t kCardCount = 3;

// Cards differ only in their name and height on the page: index 0 starts at y 370, index 1 at 800
// and index 2 at 1230, where the last card ends at 1630. The card component gets raw pointers to
// its widgets, all of which live on the card's own object or beneath it.
Drovane::TalentCard& BuildCard(engine::GameObject& page, std::size_t index) {
  const engine::CanvasRect rect{kLayout.cardX,
                                kLayout.firstCardY + static_cast<float>(index) * kLayout.cardStep,
                                kLayout.cardWidth, kLayout.cardHeight};
  engine::ui::RectTransform& element = AddElement(page, "Talent Card " + std::to_string(index), rect);
  engine::GameObject& object = element.gameObject();
  // This image spans the whole card in the edge colour; the smaller face laid over it leaves a
  // 4-unit rim showing.
  object.AddComponent<engine::ui::Image>().SetColor(kLayout.cardEdge);
  auto& button = object.AddComponent<engine::ui::Button>();
  auto& card = object.AddComponent<Drovane::TalentCard>();
  card.btnCard = &button;

  // Inset by the edge on both sides, so a 960 x 400 card gets a 952 x 392 face.
  auto& face =
      AddElement(object, "Face",
                 {kLayout.edge, kLayout.edge, rect.width - 2 * kLayout.edge, rect.height - 2 * kLayout.edge})
          .gameObject()
          .AddComponent<engine::ui::Image>();
  face.SetColor(kLayout.cardFace);
  // The face covers nearly all of the button, so it must not take the touches meant for it.
  face.raycastTarget = false;

  auto& icon = AddElement(object, "Icon", kLayout.icon).gameObject().AddComponent<engine::ui::Image>();
  icon.SetColor(kTeal);
  icon.raycastTarget = false;
  card.img_Icon = &icon;
  // The texts start empty; the card keeps the pointers through which they can be filled.
  card.txt_Name = &AddLabel(AddElement(object, "Name", kLayout.name.rect), "", kLayout.name.size, kTitle,
                            true, engine::ui::HorizontalAlignment::Left);
  card.txt_Level = &AddLabel(AddElement(object, "Level", kLayout.level.rect), "", kLayout.level.size, kTeal,
                             true, engine::ui::HorizontalAlignment::Left);
  card.txt_Increment = &AddLabel(AddElement(object, "Increment", kLayout.increment.rect), "",
                                 kLayout.increment.size, kAmber, true, engine::ui::HorizontalAlignment::Left);
  card.txt_Desc = &AddLabel(AddElement(object, "Description", kLayout.description.rect), "",
                            kLayout.description.size, kMuted, false, engine::ui::HorizontalAlignment::Left);

  engine::ui::RectTransform& chip = AddElement(object, "Cost", kLayout.cost);
  auto& chipFace = chip.gameObject().AddComponent<engine::ui::Image>();
  chipFace.raycastTarget = false;
  card.costBG = &chipFace;
  auto& gem =
      AddElement(chip.gameObject(), "Gem", kLayout.costIcon).gameObject().AddComponent<engine::ui::Image>();
  // Without a currency manager the gem image simply stays without a sprite.
  if (const auto* currencies = Pelliq::CurrencyManager::Instance())
    gem.sprite = currencies->GetIconForCurrency(CurrencyType::CURRENCY_GEMS);
  gem.raycastTarget = false;
  // The price starts in the unaffordable text colour; the card receives both colour pairs below to
  // switch between.
  card.txt_Cost = &AddLabel(AddElement(chip.gameObject(), "Amount", kLayout.costAmount.rect), "",
                            kLayout.costAmount.size, kLayout.invalidText, true);
  card.validBG = kLayout.validBG;
  card.invalidBG = kLayout.invalidBG;
  card.validTxtClr = kLayout.validText;
  card.invalidTxtClr = kLayout.invalidText;
  return card;
}

// Depth-first search that tests the object itself before its children, so a parent wins over a
// descendant of the same name, and an earlier branch over a later one. Null means the name is
// nowhere in the tree.
engine::GameObject* FindNamed(engine::GameObject& object, const std::string& name) {
  if (object.name() == name) return &object;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    if (engine::GameObject* found = FindNamed(object.GetChild(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

Drovane::MenuPanel_Talent& BuildTalentsPage(engine::GameObject& pages) {
  // The holder carries the panel component and the sounds, while the visible page is its child.
  // Container points at that child alone, so switching it off leaves the holder active.
  engine::GameObject& holder = pages.CreateChild("Talents Panel");
  holder.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& panel = holder.AddComponent<Drovane::MenuPanel_Talent>();
  engine::ui::RectTransform& page = AddStretched(holder, "Talents Page");
  panel.Container = &page.gameObject();
  AddLabel(AddElement(page.gameObject(), "Title", kLayout.title.rect), "TALENTS", kLayout.title.size, kTeal,
           true);
  AddLabel(AddElement(page.gameObject(), "Hint", kLayout.hint.rect), "Tap a talent to raise it with gems",
           kLayout.hint.size, kMuted);
  // Cards are added from the top down, so a card's place in talentCards matches its place on the
  // page.
  for (std::size_t i = 0; i < kCardCount; ++i)
    panel.talentCards.emplace_back(&BuildCard(page.gameObject(), i));

  engine::FeedbackPlayer& success =
      AddSoundFeedback(holder, "Upgrade Sound", kLayout.successClip, kLayout.soundVolume);
  // The bought card is not known when the page is built, so the whole page answers the press.
  success.AddStep<engine::ScalePunchStep>(engine::Ref<engine::GameObject>(&page.gameObject()),
                                          engine::Vec3{kLayout.punch, kLayout.punch, 0.0f},
                                          kLayout.punchSeconds);
  panel.onUpgradeSuccess = &success;
  panel.onUpgradeFailed =
      &AddSoundFeedback(holder, "Refusal Sound", kLayout.failureClip, kLayout.soundVolume);
  return panel;
}

void AttachTalentsMarker(Drovane::MenuPanel_Talent& panel, engine::GameObject& root, const char* tabName) {
  engine::GameObject* tab = FindNamed(root, tabName);
  const auto* tabRect = tab != nullptr ? tab->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (tabRect == nullptr) return;
  // The width is read once, here, so the tab needs its final size before this call.
  const engine::CanvasRect tabSize = tabRect->canvasRect();
  engine::CanvasRect rect = kLayout.marker;
  // The marker's top margin serves as its right margin too: on a tab 270 units wide, x becomes 270
  // - 34 - 14 = 222.
  rect.x = tabSize.width - kLayout.marker.width - kLayout.marker.y;
  auto& marker = AddElement(*tab, "Upgrade Marker", rect).gameObject().AddComponent<engine::ui::Image>();
  marker.SetColor(kLayout.markerColor);
  marker.raycastTarget = false;
  panel.notifMarker = &marker.gameObject();
  // Comes after notifMarker is set, so that this check already has the marker to work with.
  panel.CheckUpgradables();
}

}  // namespace Kelvora
