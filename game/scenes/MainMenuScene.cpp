#include "game/scenes/MainMenuScene.h"

#include <any>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasMapping.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventController.h"
#include "game/core/SharedTypes.h"
#include "game/scenes/ShellUi.h"
#include "game/scenes/TitleCard.h"

namespace Kelvora {
namespace {

using engine::CanvasRect;
using namespace Shell;

// The title artwork, smaller and higher up than on the loading screen.
constexpr TitlePlacement kTitlePlacement{0.7f, {0.0f, -330.0f}};

constexpr float kTopBarHeight = 150.0f;
constexpr float kTopBarRule = 4.0f;
constexpr float kTopBarInset = 48.0f;
constexpr float kCurrencyBarWidth = 520.0f;
constexpr float kCurrencyBarHeight = 96.0f;

constexpr CanvasRect kTagline{0.0f, 960.0f, engine::kCanvasWidth, 70.0f};
constexpr CanvasRect kPlayButton{220.0f, 1240.0f, 640.0f, 190.0f};
constexpr CanvasRect kHint{0.0f, 1470.0f, engine::kCanvasWidth, 60.0f};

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

  // The coin and gem balances go here, right-aligned in the bar.
  AddElement(
      bar.gameObject(), kCurrencyBarName,
      {engine::kCanvasWidth - kTopBarInset - kCurrencyBarWidth,
       (kTopBarHeight - kTopBarRule - kCurrencyBarHeight) / 2.0f, kCurrencyBarWidth, kCurrencyBarHeight});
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
