/*
 * Builds the deck page in code: its objects, components and tap handlers, with places and colours
 * taken from one constant layout. BuildDeckPanel creates the page with its MenuPanel_Deck and
 * hands that component pointers to the pieces it works with, so many texts start out empty.
 * FillCard is the shared core: the deck slots, the card in the information panel and the
 * collection's prefab go through it and so look alike. Taps travel from a button through a checked
 * reference to the card or the panel. AddDeckMarker is a separate step that needs the panel
 * BuildDeckPanel returned.
 */
#include "game/scenes/DeckPage.h"

#include <memory>
#include <string>

#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/ui/Button.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/screens/ModuleCardView.h"
#include "game/meta/screens/StatLabelPair.h"
#include "game/meta/screens/UpgradePanel.h"
#include "game/scenes/DeckPageLayout.h"
#include "game/scenes/MainMenuLayout.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

using Drovane::MenuPanel_Deck;
using Drovane::ModuleCardView;
using engine::CanvasRect;
using engine::ui::HorizontalAlignment;
using namespace Ui;

constexpr DeckPageLayout kLayout{};

// Puts a plain coloured Image on an element that already exists. Unless `takesFinger` is set the
// image lets the finger through, so a card's decoration does not swallow the tap meant for the
// button under it.
engine::ui::Image& Face(engine::ui::RectTransform& element, engine::Color colour, bool takesFinger = false) {
  auto& image = element.gameObject().AddComponent<engine::ui::Image>();
  image.SetColor(colour);
  image.raycastTarget = takesFinger;
  return image;
}

// A card's parts on `root`, which already has its RectTransform; the card itself is the button.
ModuleCardView& FillCard(engine::GameObject& root) {
  constexpr DeckPageLayout::Card layout = kLayout.card;
  auto& card = root.AddComponent<ModuleCardView>();
  auto& face = root.AddComponent<engine::ui::Image>();
  face.SetColor(layout.face);
  auto& button = root.AddComponent<engine::ui::Button>();
  // The handler keeps a Ref and asks it at each tap, so a tap that arrives once the card is gone
  // does nothing.
  const engine::Ref<ModuleCardView> cardRef(&card);
  button.onClick().Add([cardRef] {
    if (ModuleCardView* view = cardRef.get()) view->OnCardClicked();
  });

  engine::ui::RectTransform& header =
      AddElement(root, "Header", {0.0f, 0.0f, layout.width, layout.headerHeight});
  // The start colour comes from the card component, not from the layout, so the component has to
  // be added before this line.
  card.headerImage = &Face(header, card.colorForNotInDeck);
  // The name is inset by 4 at either side: 166 - 8 leaves 158 units, within which it wraps.
  engine::ui::Text& name = AddLabel(
      AddElement(header.gameObject(), "Name", {4.0f, 0.0f, layout.width - 8.0f, layout.headerHeight}), "",
      layout.nameSize, kTitle, true);
  name.wordWrap = true;
  name.verticalAlignment = engine::ui::VerticalAlignment::Middle;
  card.nameText = &name;

  card.icon = &Face(AddElement(root, "Glyph", layout.glyph), kTitle);
  engine::ui::RectTransform& drone = AddElement(root, "Drone", layout.drone);
  card.droneContainer = &drone.gameObject();
  card.droneIcon = &Face(AddStretched(drone.gameObject(), "Drone Icon"), kTitle);

  card.text_level =
      &AddLabel(AddElement(root, "Level", layout.level.rect), "", layout.level.size, kTitle, true);
  engine::ui::RectTransform& barRect = AddElement(root, "Progress", layout.bar);
  auto& bar = barRect.gameObject().AddComponent<engine::ui::FillBar>();
  bar.backgroundColor = kBarTrack;
  bar.raycastTarget = false;
  card.progressFiller = &bar;
  card.text_cardProgress =
      &AddLabel(AddStretched(barRect.gameObject(), "Progress Text"), "", layout.progressSize, kTitle, true);

  engine::ui::RectTransform& arrow = AddElement(root, "Upgrade Arrow", layout.arrow);
  Face(arrow, kAmber);
  // 0.7 of 24 gives a text size of 16.8, small enough for the mark to sit inside the 36 unit
  // square.
  AddLabel(AddStretched(arrow.gameObject(), "Mark"), "UP", layout.arrowSize * 0.7f, kInk, true);
  card.arrow_upgrade = &arrow.gameObject();

  // Added after the other parts so that it lies over them. Its face is 0.82 opaque, so the card
  // still shows faintly through, and it lets the finger through to the card's button.
  engine::ui::RectTransform& locked = AddStretched(root, "Locked");
  Face(locked, layout.locked);
  AddLabel(AddStretched(locked.gameObject(), "Locked Label"), "LOCKED", layout.lockedSize, kMuted, true);
  card.lockedContainer = &locked.gameObject();
  return card;
}

