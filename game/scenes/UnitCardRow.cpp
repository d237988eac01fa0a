/*
 * Assembles the player's unit production for the match screen: the card row on the HUD, a separate
 * canvas for the spawn indicators, and the spawner that is given both. Cards, module bars and
 * indicators are not made here but described as prefabs, whose builder functions set up a fresh
 * object from the card look. The spawner's Init is tied to the match's start event, by which time
 * its templates and containers are set. A component on the row hides the battle caption once a
 * card is visible.
 */
#include "game/scenes/UnitCardRow.h"

#include <memory>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/GameplayManager.h"
#include "game/production/UICardHolder.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

using Drovane::Gameplay::PlayerUnitSpawner;
using Drovane::Gameplay::UICardHolder;
using engine::GameObject;

// kInset is the gap around and between the parts of a card; kEdge is the height of the strip along
// its top.
constexpr float kInset = 8.0f;
constexpr float kEdge = 5.0f;

// For decoration on a card: with raycastTarget off the image takes no touches, which leaves them
// to the button on the card's root.
engine::ui::Image& AddImage(engine::ui::RectTransform& element, engine::Color colour) {
  auto& image = element.gameObject().AddComponent<engine::ui::Image>();
  image.SetColor(colour);
  image.raycastTarget = false;
  return image;
}

// The builder captures the look by value, so the prefab stays usable after the caller's reference
// is gone.
std::shared_ptr<const engine::Prefab<engine::ui::FillBar>> MakeFillBar(const Drovane::UnitCardLook& look) {
  return std::make_shared<engine::Prefab<engine::ui::FillBar>>(
      "Module Bar", [look](GameObject& root) -> engine::ui::FillBar& {
        auto& element = root.AddComponent<engine::ui::RectTransform>();
        // The same width as the card's progress area, the card less one inset on either side.
        element.sizeDelta = {look.cardSize.x - 2.0f * kInset, look.barHeight};
        auto& bar = root.AddComponent<engine::ui::FillBar>();
        bar.backgroundColor = look.barTrack;
        bar.SetFillColor(look.bar);
        bar.raycastTarget = false;
        return bar;
      });
}

// The card: a face that is the button, its edge along the top, the icon and the name, the
// waiting count in the top right corner and the module bars stacked along the foot.
std::shared_ptr<const engine::Prefab<UICardHolder>> MakeCard(const Drovane::UnitCardLook& look) {
  // One bar prefab is shared by all cards: the builder holds it and hands it to each card as its
  // template.
  auto bars = MakeFillBar(look);
  return std::make_shared<engine::Prefab<UICardHolder>>(
      "Unit Card", [look, bars](GameObject& root) -> UICardHolder& {
        const float width = look.cardSize.x;
        const float height = look.cardSize.y;
        auto& element = root.AddComponent<engine::ui::RectTransform>();
        element.sizeDelta = look.cardSize;
        root.AddComponent<engine::ui::Image>().SetColor(look.face);
        auto& card = root.AddComponent<UICardHolder>();
        card.CardContainer = &root;
        card.cardButton = &root.AddComponent<engine::ui::Button>();
        AddImage(Ui::AddElement(root, "Edge", {0.0f, 0.0f, width, kEdge}), look.edge);
        card.cardIcon = &AddImage(
            Ui::AddElement(root, "Icon",
                           {(width - look.iconSize) / 2.0f, kEdge + kInset, look.iconSize, look.iconSize}),
            engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        // Counts down from the top: edge, inset, icon, inset. With an icon of 100 the icon spans
        // 13 to 113 and the name starts at 5 + 16 + 100 = 121.
        const float nameTop = kEdge + 2.0f * kInset + look.iconSize;
        card.cardName =
            &Ui::AddLabel(Ui::AddElement(root, "Name", {0.0f, nameTop, width, look.nameSize * 1.3f}), "",
                          look.nameSize, look.name, true);
        // The box ends one inset from the right edge. On a card 200 wide with a count size of 30
        // it is 48 wide and runs from 144 to 192.
        card.cardText =
            &Ui::AddLabel(Ui::AddElement(root, "Count",
                                         {width - kInset - look.countSize * 1.6f, kEdge,
                                          look.countSize * 1.6f, look.countSize * 1.3f}),
                          "0", look.countSize, look.count, true, engine::ui::HorizontalAlignment::Right);
        // The bars get what height is left below the name. With the name at 121, a name size of 20
        // and a card 240 high, they start at 121 + 26 + 8 = 155 and have 240 - 155 - 8 = 77. A
        // look whose card is too short for its icon and name leaves no room here.
        const float barsTop = nameTop + look.nameSize * 1.3f + kInset;
        engine::ui::RectTransform& progress = Ui::AddElement(
            root, "Progress", {kInset, barsTop, width - 2.0f * kInset, height - barsTop - kInset});
        auto& stack = progress.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
        stack.spacing = look.barSpacing;
        stack.childHorizontalAlignment = engine::ui::HorizontalAlignment::Center;
        stack.childVerticalAlignment = engine::ui::VerticalAlignment::Top;
        card.progressContainer = &progress.gameObject();
        card.fillBarTemplate = bars;
        return card;
      });
}

std::shared_ptr<const engine::Prefab<engine::ui::Image>> MakeIndicator(const Drovane::UnitCardLook& look) {
  return std::make_shared<engine::Prefab<engine::ui::Image>>(
      "Spawn Indicator", [look](GameObject& root) -> engine::ui::Image& {
        auto& element = root.AddComponent<engine::ui::RectTransform>();
        // Anchored to the parent's (0, 0) corner rather than its middle, so positions on the
        // indicator layer are measured from that corner.
        element.SetAnchor({0.0f, 0.0f});
        element.sizeDelta = {look.indicatorSize, look.indicatorSize};
        auto& image = root.AddComponent<engine::ui::Image>();
        image.raycastTarget = false;
        return image;
      });
}

}  // namespace

