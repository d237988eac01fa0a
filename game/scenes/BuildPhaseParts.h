#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "engine/ui/UiRaycaster.h"

class CellsUnlocker;
class ShapeManager;

namespace engine {
class GameObject;
class Scene;
class SpriteRenderer;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace Kelvora {

namespace Drovane::Gameplay {
class SpaceShip;
}
namespace Ui {
struct BlockButtonStyle;
}

// The pieces that every build-phase screen (the match, the sandbox) is made of: the star field,
// the hand and its trays, the recycle area and the held module's panel.
namespace BuildPhaseParts {

// Sorting orders of the world's floor: stars under trays under everything on them.
inline constexpr int kStarOrder = 0;
inline constexpr int kFloorOrder = 1;
inline constexpr int kRecyclerLabelOrder = 4;

struct HandLayout {
  engine::Vec3 centre;  // world
  float slotSpacing = 3.1f;
  engine::Vec2 slotSize{2.8f, 2.3f};
  // The held shape rides this far above the finger, so the finger does not hide it.
  engine::Vec2 dragOffset{0.0f, 1.0f};
};

struct RecyclerLayout {
  engine::Vec3 centre;  // world
  engine::Vec2 size{5.0f, 1.2f};
  float captionSize = 48.0f;
};

// The held module's panel (canvas units): an accent strip down its left edge, the name over the
// description, both `textInset` in from either side.
struct ModuleInfoLayout {
  engine::CanvasRect rect;
  float accentWidth = 10.0f;
  float textInset = 48.0f;
  // The name's top, as a share of the panel's height.
  float nameTop = 0.12f;
  float nameHeight = 70.0f;
  float nameSize = 54.0f;
  // The description starts this far below the name's top.
  float descriptionOffset = 78.0f;
  float descriptionHeight = 90.0f;
  float descriptionSize = 38.0f;
};

engine::SpriteRenderer& AddSprite(engine::GameObject& object, const std::string& sprite, engine::Color colour,
                                  engine::Vec2 size, int order);
// A flat image that takes no finger.
engine::ui::Image& AddPanel(engine::ui::RectTransform& element, engine::Color colour);
// The label a block button was made with.
engine::ui::Text& ButtonLabel(engine::ui::Button& button);
engine::Vec2 Centre(engine::CanvasRect rect);

// A faint star field over `halfSize` (world) around the origin, the same every run.
void BuildStars(engine::Scene& scene, engine::Vec2 halfSize);
// A block button whose face (`face`, centred) is smaller than its tap target `rect`: the whole
// target takes the finger and shows the press on the face.
engine::ui::Button& AddPaddedButton(engine::GameObject& parent, std::string name, engine::CanvasRect rect,
                                    engine::Vec2 face, std::string label, const Ui::BlockButtonStyle& style);

// The coin balance on `canvas`: a dark chip with the coin and the amount, which follows every
// change of the coins.
void BuildCoinBalance(engine::GameObject& canvas, engine::CanvasRect chip, float iconInset, float amountSize);

// The reroll control's price look: dimmed while the coins do not cover the next reroll, a flash
// of `flash` and a wince of `wince` (a share of its size) over `seconds` when a tap was refused.
// It also binds the control to the hand's reroll.
void AddPriceLook(engine::ui::Button& reroll, ShapeManager& hand, engine::Color flash, float seconds,
                  float wince);
// The same look for a lock panel: its plate and price dim, and a refused tap flashes the plate.
void AddPriceLook(CellsUnlocker& unlocker, engine::SpriteRenderer& plate, engine::ui::Text& price,
                  engine::Color flash, float seconds, float wince);

// The hand ("Hand") dealing into `count` slots for `ship`, each slot on a dark tray that takes
// the finger for its shape, and the placement preview ("Placement Preview") of the held shape.
ShapeManager& BuildHand(engine::Scene& scene, Drovane::Gameplay::SpaceShip& ship, int count,
                        const HandLayout& layout);
// The recycle area ("Recycler"): a plate on the recycler layer with its "SELL" caption.
engine::GameObject& BuildRecycler(engine::Scene& scene, const RecyclerLayout& layout);
// The held module's panel on `canvas`: its name and description, hidden until a shape is held.
void BuildModuleInfo(engine::GameObject& canvas, ShapeManager& hand, const ModuleInfoLayout& layout);

}  // namespace BuildPhaseParts
}  // namespace Kelvora
