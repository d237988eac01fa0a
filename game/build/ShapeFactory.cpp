/*
 * Assembles a shape's object tree from one catalogue entry and a look. BuildShape lays the squares
 * out around the centre of their bounding box, then makes two parallel sets of children from the
 * same positions: colliders to be touched and probed, and sprites to be seen. The icon, level tag
 * and charge bar all hang on the first square. The module comes last, because its bars need that
 * square's position and the visual container; if it cannot be built, the shape is returned without
 * bars. MakeShapeBuilder binds a look so that callers pass just the object and the definition.
 */
#include "game/build/ShapeFactory.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/build/ModuleChargeBar.h"
#include "game/ship/modules/BaseModule.h"
#include "game/ship/modules/BaseModule_Timed.h"
#include "game/ship/modules/ModuleKindRegistry.h"
#include "game/ui/UiKit.h"

namespace Kelvora::Drovane {
namespace {

using namespace Gameplay;

// The module of the definition's kind on `root`, configured by the kind from its values; null,
// logged, when no registered kind builds them.
BaseModule* AddModule(engine::GameObject& root, const ShapeDefinition& definition) {
  const ModuleValues* values = definition.module.values.get();
  if (values == nullptr) {
    engine::Log::Error("ShapeFactory: shape {} \"{}\" carries no module", definition.ShapeID,
                       definition.DisplayName);
    return nullptr;
  }
  // The values name their own kind, so the definition needs no separate kind field. An unknown
  // kind gives null here and skips Build; that case and a Build that returns null end in the same
  // error below.
  const ModuleKind* kind = ModuleKindRegistry::Instance().Find(values->Kind());
  BaseModule* module = kind == nullptr ? nullptr : kind->Build(root, *values);
  if (module == nullptr) {
    engine::Log::Error(
        "ShapeFactory: shape {} \"{}\" carries values of module kind \"{}\", which no registered kind builds",
        definition.ShapeID, definition.DisplayName, values->Kind());
  }
  return module;
}

engine::SpriteRenderer& AddSprite(engine::GameObject& object, const std::string& sprite, engine::Color colour,
                                  float side, int order) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(sprite, colour, order);
  renderer.SetSize({side, side});
  return renderer;
}

// The level tag on `square`'s lower right corner: a world canvas with a dark chip and the text.
engine::ui::Text& AddLevelTag(engine::GameObject& visuals, engine::Vec3 square, const ShapeLook& look) {
  auto& canvas = Ui::AddWorldCanvas(visuals, "Level", look.levelTagSize,
                                    look.levelTagUnitsPerCell / look.cellSize, look.levelOrder);
  // Layout units become world units here: with the default look, 64 / 100 * 1 makes the tag 0.64
  // wide and 40 / 100 * 1 makes it 0.4 high.
  const float width = look.levelTagSize.x / look.levelTagUnitsPerCell * look.cellSize;
  const float height = look.levelTagSize.y / look.levelTagUnitsPerCell * look.cellSize;
  // Tucked into the corner, a little inside the rounded body.
  const float inset = 0.06f * look.cellSize;
  // The position is the canvas' centre, so half its size is taken off as well as the inset. With
  // the default look and the square at the origin, x is 0.5 - 0.06 - 0.32 = 0.12 and y is -0.5 +
  // 0.06 + 0.2 = -0.24.
  canvas.transform().SetLocalPosition({square.x + look.cellSize * 0.5f - inset - width * 0.5f,
                                       square.y - look.cellSize * 0.5f + inset + height * 0.5f, 0.0f});
  engine::GameObject& tag = canvas.gameObject();

  auto& chip = Ui::AddStretched(tag, "Chip").gameObject().AddComponent<engine::ui::Image>();
  chip.sprite = "rounded_cell";
  chip.SetColor(look.levelTagColour);
  // ShapeManager ignores a finger that is over the interface, so a chip that caught the pointer
  // could keep the shape from being picked up.
  chip.raycastTarget = false;

  auto& text =
      Ui::AddLabel(Ui::AddStretched(tag, "Text"), "", look.levelFontSize, look.levelTextColour, true);
  return text;
}

// The bar stretches over its whole parent, so bars added to the same parent cover the same area.
engine::ui::FillBar& AddBar(engine::GameObject& parent, std::string name, engine::Color track,
                            engine::Color fill) {
  auto& bar = Ui::AddStretched(parent, std::move(name)).gameObject().AddComponent<engine::ui::FillBar>();
  bar.backgroundColor = track;
  bar.SetFillColor(fill);
  bar.raycastTarget = false;
  return bar;
}

// The module's bars along the top edge of `square`, shown in battles by a ModuleChargeBar.
void AddChargeBar(engine::GameObject& root, engine::GameObject& visuals, engine::Vec3 square,
                  BaseModule& module, const ShapeLook& look) {
  auto& canvas = Ui::AddWorldCanvas(visuals, "Charge", look.chargeBarSize,
                                    look.levelTagUnitsPerCell / look.cellSize, look.chargeOrder);
  const float height = look.chargeBarSize.y / look.levelTagUnitsPerCell * look.cellSize;
  const float inset = 0.07f * look.cellSize;
  // Centred across the square, just under its top edge: with the default look the bar is 0.11 high
  // and its centre lies 0.5 - 0.07 - 0.055 = 0.375 above the square's centre.
  canvas.transform().SetLocalPosition(
      {square.x, square.y + look.cellSize * 0.5f - inset - height * 0.5f, 0.0f});
  engine::GameObject& bars = canvas.gameObject();
  module.progressBar = &AddBar(bars, "Cycle", look.chargeTrackColour, look.chargeColour);
  // The cast gives null for a module that is not timed, which then has the cycle bar alone.
  if (auto* timed = dynamic_cast<BaseModule_Timed*>(&module)) {
    // Clear behind it, so the charge shows through while no window runs.
    timed->activeProgressBar =
        &AddBar(bars, "Window", engine::Color{0.0f, 0.0f, 0.0f, 0.0f}, look.windowColour);
  }
  // This sits on `root` and not on the canvas it is given, so switching the canvas on or off
  // leaves the component itself running.
  auto& shown = root.AddComponent<ModuleChargeBar>();
  shown.module = &module;
  shown.bar = &bars;
}

}  // namespace