// The prefab keeps the lambda as its recipe. The RectTransform goes on first because FillCard
// expects the root to have one, and its size must agree with the collectionCardSize set in
// BuildDeckPanel.
std::shared_ptr<const engine::Prefab<ModuleCardView>> CardTemplate() {
  return std::make_shared<engine::Prefab<ModuleCardView>>(
      "Module Card", [](engine::GameObject& root) -> ModuleCardView& {
        auto& rect = root.AddComponent<engine::ui::RectTransform>();
        rect.SetAnchor({0.0f, 0.0f});
        rect.sizeDelta = {kLayout.card.width, kLayout.card.height};
        return FillCard(root);
      });
}

std::shared_ptr<const engine::Prefab<Drovane::StatLabelPair>> StatRowTemplate() {
  return std::make_shared<engine::Prefab<Drovane::StatLabelPair>>(
      "Stat Row", [](engine::GameObject& root) -> Drovane::StatLabelPair& {
        constexpr DeckPageLayout::Info layout = kLayout.info;
        auto& rect = root.AddComponent<engine::ui::RectTransform>();
        rect.SetAnchor({0.0f, 0.0f});
        rect.sizeDelta = {layout.stats.width, layout.rowHeight};
        Face(rect, kBarTrack);
        auto& pair = root.AddComponent<Drovane::StatLabelPair>();
        // Half of 920 is 460: the label runs from 24 to 460 and the value from 460 to 896, which
        // leaves a margin of 24 at both ends.
        const float half = layout.stats.width / 2.0f;
        pair.txt_label = &AddLabel(AddElement(root, "Label", {24.0f, 0.0f, half - 24.0f, layout.rowHeight}),
                                   "", layout.rowLabelSize, kMuted, false, HorizontalAlignment::Left);
        pair.txt_Value = &AddLabel(AddElement(root, "Value", {half, 0.0f, half - 24.0f, layout.rowHeight}),
                                   "", layout.rowValueSize, kTitle, true, HorizontalAlignment::Right);
        for (engine::ui::Text* text : {pair.txt_label.get(), pair.txt_Value.get()})
          text->verticalAlignment = engine::ui::VerticalAlignment::Middle;
        return pair;
      });
}

// Builds the information panel from back to front: the mask, then the box with its card, texts,
// stats and buttons. The mask and CLOSE both end in OnMaskClicked, so there is one way of closing
// to maintain.
void BuildInfoPanel(engine::GameObject& page, MenuPanel_Deck& panel) {
  constexpr DeckPageLayout::Info layout = kLayout.info;
  engine::ui::RectTransform& info = AddStretched(page, "Info Panel");
  panel.infoPanel = &info.gameObject();
  const engine::Ref<MenuPanel_Deck> panelRef(&panel);

  engine::ui::RectTransform& mask = AddElement(info.gameObject(), "Info Mask", layout.mask);
  Face(mask, layout.dim, true);
  mask.gameObject().AddComponent<engine::ui::Button>().onClick().Add([panelRef] {
    if (MenuPanel_Deck* deck = panelRef.get()) deck->OnMaskClicked();
  });
  // A sibling of the mask, so that a tap on the panel does not reach the mask's button.
  engine::ui::RectTransform& box = AddElement(info.gameObject(), "Info Box", layout.panel);
  Face(box, kPanel, true);
  engine::GameObject& boxObject = box.gameObject();

  engine::GameObject& cardObject = boxObject.CreateChild("Info Card");
  auto& cardRect = cardObject.AddComponent<engine::ui::RectTransform>();
  cardRect.SetAnchor({0.0f, 0.0f});
  // The position is that of the card's middle, so half its size is added to the layout's top left
  // corner: 40 + 83 = 123 across and 40 + 105 = 145 down.
  cardRect.anchoredPosition = {layout.card.x + layout.card.width / 2.0f,
                               layout.card.y + layout.card.height / 2.0f};
  cardRect.sizeDelta = {layout.card.width, layout.card.height};
  panel.infoCardView = &FillCard(cardObject);

  panel.moduleName = &AddLabel(AddElement(boxObject, "Module Name", layout.name.rect), "", layout.name.size,
                               kTeal, true, HorizontalAlignment::Left);
  panel.moduleDesc = &AddLabel(AddElement(boxObject, "Module Description", layout.description.rect), "",
                               layout.description.size, kTitle, false, HorizontalAlignment::Left);
  panel.moduleDesc->wordWrap = true;

  // The rows themselves are not made here: UpgradePanel gets this container and the row template.
  // Five rows fit, as 5 * 90 + 4 * 12 = 498 of the 560 units; a sixth would need 600.
  engine::ui::RectTransform& stats = AddElement(boxObject, "Stats", layout.stats);
  auto& stack = stats.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
  stack.spacing = layout.rowSpacing;
  auto& upgradePanel = boxObject.AddComponent<Drovane::UpgradePanel>();
  upgradePanel.statsContainer = &stats.gameObject();
  upgradePanel.statRowTemplate = StatRowTemplate();
  panel.modInfoPanel = &upgradePanel;

  AddBlockButton(boxObject, "Info Close", layout.close, "CLOSE", layout.closeStyle).onClick().Add([panelRef] {
    if (MenuPanel_Deck* deck = panelRef.get()) deck->OnMaskClicked();
  });
  engine::ui::Button& upgrade =
      AddBlockButton(boxObject, "Upgrade Button", layout.upgrade, "UPGRADE", layout.upgradeStyle);
  upgrade.onClick().Add([panelRef] {
    if (MenuPanel_Deck* deck = panelRef.get()) deck->TryUpgrade();
  });
  for (auto* feedback : {&panel.OnUpgradeSuccess, &panel.OnUpgradeFailed}) {
    auto& player = upgrade.gameObject().AddComponent<engine::FeedbackPlayer>();
    // Success swells the button by 0.08 and failure shrinks it by as much, so the two outcomes
    // look different on the same button.
    const float punch = feedback == &panel.OnUpgradeSuccess ? layout.punch : -layout.punch;
    player.AddStep<engine::ScalePunchStep>(engine::Ref<engine::GameObject>(&upgrade.gameObject()),
                                           engine::Vec3{punch, punch, 0.0f}, layout.punchSeconds);
    *feedback = &player;
  }
}

}  // namespace

