#include "game/scenes/BuildPhaseParts.h"

#include <cstdint>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/build/ShapeManager.h"
#include "game/ship/SpaceShip.h"
#include "game/ui/UiKit.h"

namespace Kelvora::BuildPhaseParts {

using engine::CanvasRect;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace Ui;

namespace {

// Trays and the recycle plate show this much rim (world units) around their faces.
constexpr float kRim = 0.08f;
// The recycle plate's caption is laid out in this many canvas units to a world unit.
constexpr float kCaptionUnitsPerWorldUnit = 100.0f;

}  // namespace

engine::SpriteRenderer& AddSprite(GameObject& object, const std::string& sprite, engine::Color colour,
                                  Vec2 size, int order) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(sprite, colour, order);
  renderer.SetSize(size);
  return renderer;
}

engine::ui::Image& AddPanel(engine::ui::RectTransform& element, engine::Color colour) {
  auto& image = element.gameObject().AddComponent<engine::ui::Image>();
  image.SetColor(colour);
  image.raycastTarget = false;
  return image;
}

engine::ui::Text& ButtonLabel(engine::ui::Button& button) {
  for (std::size_t i = 0; i < button.gameObject().childCount(); ++i) {
    if (auto* text = button.gameObject().GetChild(i).GetComponent<engine::ui::Text>()) return *text;
  }
  return button.gameObject().CreateChild("Label").AddComponent<engine::ui::Text>();
}

Vec2 Centre(CanvasRect rect) {
  return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

void BuildStars(engine::Scene& scene, Vec2 halfSize) {
  GameObject& stars = scene.CreateObject("Stars");
  std::uint32_t state = 0x9E3779B9u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  // About as dense whatever the screen's extent.
  const int count = static_cast<int>(halfSize.x * halfSize.y * 0.9f);
  for (int i = 0; i < count; ++i) {
    GameObject& star = stars.CreateChild(fmt::format("Star {}", i));
    star.transform().SetLocalPosition(
        {(next() * 2.0f - 1.0f) * halfSize.x, (next() * 2.0f - 1.0f) * halfSize.y, 0.0f});
    const float size = 0.03f + 0.06f * next();
    AddSprite(star, "circle", kStar.WithAlpha(0.18f + 0.4f * next()), {size, size}, kStarOrder);
  }
}

ShapeManager& BuildHand(engine::Scene& scene, Drovane::Gameplay::SpaceShip& ship, int count,
                        const HandLayout& layout) {
  GameObject& object = scene.CreateObject("Hand");
  auto& hand = object.AddComponent<ShapeManager>();
  GameObject& slots = object.CreateChild("Slots");
  slots.transform().SetLocalPosition(layout.centre);
  hand.Contianer = &slots;
  hand.OffsetX = layout.slotSpacing;
  hand.dragOffset = layout.dragOffset;
  hand.playerShip = &ship;

  GameObject& trays = object.CreateChild("Trays");
  trays.transform().SetLocalPosition(layout.centre);
  const Vec2 size = layout.slotSize;
  for (int i = 0; i < count; ++i) {
    GameObject& tray = trays.CreateChild(fmt::format("Tray {}", i));
    tray.transform().SetLocalPosition(
        {layout.slotSpacing * (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f), 0.0f, 0.0f});
    AddSprite(tray, "rounded_cell", kTealDim.WithAlpha(0.55f), {size.x + kRim, size.y + kRim}, kFloorOrder);
    AddSprite(tray.CreateChild("Face"), "rounded_cell", kPanel, size, kFloorOrder + 1);
  }
  return hand;
}

GameObject& BuildRecycler(engine::Scene& scene, const RecyclerLayout& layout) {
  GameObject& recycler = scene.CreateObject("Recycler");
  if (const auto layer = engine::Layers::NameToLayer("Recycler")) recycler.SetLayer(*layer);
  recycler.transform().SetLocalPosition(layout.centre);
  auto& box = recycler.AddComponent<engine::BoxCollider2D>();
  box.SetSize(layout.size);
  box.SetIsTrigger(true);
  AddSprite(recycler, "rounded_cell", kAmberShade.WithAlpha(0.8f),
            {layout.size.x + kRim, layout.size.y + kRim}, kFloorOrder);
  AddSprite(recycler.CreateChild("Face"), "rounded_cell", Color::FromHex(0x2A1A10), layout.size,
            kFloorOrder + 1);

  auto& caption =
      AddWorldCanvas(recycler, "Caption",
                     {layout.size.x * kCaptionUnitsPerWorldUnit, layout.size.y * kCaptionUnitsPerWorldUnit},
                     kCaptionUnitsPerWorldUnit, kRecyclerLabelOrder);
  AddLabel(AddStretched(caption.gameObject(), "Text"), "SELL", layout.captionSize, kAmber, true);
  return recycler;
}

void BuildModuleInfo(GameObject& canvas, ShapeManager& hand, const ModuleInfoLayout& layout) {
  const CanvasRect rect = layout.rect;
  engine::ui::RectTransform& panel = AddElement(canvas, "Module Info", rect);
  AddPanel(panel, kPanel);
  AddPanel(AddElement(panel.gameObject(), "Accent", {0.0f, 0.0f, layout.accentWidth, rect.height}), kAmber);
  const float inner = rect.width - 2.0f * layout.textInset;
  const float nameTop = rect.height * layout.nameTop;
  engine::ui::Text& name =
      AddLabel(AddElement(panel.gameObject(), "Name", {layout.textInset, nameTop, inner, layout.nameHeight}),
               "", layout.nameSize, kAmber, true, engine::ui::HorizontalAlignment::Left);
  engine::ui::Text& description = AddLabel(
      AddElement(panel.gameObject(), "Description",
                 {layout.textInset, nameTop + layout.descriptionOffset, inner, layout.descriptionHeight}),
      "", layout.descriptionSize, kTitle, false, engine::ui::HorizontalAlignment::Left);
  description.wordWrap = true;
  hand.moduleInfo = &panel.gameObject();
  hand.moduleInfo_Name = &name;
  hand.moduleInfo_Desc = &description;
  panel.gameObject().SetActive(false);
}

}  // namespace Kelvora::BuildPhaseParts
