#include "game/scenes/MainMenuScene.h"

#include <any>
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasMapping.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventController.h"
#include "game/core/SharedTypes.h"
#include "game/meta/Currency.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/CurrencyViewer.h"
#include "game/scenes/MainMenuLayout.h"
#include "game/scenes/TitleCard.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

using engine::CanvasRect;
using namespace Shell;
using namespace Ui;

constexpr MainMenuLayout kLayout{};

// A balance chip: the currency's icon and its balance, kept up to date by a viewer.
void AddBalance(engine::ui::RectTransform& bar, CurrencyType type, CanvasRect rect) {
  constexpr MainMenuLayout::Balances layout = kLayout.balances;
  engine::ui::RectTransform& chip =
      AddElement(bar.gameObject(), std::string(Pelliq::CurrencyTypeName(type)), rect);
  chip.gameObject().AddComponent<engine::ui::Image>().SetColor(kBarTrack);

  engine::ui::RectTransform& icon =
      AddElement(chip.gameObject(), "Icon",
                 {layout.iconInset, layout.iconInset, rect.height - 2 * layout.iconInset,
                  rect.height - 2 * layout.iconInset});
  auto& iconImage = icon.gameObject().AddComponent<engine::ui::Image>();
  if (auto* currencies = Pelliq::CurrencyManager::Instance())
    iconImage.sprite = currencies->GetIconForCurrency(type);
  iconImage.SetColor(type == CurrencyType::CURRENCY_COIN ? kAmber : kTeal);
  iconImage.raycastTarget = false;

  const float textLeft = rect.height;
  engine::ui::RectTransform& amount = AddElement(
      chip.gameObject(), "Amount", {textLeft, 0.0f, rect.width - textLeft - layout.iconInset, rect.height});
  auto& viewer = amount.gameObject().AddComponent<Pelliq::CurrencyViewer>();
  viewer.currencyType = type;
  viewer.currencyText =
      &AddLabel(amount, "0", layout.amountSize, kTitle, true, engine::ui::HorizontalAlignment::Right);
}

void BuildTopBar(engine::GameObject& canvas) {
  constexpr MainMenuLayout::TopBar layout = kLayout.topBar;
  constexpr MainMenuLayout::Balances balancesLayout = kLayout.balances;
  engine::ui::RectTransform& bar =
      AddElement(canvas, "Top Bar", {0.0f, 0.0f, engine::kCanvasWidth, layout.height});
  bar.gameObject().AddComponent<engine::ui::Image>().SetColor(layout.face);
  engine::ui::RectTransform& rule = AddElement(
      bar.gameObject(), "Rule", {0.0f, layout.height - layout.rule, engine::kCanvasWidth, layout.rule});
  auto& line = rule.gameObject().AddComponent<engine::ui::Image>();
  line.SetColor(kTealDim);
  line.raycastTarget = false;

  engine::ui::RectTransform& name = AddElement(
      bar.gameObject(), "Deck Name", {layout.inset, 0.0f, layout.nameWidth, layout.height - layout.rule});
  AddLabel(name, "COMMAND DECK", layout.nameSize, kTeal, true, engine::ui::HorizontalAlignment::Left);

  // The coin and gem balances, right-aligned in the bar.
  engine::ui::RectTransform& balances =
      AddElement(bar.gameObject(), kCurrencyBarName,
                 {engine::kCanvasWidth - layout.inset - balancesLayout.width,
                  (layout.height - layout.rule - balancesLayout.height) / 2.0f, balancesLayout.width,
                  balancesLayout.height});
  const float slotWidth = balancesLayout.width / 2.0f;
  AddBalance(balances, CurrencyType::CURRENCY_COIN,
             {0.0f, 0.0f, slotWidth - balancesLayout.gap, balancesLayout.height});
  AddBalance(balances, CurrencyType::CURRENCY_GEMS, {slotWidth, 0.0f, slotWidth, balancesLayout.height});
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateObject("Menu Canvas");
  canvas.AddComponent<engine::ui::Canvas>();

  const std::array clearings{CanvasRect{0.0f, 0.0f, engine::kCanvasWidth, kLayout.topBar.height},
                             EmblemBounds(kLayout.title),
                             WordmarkBounds(kLayout.title),
                             kLayout.tagline.rect,
                             kLayout.play,
                             kLayout.hint.rect};
  BuildBackdrop(canvas, clearings);
  BuildTitleArt(canvas, kLayout.title);
  AddLabel(AddElement(canvas, "Tagline", kLayout.tagline.rect), "Build. Merge. Battle.", kLayout.tagline.size,
           kTitle);

  engine::ui::Button& play = AddBlockButton(canvas, "Play Button", kLayout.play, "PLAY", kLayout.playStyle);
  play.onClick().Add([] {
    EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, std::any(ESceneIndex::EGameScene));
  });
  AddLabel(AddElement(canvas, "Hint", kLayout.hint.rect), "Tap PLAY to launch into battle", kLayout.hint.size,
           kMuted);

  BuildTopBar(canvas);
}

}  // namespace Kelvora
