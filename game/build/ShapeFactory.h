#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "game/build/Shape.h"
#include "game/build/ShapeDefinition.h"
#include "game/build/ShapesDBSO.h"

namespace Kelvora::Drovane {

// How shapes are drawn and where their squares sit in physics.
struct ShapeLook {
  // Side of one square in world units; the ships' grid cells have the same size.
  float cellSize = 1.0f;
  // Layer of the square colliders (the finger ray and the probes look for it).
  int shapeLayer = 0;
  // Body of every square, tinted with the module's colour: the player's, and the opponent's.
  std::string playerCellSprite = "rounded_cell";
  std::string enemyCellSprite = "rounded_cell_enemy";
  // The module's glyph on the first square, as a share of the square's side.
  float glyphScale = 0.62f;
  engine::Color glyphColour{1.0f, 1.0f, 1.0f, 0.92f};
  int cellOrder = 20;
  // Played when a shape is merged into (it gains a level), kept under the music's lead.
  std::string mergeSound = "merge";
  float mergeVolume = 0.7f;
  int glyphOrder = 21;
  // The level tag: a dark chip with bold light text on the first square's lower right corner,
  // on a world canvas drawn above the glyph. Sizes are the canvas' layout units.
  // Large enough to read in the hand, where the shapes are drawn smaller.
  engine::Vec2 levelTagSize{64.0f, 40.0f};
  float levelTagUnitsPerCell = 100.0f;
  float levelFontSize = 32.0f;
  engine::Color levelTagColour{0.04f, 0.07f, 0.14f, 0.82f};
  engine::Color levelTextColour{0.96f, 0.98f, 1.0f, 1.0f};
  int levelOrder = 22;
  // The charge bar along the first square's top edge, shown during battles (ModuleChargeBar);
  // layout units of a canvas like the level tag's. A timed module's active window drains over
  // the charge in its own colour.
  engine::Vec2 chargeBarSize{76.0f, 11.0f};
  engine::Color chargeTrackColour{0.02f, 0.04f, 0.09f, 0.78f};
  engine::Color chargeColour{0.9f, 0.97f, 1.0f, 1.0f};
  engine::Color windowColour{1.0f, 0.7f, 0.28f, 1.0f};
  int chargeOrder = 22;
};

// The game's look: unit squares on the "Shape" layer (the layer table must be defined).
ShapeLook DefaultShapeLook();

// Fills `root` with a shape of `definition`:
// - the Shape, with its id, weight and prices;
// - "Squares", one child per square in definition order, each with a ShapeCollider and a trigger
//   BoxCollider2D of the square's size on the shape layer;
// - "Visuals", the visual container: one body sprite per square in the module's colour (the
//   first is the shape's VisualRenderer; all of them change sprite with the side) and "Icon",
//   the module's glyph over the first square, and "Level", a world canvas on the first square's
//   lower right corner whose bold text is the shape's LevelText (the shape writes "L1", "L2",
//   "Max" itself); being under the visual container, it shrinks with the hand's smaller shapes;
//   and "Charge", a world canvas along the first square's top edge with the module's charge bar
//   (and, for a timed module, its window bar over it), which a ModuleChargeBar on `root` shows
//   during battles;
// - the module of the definition's kind on `root` itself, put there and given its curves by the
//   kind (ModuleKindRegistry), with its cooldown, its active window for a timed kind, and the
//   display fields (icon = glyph, name and descriptions).
// Squares are laid out with rows going down and columns going right, and `root` at the centre
// of their bounding box.
// A definition without module values, or with values of a kind that is not registered, is logged
// as an error and the shape is built without a module; the catalogue loader refuses unknown
// kinds before it comes to this.
::Shape& BuildShape(engine::GameObject& root, const ShapeDefinition& definition, const ShapeLook& look);

// A catalogue builder that draws every shape with `look`.
ShapeBuilder MakeShapeBuilder(ShapeLook look);

}  // namespace Kelvora::Drovane