ShapeLook DefaultShapeLook() {
  ShapeLook look;
  // Falls back to layer 0 when the name is unknown. The lookup happens once per call, so a layer
  // defined later does not reach a look already made.
  look.shapeLayer = engine::Layers::NameToLayer("Shape").value_or(0);
  return look;
}

::Shape& BuildShape(engine::GameObject& root, const ShapeDefinition& definition, const ShapeLook& look) {
  auto& shape = root.AddComponent<::Shape>();
  shape.SetShapeID(definition.ShapeID);
  shape.SetSpawnWeight(definition.spawnWeight);
  shape.SellPrice = definition.SellPrice;
  shape.MergePrice = definition.MergePrice;

  // The centre of the squares' bounding box, in (row, column).
  float centreRow = 0.0f;
  float centreColumn = 0.0f;
  if (!definition.squares.empty()) {
    // The iterators may be dereferenced only because the list is not empty; an empty one skips
    // this and keeps the centre at (0, 0).
    const auto [rowLow, rowHigh] =
        std::minmax_element(definition.squares.begin(), definition.squares.end(),
                            [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto [columnLow, columnHigh] =
        std::minmax_element(definition.squares.begin(), definition.squares.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; });
    // Summed as floats: two coordinates near the int limit would overflow as ints.
    centreRow = 0.5f * (static_cast<float>(rowLow->first) + static_cast<float>(rowHigh->first));
    centreColumn = 0.5f * (static_cast<float>(columnLow->second) + static_cast<float>(columnHigh->second));
  }
  // Maps a (row, column) offset to a local position, with the row negated because y grows upwards.
  // For squares (0,0), (1,0) and (1,1) the centre is (0.5, 0.5), so at cell size 1 the first lands
  // at (-0.5, 0.5) and the last at (0.5, -0.5).
  auto place = [&](int row, int column) {
    return engine::Vec3{(static_cast<float>(column) - centreColumn) * look.cellSize,
                        -(static_cast<float>(row) - centreRow) * look.cellSize, 0.0f};
  };

  engine::GameObject& squares = root.CreateChild("Squares");
  engine::GameObject& visuals = root.CreateChild("Visuals");
  ShapeSpriteChanger bodies{{}, look.playerCellSprite, look.enemyCellSprite};
  for (std::size_t i = 0; i < definition.squares.size(); ++i) {
    const auto [row, column] = definition.squares[i];
    const engine::Vec3 at = place(row, column);

    engine::GameObject& square = squares.CreateChild("Square " + std::to_string(i));
    square.SetLayer(look.shapeLayer);
    square.transform().SetLocalPosition(at);
    auto& collider = square.AddComponent<engine::BoxCollider2D>();
    collider.SetSize({look.cellSize, look.cellSize});
    // Squares block nothing: they are found by rays and probes only.
    collider.SetIsTrigger(true);
    square.AddComponent<ShapeCollider>();

    engine::GameObject& body = visuals.CreateChild("Body " + std::to_string(i));
    body.transform().SetLocalPosition(at);
    bodies.Renderer.emplace_back(
        &AddSprite(body, look.playerCellSprite, definition.colour, look.cellSize, look.cellOrder));
  }
  shape.shapesContainer = &squares;
  shape.SetVisualContainer(&visuals);
  // Has to be read before `bodies` is moved into the shape below, after which its list can no
  // longer be relied on.
  if (!bodies.Renderer.empty()) shape.VisualRenderer = bodies.Renderer.front();
  shape.enemyVisual = look.enemyCellSprite;
  shape.spriteChangers.push_back(std::move(bodies));

  // The anchor for icon, tag and bar. Without squares it is the root's own origin, since front()
  // must not be called on an empty list.
  const engine::Vec3 first = definition.squares.empty()
                                 ? engine::Vec3{}
                                 : place(definition.squares.front().first, definition.squares.front().second);
  engine::GameObject& icon = visuals.CreateChild("Icon");
  icon.transform().SetLocalPosition(first);
  shape.icon =
      &AddSprite(icon, definition.glyph, look.glyphColour, look.glyphScale * look.cellSize, look.glyphOrder);
  shape.LevelText = &AddLevelTag(visuals, first, look);
  shape.feedback_OnModuleUpgraded =
      &Ui::AddSoundFeedback(root, "Merge Sound", look.mergeSound, look.mergeVolume);

  BaseModule* module = AddModule(root, definition);
  if (module == nullptr) return shape;
  // Set after the kind has built the module, so the definition's cooldown replaces whatever Build
  // left there.
  module->cooldown = definition.module.cooldown;
  if (auto* timed = dynamic_cast<BaseModule_Timed*>(module)) {
    // A timed module whose definition gives no duration keeps the one it already has.
    if (definition.module.activeDuration) timed->activeDuration = *definition.module.activeDuration;
  }
  module->DisplayIcon = definition.glyph;
  // The name and descriptions are what ShapeManager::ShowModuleInfo puts in its panel while the
  // shape is held.
  module->DisplayName = definition.DisplayName;
  module->DisplayDescription = definition.DisplayDescription;
  module->DisplayDesc_Short = definition.DisplayDesc_Short;
  AddChargeBar(root, visuals, first, *module, look);
  return shape;
}

ShapeBuilder MakeShapeBuilder(ShapeLook look) {
  // The look is moved into the closure, so the builder owns it and does not depend on the caller's
  // object staying alive.
  return [look = std::move(look)](engine::GameObject& root, const ShapeDefinition& definition) -> ::Shape& {
    return BuildShape(root, definition, look);
  };
}

}  // namespace Kelvora::Drovane