MenuPanel_Deck& BuildDeckPanel(engine::GameObject& pages) {
  engine::GameObject& holder = pages.CreateChild("Deck Panel");
  holder.AddComponent<engine::ui::RectTransform>().Stretch();
  // The component sits on the holder and the visible page is a child of it, so switching the page
  // off leaves the component's own object active.
  auto& panel = holder.AddComponent<MenuPanel_Deck>();
  engine::ui::RectTransform& page = AddStretched(holder, "Deck Page");
  panel.Container = &page.gameObject();
  engine::GameObject& canvas = page.gameObject();
  constexpr DeckPageLayout::Card card = kLayout.card;
  // Six cards of 166 with five gaps of 12 take 1056 units, exactly the width of the attack and
  // support containers (1080 - 24). A change to the card size, gap or columns has to be matched
  // there.
  panel.collectionCardTemplate = CardTemplate();
  panel.collectionCardSize = {card.width, card.height};
  panel.collectionGap = card.gap;
  panel.collectionColumns = card.columns;

  AddLabel(AddElement(canvas, "Deck Title", kLayout.deckTitle.rect), "DECK", kLayout.deckTitle.size, kTeal,
           true, HorizontalAlignment::Left);
  for (int slot = 0; slot < card.columns; ++slot) {
    // Slot 0 starts at 12 and slot 5 at 12 + 5 * 178 = 902. That one ends at 1068, so the same 12
    // units stay free at the right edge.
    const float left = card.gap + static_cast<float>(slot) * (card.width + card.gap);
    engine::ui::RectTransform& element = AddElement(canvas, "Deck Slot " + std::to_string(slot),
                                                    {left, kLayout.deckTop, card.width, card.height});
    // The list's order is the slots' order from left to right.
    panel.cards.emplace_back(&FillCard(element.gameObject()));
  }
  AddLabel(AddElement(canvas, "Attack Title", kLayout.attackTitle.rect), "ATTACK", kLayout.attackTitle.size,
           kTeal, true, HorizontalAlignment::Left);
  panel.cardsCollectionContainer_ATTACK = &AddElement(canvas, "Attack Cards", kLayout.attack).gameObject();
  AddLabel(AddElement(canvas, "Support Title", kLayout.supportTitle.rect), "SUPPORT",
           kLayout.supportTitle.size, kTeal, true, HorizontalAlignment::Left);
  panel.cardsCollectionContainer_SUPP = &AddElement(canvas, "Support Cards", kLayout.support).gameObject();
  BuildInfoPanel(canvas, panel);
  return panel;
}

void AddDeckMarker(engine::GameObject& canvas, MenuPanel_Deck& panel) {
  constexpr MainMenuLayout::BottomBar bar = MainMenuLayout{}.bottomBar;
  // Three tabs share the width with a gap before, between and after them, hence four gaps. The
  // badge is set back from the first tab's right edge by its inset and its own size. Were the gap
  // 12, a tab would be 344 wide, its edge at 356 and the badge would run from 298 to 346.
  const float tabWidth = (engine::kCanvasWidth - 4 * bar.gap) / 3.0f;
  const float size = kLayout.markerSize;
  const CanvasRect rect{bar.gap + tabWidth - kLayout.markerInset - size,
                        engine::kCanvasHeight - bar.height + bar.rule + bar.gap + kLayout.markerInset, size,
                        size};
  engine::ui::RectTransform& marker = AddElement(canvas, "Deck Upgrade Marker", rect);
  Face(marker, kAmber);
  AddLabel(AddStretched(marker.gameObject(), "Mark"), "!", kLayout.markerTextSize, kInk, true);
  panel.notifMarker = &marker.gameObject();
  // Starts hidden; the panel has the pointer it needs to show the badge.
  marker.gameObject().SetActive(false);
}

}  // namespace Kelvora
