#include "game/scenes/GameScene.h"

#include <any>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasMapping.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/EventController.h"
#include "game/core/SharedTypes.h"
#include "game/scenes/TitleCard.h"
#include "game/shell/ShellUi.h"

namespace Kelvora {
namespace {

using engine::CanvasRect;
using namespace Shell;

constexpr TitlePlacement kEmblem{0.5f, {0.0f, -420.0f}};
constexpr CanvasRect kHeading{0.0f, 820.0f, engine::kCanvasWidth, 120.0f};
constexpr CanvasRect kMessage{0.0f, 960.0f, engine::kCanvasWidth, 70.0f};
constexpr CanvasRect kDetail{0.0f, 1040.0f, engine::kCanvasWidth, 60.0f};
constexpr CanvasRect kMenuButton{300.0f, 1500.0f, 480.0f, 160.0f};

}  // namespace

void BuildGameScene(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateObject("Game Canvas");
  canvas.AddComponent<engine::ui::Canvas>();

  const std::array clearings{EmblemBounds(kEmblem), kHeading, kMessage, kDetail, kMenuButton};
  BuildBackdrop(canvas, clearings);
  // The emblem alone: the wordmark stays on the menu.
  engine::ui::RectTransform& art = BuildTitleArt(canvas, kEmblem);
  for (std::size_t i = 0; i < art.gameObject().childCount(); ++i) {
    engine::GameObject& part = art.gameObject().GetChild(i);
    if (part.name() != "Emblem") part.SetActive(false);
  }

  AddLabel(AddElement(canvas, "Heading", kHeading), "BATTLE", 104.0f, kTeal, true);
  AddLabel(AddElement(canvas, "Message", kMessage), "The match is not built yet.", 48.0f, kTitle);
  AddLabel(AddElement(canvas, "Detail", kDetail), "Head back to the menu for now.", 36.0f, kMuted);

  engine::ui::Button& menu =
      AddBlockButton(canvas, "Menu Button", kMenuButton, "MENU", {kTeal, kTitleShadow, kInk, 72.0f, 14.0f});
  menu.onClick().Add([] {
    EventController::TriggerEvent(EventID::EVENT_LOAD_SCENE_REQUEST, std::any(ESceneIndex::EMainMenu));
  });
}

}  // namespace Kelvora
