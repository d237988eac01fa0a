#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Color.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/grid/Cell.h"
#include "game/build/grid/GridGenerator.h"
#include "game/content/ShipContent.h"
#include "game/core/SharedTypes.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane {

// How a mothership's grid and lock panels are drawn and where they sit in physics.
struct ShipLook {
  // The square drawn for every cell, as a share of the cell's side, in the side's tints.
  std::string cellSprite = "rounded_cell";
  float cellFill = 0.92f;
  engine::Color vacantColor;
  engine::Color occupiedColor;
  int cellOrder = 5;
  // The hull plate under the grid and its rim, reaching this far beyond the outer cells.
  std::string hullSprite = "square";
  engine::Color hullColour;
  engine::Color rimColour;
  float hullMargin = 0.22f;
  float rimWidth = 0.05f;
  int hullOrder = 2;
  // The shield while one is up: a faint veil over the whole hull, shapes included, and a bright
  // edge just outside the rim; both fade with the shield left (ShieldVisual).
  std::string shieldSprite = "square";
  engine::Color shieldVeilColour;
  engine::Color shieldEdgeColour;
  float shieldEdgeGap = 0.04f;    // between the rim and the edge, as a share of a cell
  float shieldEdgeWidth = 0.09f;  // as a share of a cell
  int shieldOrder = 24;
  // Lock panels: a translucent dark plate over the group's cells, and the price on it.
  std::string panelSprite = "square";
  engine::Color panelColour;
  engine::Color priceColour;
  float priceFontSize = 44.0f;
  int panelOrder = 15;
  int priceOrder = 16;
  // The panel's collider stays this share of a cell inside the group's edges, so the cells
  // around the group are not caught by its overlap query.
  float unlockerInset = 0.1f;
  // A panel narrower than this (world units) takes the finger further out, past the grid's edge
  // it lies on ("Tap Area"), so a one-cell strip is as easy to tap as a button. Zero: its own box.
  float minTapSize = 0.0f;
  // Whether the panels show the coins they need: dimmed while the player's coins fall short, and
  // a refused tap flashes the plate in `refusedFlash` and makes the price wince, over `refusedTime`.
  bool showAffordability = false;
  engine::Color refusedFlash;
  float refusedTime = 0.28f;
  float refusedWince = -0.12f;
  int gridCellLayer = 0;
  int unlockLayer = 0;
  // The ship's own object, whose hull collider the weapons and drone sensors meet.
  int motherShipLayer = 0;
};

// The player's grid in teal-blue tones, the opponent's in crimson; both on the authored layers
// (the layer table must be defined).
ShipLook PlayerShipLook();
ShipLook EnemyShipLook();

// The cell template of one ship; the grid generator copies it once per square, so it lives on
// the ship's object as long as the ship.
class ShipCellTemplate : public engine::Component {
 public:
  std::unique_ptr<engine::Prefab<Gameplay::Cell>> prefab;
};

struct BuiltShip {
  Gameplay::SpaceShip* ship = nullptr;
  GridGenerator* grid = nullptr;
  std::vector<CellsUnlocker*> unlockers;  // in the layout's order
};

// Fills `root` with a mothership of `layout` for `faction`:
// - "Hull", the plate under the grid, and "Grid", the cells: rows x columns copies of a template
//   with a trigger BoxCollider2D of the cell's size on the grid-cell layer and a child "Visual"
//   whose sprite is the cell's visual, tinted with the side's vacant colour;
// - the SpaceShip (faction, MaxHP, health handler, "Modules" container) on `root`, which goes on
//   the mothership layer with a trigger BoxCollider2D over the hull plate (grid and margin), the
//   mark that carriers and drone sensors meet;
// - "Shield", the handler's shieldContainer, and in it "Visualizer", its shieldVisualizer: the
//   veil and the four sides of the edge, faded by a ShieldVisual. The handler shows them while
//   a shield is up;
// - "Drone Spawn Point", the ship's droneSpawnPoint, at the layout's offset from the centre;
// - "Unlockers": one CellsUnlocker per unlocker group, on the unlock layer over the group's
//   centre, with a trigger box inset from the group's edges, the dark panel sprite covering the
//   cells and "Price", a world canvas whose text is the unlocker's costText; a panel on the grid's
//   edge narrower than the look's minTapSize gets a wider "Tap Area" on the unlock layer too. The price stays
//   hidden until the build phase is announced (the unlockers show it then, on the player's
//   ship only).
// The ship wakes up complete once `root` is active; the unlockers find and lock their cells on
// their first frame.
BuiltShip BuildShip(engine::GameObject& root, const Content::ShipLayout& layout, FactionType faction,
                    const ShipLook& look);

}  // namespace Kelvora::Drovane