// Looks at the row's direct children. A card that is switched off or already marked for
// destruction does not count, though it is still a child, and neither does a child without a
// UICardHolder.
bool UnitCardRow::AnyCardShown() const {
  const GameObject& row = gameObject();
  for (std::size_t i = 0; i < row.childCount(); ++i) {
    const GameObject& child = row.GetChild(i);
    if (child.activeSelf() && !child.IsDestroyPending() && child.GetComponent<UICardHolder>() != nullptr)
      return true;
  }
  return false;
}

// Only ever hides the caption; showing it again is left to others, and it is hidden once more if a
// card is up. The cheap caption tests come first, so the children are walked only while the
// caption is active.
void UnitCardRow::LateUpdate() {
  GameObject* label = caption.get();
  if (label != nullptr && label->activeSelf() && AnyCardShown()) label->SetActive(false);
}

PlayerUnitSpawner& BuildUnitProduction(engine::Scene& scene, GameObject& hud, GameplayManager& match,
                                       const Content::ProductionContent& content, GameObject& caption,
                                       int indicatorOrder) {
  const Drovane::UnitCardLook& look = content.card;
  engine::ui::RectTransform& row =
      Ui::AddElement(hud, "Unit Cards", {0.0f, look.rowTop, engine::kCanvasWidth, look.rowHeight});
  auto& layout = row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  layout.spacing = look.spacing;
  layout.childHorizontalAlignment = engine::ui::HorizontalAlignment::Center;
  layout.childVerticalAlignment = engine::ui::VerticalAlignment::Middle;
  row.gameObject().AddComponent<UnitCardRow>().caption = &caption;

  // The indicators have a canvas of their own, so their drawing order is set by indicatorOrder and
  // not by the HUD's.
  GameObject& flights = scene.CreateObject("Spawn Indicators");
  flights.AddComponent<engine::ui::Canvas>().sortingOrder = indicatorOrder;
  engine::ui::RectTransform& layer = Ui::AddStretched(flights, "Layer");

  GameObject& object = scene.CreateObject("Unit Production");
  auto& producer = object.AddComponent<PlayerUnitSpawner>();
  producer.settings = content.settings;
  producer.cardTemplate = MakeCard(look);
  producer.spawnIndicator = MakeIndicator(look);
  producer.cardsContainer = &row.gameObject();
  producer.indicatorContainer = &layer.gameObject();
  // The match's event may outlive the producer, so the handler holds a Ref and skips Init when the
  // producer is gone.
  engine::Ref<PlayerUnitSpawner> self(producer);
  match.OnMatchStarting.Add([self] {
    if (PlayerUnitSpawner* spawner = self.get()) spawner->Init();
  });
  return producer;
}

}  // namespace Kelvora
