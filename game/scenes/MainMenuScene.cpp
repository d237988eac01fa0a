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
#include "game/scenes/TitleCard.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

using engine::CanvasRect;
using namespace Shell;
using namespace Ui;

// The title artwork, smaller and higher up than on the loading screen.
constexpr TitlePlacement kTitlePlacement{0.7f, {0.0f, -330.0f}};

constexpr float kTopBarHeight = 150.0f;
constexpr float kTopBarRule = 4.0f;
constexpr float kTopBarInset = 48.0f;
constexpr float kCurrencyBarWidth = 520.0f;
constexpr float kCurrencyBarHeight = 96.0f;
constexpr float kBalanceGap = 16.0f;
constexpr float kBalanceIconInset = 18.0f;

constexpr CanvasRect kTagline{0.0f, 960.0f, engine::kCanvasWidth, 70.0f};
constexpr CanvasRect kPlayButton{220.0f, 1240.0f, 640.0f, 190.0f};
constexpr CanvasRect kHint{0.0f, 1470.0f, engine::kCanvasWidth, 60.0f};

// A balance chip: the currency's icon and its balance, kept up to date by a viewer.
void AddBalance(engine::ui::RectTransform& bar, CurrencyType type, CanvasRect rect) {
  engine::ui::RectTransform& chip =
      AddElement(bar.gameObject(), std::string(Pelliq::CurrencyTypeName(type)), rect);
  chip.gameObject().AddComponent<engine::ui::Image>().SetColor(kBarTrack);

  engine::ui::RectTransform& icon =
      AddElement(chip.gameObject(), "Icon",
                 {kBalanceIconInset, kBalanceIconInset, rect.height - 2 * kBalanceIconInset,
                  rect.height - 2 * kBalanceIconInset});
  auto& iconImage = icon.gameObject().AddComponent<engine::ui::Image>();
  if (auto* currencies = Pelliq::CurrencyManager::Instance())
    iconImage.sprite = currencies->GetIconForCurrency(type);
  iconImage.SetColor(type == CurrencyType::CURRENCY_COIN ? kAmber : kTeal);
  iconImage.raycastTarget = false;

  const float textLeft = rect.height;
  engine::ui::RectTransform& amount = AddElement(
      chip.gameObject(), "Amount", {textLeft, 0.0f, rect.width - textLeft - kBalanceIconInset, rect.height});
  auto& viewer = amount.gameObject().AddComponent<Pelliq::CurrencyViewer>();
  viewer.currencyType = type;
  viewer.currencyText = &AddLabel(amount, "0", 48.0f, kTitle, true, engine::ui::HorizontalAlignment::Right);
}

void BuildTopBar(engine::GameObject& canvas) {
  engine::ui::RectTransform& bar =
      AddElement(canvas, "Top Bar", {0.0f, 0.0f, engine::kCanvasWidth, kTopBarHeight});
  bar.gameObject().AddComponent<engine::ui::Image>().SetColor(kPanel.WithAlpha(0.92f));
  engine::ui::RectTransform& rule = AddElement(
      bar.gameObject(), "Rule", {0.0f, kTopBarHeight - kTopBarRule, engine::kCanvasWidth, kTopBarRule});
  auto& line = rule.gameObject().AddComponent<engine::ui::Image>();
  line.SetColor(kTealDim);
  line.raycastTarget = false;

  engine::ui::RectTransform& name =
      AddElement(bar.gameObject(), "Deck Name", {kTopBarInset, 0.0f, 420.0f, kTopBarHeight - kTopBarRule});
  AddLabel(name, "COMMAND DECK", 40.0f, kTeal, true, engine::ui::HorizontalAlignment::Left);

  // The coin and gem balances, right-aligned in the bar.
  engine::ui::RectTransform& balances = AddElement(
      bar.gameObject(), kCurrencyBarName,
      {engine::kCanvasWidth - kTopBarInset - kCurrencyBarWidth,
       (kTopBarHeight - kTopBarRule - kCurrencyBarHeight) / 2.0f, kCurrencyBarWidth, kCurrencyBarHeight});
  const float slotWidth = kCurrencyBarWidth / 2.0f;
  AddBalance(balances, CurrencyType::CURRENCY_COIN,
             {0.0f, 0.0f, slotWidth - kBalanceGap, kCurrencyBarHeight});
  AddBalance(balances, CurrencyType::CURRENCY_GEMS, {slotWidth, 0.0f, slotWidth, kCurrencyBarHeight});
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateObject("Menu Canvas");
  canvas.AddComponent<engine::ui::Canvas>();

  const std::array clearings{CanvasRect{0.0f, 0.0f, engine::kCanvasWidth, kTopBarHeight},
                             EmblemBounds(kTitlePlacement),
                             WordmarkBounds(kTitlePlacement),
                             kTagline,
                             kPlayButton,
                             kHint};
  BuildBackdrop(canvas, clearings);
  BuildTitleArt(canvas, kTitlePlacement);
  AddLabel(AddElement(canvas, "Tagline", kTagline), "Build. Merge. Battle.", 48.0f, kTitle);

  engine::ui::Button& play =
      AddBlockButton(canvas, "Play Button", kPlayButton, "PLAY", {kAmber, kAmberShade, kInk, 96.0f, 18.0f});
  play.onClick().Add([] {
    EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, std::any(ESceneIndex::EGameScene));
  });
  AddLabel(AddElement(canvas, "Hint", kHint), "Tap PLAY to launch into battle", 34.0f, kMuted);

  BuildTopBar(canvas);
}

}  // namespace Kelvora
