/*
 * Builds a whole ship under a given root object from a ShipLayout, a faction and a ShipLook. The
 * look functions supply colours and layers; BuildShip then adds the hull plates, the grid of
 * cells, the ship with its health, shield and collider, and last the unlockers, which point back
 * at the ship. Unlocker groups are placed from the grid's centre, taken as the root's origin. The
 * hull margin, rim and shield frame are fractions of the cell size, so they scale with the layout.
 * The returned BuiltShip points at components that live under the root.
 */
#include "game/scenes/ShipBuilder.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/BuildPhaseParts.h"
#include "game/ship/ShieldVisual.h"
#include "game/ship/ShipHealthHandler.h"
#include "game/ui/UiKit.h"

namespace Kelvora::Drovane {
namespace {

using engine::Color;
using Gameplay::Cell;

// The price's canvas: layout units to a world unit, and its height in them.
constexpr float kPriceUnitsPerWorldUnit = 100.0f;
// At 100 units to the world unit the price tag is 0.7 world units high, whatever the size of its
// group.
constexpr float kPriceHeight = 70.0f;
// The panel plate stops this far short of the group's outer edges, so the grid's rim shows.
constexpr float kPanelInset = 0.03f;

int LayerNamed(const char* name) {
  // A name with no layer falls back to layer 0.
  return engine::Layers::NameToLayer(name).value_or(0);
}

// Holds what both sides share. The cell, hull and rim colours are left to the two callers, and the
// layers are looked up by name each time a look is made.
ShipLook CommonLook() {
  ShipLook look;
  look.shieldVeilColour = Color::FromHex(0x59B8FF).WithAlpha(0.16f);
  look.shieldEdgeColour = Color::FromHex(0x8FD8FF).WithAlpha(0.9f);
  look.panelColour = Color::FromHex(0x060B18).WithAlpha(0.84f);
  look.priceColour = Color::FromHex(0xFFB347);
  look.gridCellLayer = LayerNamed("GridCell");
  look.unlockLayer = LayerNamed("GridUnlock");
  look.motherShipLayer = LayerNamed("Mothership");
  return look;
}

engine::SpriteRenderer& AddPlate(engine::GameObject& parent, std::string name, const std::string& sprite,
                                 Color colour, engine::Vec2 size, int order) {
  engine::GameObject& object = parent.CreateChild(std::move(name));
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(sprite, colour, order);
  renderer.SetSize(size);
  return renderer;
}

// Where the centre of a group of cells lies from the grid's centre.
engine::Vec3 GroupCentre(const Content::ShipLayout& layout, const Content::UnlockerGroup& group) {
  // Columns run right and rows run down from the top left corner. With cells of 1.0 on a 4 by 4
  // grid, a group at row 0, column 0, one row high and two columns wide, has its centre at x 0 + 1
  // - 2 = -1 and y 2 - 0.5 = 1.5.
  const float size = layout.cellSize;
  return {size * (static_cast<float>(group.column) + static_cast<float>(group.columns) * 0.5f) -
              size * static_cast<float>(layout.columns) * 0.5f,
          size * static_cast<float>(layout.rows) * 0.5f -
              size * (static_cast<float>(group.row) + static_cast<float>(group.rows) * 0.5f),
          0.0f};
}

// The shield over a hull of `hullSize` (rim included), wired to `health`, which shows and hides it.
void AddShieldLook(engine::GameObject& root, engine::Vec2 hullSize, float cellSize, const ShipLook& look,
                   ShipHealthHandler& health) {
  engine::GameObject& container = root.CreateChild("Shield");
  engine::GameObject& visualizer = container.CreateChild("Visualizer");
  auto& fade = visualizer.AddComponent<Gameplay::ShieldVisual>();
  fade.health = &health;
  // The veil and the four bars all go into the fade's renderers; a plate left out of that list
  // would not be known to the ShieldVisual.
  fade.renderers.emplace_back(
      &AddPlate(visualizer, "Veil", look.shieldSprite, look.shieldVeilColour, hullSize, look.shieldOrder));

  // Four bars framing the hull, the long ones reaching over the corners.
  const float gap = look.shieldEdgeGap * cellSize;
  const float width = look.shieldEdgeWidth * cellSize;
  const engine::Vec2 outer{hullSize.x + 2.0f * (gap + width), hullSize.y + 2.0f * (gap + width)};
  // Bars are placed by their centre line, half a width inside the outer edge. With a hull 4.0 wide
  // and gap and width both 0.1, outer.x is 4.4 and the side bars sit at 2.15, covering 2.1 to 2.2
  // and leaving 0.1 free beside the hull.
  const float across = (outer.x - width) * 0.5f;
  const float up = (outer.y - width) * 0.5f;
  struct Side {
    const char* name;
    engine::Vec3 at;
    engine::Vec2 size;
  };
  // The side bars are shorter by two widths so that they end where the top and bottom bars begin;
  // the edge colour is translucent, and an overlap would show as denser corners.
  for (const Side& side : {Side{"Edge Top", {0.0f, up, 0.0f}, {outer.x, width}},
                           Side{"Edge Bottom", {0.0f, -up, 0.0f}, {outer.x, width}},
                           Side{"Edge Left", {-across, 0.0f, 0.0f}, {width, outer.y - 2.0f * width}},
                           Side{"Edge Right", {across, 0.0f, 0.0f}, {width, outer.y - 2.0f * width}}}) {
    auto& bar = AddPlate(visualizer, side.name, look.shieldSprite, look.shieldEdgeColour, side.size,
                         look.shieldOrder + 1);
    bar.transform().SetLocalPosition(side.at);
    fade.renderers.emplace_back(&bar);
  }
  health.shieldContainer = &container;
  health.shieldVisualizer = &visualizer;
}

// Drones, carriers and module ranges meet the ship through this one trigger on the object that
// holds its health, so a hit finds the ShipHealthHandler on the collider's own object.
void AddHullCollider(engine::GameObject& root, engine::Vec2 hullSize, const ShipLook& look) {
  root.SetLayer(look.motherShipLayer);
  auto& hull = root.AddComponent<engine::BoxCollider2D>();
  hull.SetSize(hullSize);
  hull.SetIsTrigger(true);
}

void AddDroneSpawnPoint(engine::GameObject& root, const Content::ShipLayout& layout,
                        Gameplay::SpaceShip& ship) {
  engine::GameObject& point = root.CreateChild("Drone Spawn Point");
  // The point is a child of the root, so it follows the ship when that moves.
  point.transform().SetLocalPosition({layout.droneSpawnPoint.x, layout.droneSpawnPoint.y, 0.0f});
  ship.droneSpawnPoint = &point;
}

// Grows a group's tap target to `minimum` across either way, outward over the grid's edges the
// group lies on (half to each side when it spans the grid); an inner group keeps its own box.
void AddTapArea(engine::GameObject& object, const Content::ShipLayout& layout,
                const Content::UnlockerGroup& group, engine::Vec2 size, float minimum, int layer) {
  const auto grow = [minimum](float extent, bool low, bool high, float& shift) {
    // With an extent of 1.0, a minimum of 1.4 and only the low side open, 0.4 is missing and the
    // centre shifts by -0.2. The box then runs from -0.9 to 0.5: the inner edge stays put, so the
    // target does not reach over neighbouring groups.
    const float missing = std::max(minimum - extent, 0.0f);
    if (missing <= 0.0f || (!low && !high)) return extent;
    // The centre moves toward the open side: low is the negative side of the axis.
    shift = low && high ? 0.0f : (low ? -missing * 0.5f : missing * 0.5f);
    return extent + missing;
  };
  engine::Vec2 shift{};
  // In y the low side is the last row, since rows count downward, so the two edge tests are
  // swapped compared with x.
  const engine::Vec2 area{
      grow(size.x, group.column == 0, group.column + group.columns >= layout.columns, shift.x),
      grow(size.y, group.row + group.rows >= layout.rows, group.row == 0, shift.y)};
  // An exact comparison works here because grow returns the extent unchanged when it adds nothing.
  if (area.x == size.x && area.y == size.y) return;
  // The larger target is a child with its own collider on the same layer; the group's own box
  // keeps its size.
  engine::GameObject& tap = object.CreateChild("Tap Area");
  tap.SetLayer(layer);
  tap.transform().SetLocalPosition({shift.x, shift.y, 0.0f});
  auto& box = tap.AddComponent<engine::BoxCollider2D>();
  box.SetSize(area);
  box.SetIsTrigger(true);
}

CellsUnlocker& AddUnlocker(engine::GameObject& parent, const Content::ShipLayout& layout,
                           const Content::UnlockerGroup& group, const ShipLook& look,
                           Gameplay::SpaceShip& ship) {
  engine::GameObject& object = parent.CreateChild(
      fmt::format("Unlocker {} {} ({}x{})", group.row, group.column, group.rows, group.columns));
  object.SetLayer(look.unlockLayer);
  object.transform().SetLocalPosition(GroupCentre(layout, group));
  const engine::Vec2 size{layout.cellSize * static_cast<float>(group.columns),
                          layout.cellSize * static_cast<float>(group.rows)};

  auto& box = object.AddComponent<engine::BoxCollider2D>();
  // The inset comes off both sides, hence the factor 2: with cells of 1.0 and an inset of 0.05, a
  // group of two columns gets a box 1.9 wide. The floor of 0.01 keeps the size positive for a
  // large inset.
  const float inset = 2.0f * look.unlockerInset * layout.cellSize;
  box.SetSize({std::max(size.x - inset, 0.01f), std::max(size.y - inset, 0.01f)});
  box.SetIsTrigger(true);

  // Growth starts from the group's full size, not from the inset box. A minTapSize of 0 turns it
  // off.
  if (look.minTapSize > 0.0f) AddTapArea(object, layout, group, size, look.minTapSize, look.unlockLayer);

  auto& panel =
      object.AddComponent<engine::SpriteRenderer>(look.panelSprite, look.panelColour, look.panelOrder);
  panel.SetSize({size.x - 2.0f * kPanelInset, size.y - 2.0f * kPanelInset});

  // The canvas is as wide as the group: two cells of 1.0 give 200 units.
  auto& tag = Ui::AddWorldCanvas(object, "Price", {size.x * kPriceUnitsPerWorldUnit, kPriceHeight},
                                 kPriceUnitsPerWorldUnit, look.priceOrder);
  engine::ui::RectTransform& label = Ui::AddStretched(tag.gameObject(), "Text");
  auto& text = Ui::AddLabel(label, "", look.priceFontSize, look.priceColour, true);
  // Shown when the build phase is announced.
  label.gameObject().SetActive(false);

  auto& unlocker = object.AddComponent<CellsUnlocker>();
  unlocker.Cost = group.price;
  unlocker.costText = &text;
  // The unlocker gets the group's own box here, not the collider of the tap area.
  unlocker.cellsCollider = &box;
  unlocker.shipAttachedTo = &ship;
  // Added after the unlocker's fields are set, because it works on the finished unlocker, panel
  // and text.
  if (look.showAffordability)
    BuildPhaseParts::AddPriceLook(unlocker, panel, text, look.refusedFlash, look.refusedTime,
                                  look.refusedWince);
  return unlocker;
}

}  // namespace

// Adds the blue player palette to the common look, and turns on the affordability display with the
// colour its refusal flash uses.
ShipLook PlayerShipLook() {
  ShipLook look = CommonLook();
  look.vacantColor = Color::FromHex(0x1D3F6E);
  look.occupiedColor = Color::FromHex(0x10284A);
  look.hullColour = Color::FromHex(0x0E1830);
  look.rimColour = Color::FromHex(0x1A6E6C);
  look.showAffordability = true;
  look.refusedFlash = Color::FromHex(0xFF5A5A);
  return look;
}

// Adds the red enemy palette to the common look and leaves the remaining fields as CommonLook set
// them.
ShipLook EnemyShipLook() {
  ShipLook look = CommonLook();
  look.vacantColor = Color::FromHex(0x5A2236);
  look.occupiedColor = Color::FromHex(0x3A1524);
  look.hullColour = Color::FromHex(0x1E0E18);
  look.rimColour = Color::FromHex(0x8C2E44);
  return look;
}

BuiltShip BuildShip(engine::GameObject& root, const Content::ShipLayout& layout, FactionType faction,
                    const ShipLook& look) {
  // Put together asleep: the ship reads its cells when it wakes.
  const bool wasActive = root.activeSelf();
  root.SetActive(false);
  BuiltShip built;

  const engine::Vec2 gridSize{layout.cellSize * static_cast<float>(layout.columns),
                              layout.cellSize * static_cast<float>(layout.rows)};
  engine::GameObject& hull = root.CreateChild("Hull");
  const float margin = look.hullMargin * layout.cellSize;
  const float rim = look.rimWidth * layout.cellSize;
  // The rim is a larger plate one order below the hull plate, so only its border shows. With a
  // grid 4.0 wide, a margin of 0.1 and a rim of 0.05, the plates are 4.3 and 4.2 wide.
  AddPlate(hull, "Rim", look.hullSprite, look.rimColour,
           {gridSize.x + 2.0f * (margin + rim), gridSize.y + 2.0f * (margin + rim)}, look.hullOrder);
  AddPlate(hull, "Plate", look.hullSprite, look.hullColour,
           {gridSize.x + 2.0f * margin, gridSize.y + 2.0f * margin}, look.hullOrder + 1);

  // This component owns the cell prefab, while the grid only gets a raw pointer to it. Keeping it
  // on the root ties the prefab to the ship's lifetime.
  auto& holder = root.AddComponent<ShipCellTemplate>();
  const float cellSize = layout.cellSize;
  // The factory is stored in the prefab and can run after this function returns, so it copies the
  // look and the cell size instead of referring to the arguments.
  holder.prefab = std::make_unique<engine::Prefab<Cell>>(
      faction == FactionType::Enemy ? "Enemy Cell" : "Player Cell",
      [look, cellSize](engine::GameObject& cell) -> Cell& {
        cell.SetLayer(look.gridCellLayer);
        auto& box = cell.AddComponent<engine::BoxCollider2D>();
        box.SetSize({cellSize, cellSize});
        box.SetIsTrigger(true);
        // The visual is a child plate scaled by cellFill, while the collider covers the whole
        // cell. A fill below 1 therefore shows gaps between cells without leaving gaps for
        // touches.
        auto& visual = AddPlate(cell, "Visual", look.cellSprite, look.vacantColor,
                                {cellSize * look.cellFill, cellSize * look.cellFill}, look.cellOrder);
        auto& component = cell.AddComponent<Cell>();
        component.cellVisual = &visual;
        component.vacantColor = look.vacantColor;
        component.occupiedColor = look.occupiedColor;
        return component;
      });

  auto& grid = root.AddComponent<GridGenerator>();
  grid.cellTemplate = holder.prefab.get();
  grid.container = &root.CreateChild("Grid");
  grid.rows = layout.rows;
  grid.columns = layout.columns;
  grid.cellSize = layout.cellSize;
  // The template, container, counts and cell size must all be set before this call, as the cells
  // are made from them.
  grid.GenerateGrid();
  built.grid = &grid;

  auto& ship = root.AddComponent<Gameplay::SpaceShip>();
  ship.faction = faction;
  ship.MaxHP = layout.MaxHP;
  ship.gridGenerator = &grid;
  // The health handler has to exist before AddShieldLook, which takes it by reference and stores
  // the shield's objects in it.
  ship.healthHandler = &root.AddComponent<ShipHealthHandler>();
  ship.SetModulesContainer(&root.CreateChild("Modules"));
  // The shield is sized to the hull with its rim, but the collider below only to the plate, so the
  // rim lies outside the area that registers hits.
  AddShieldLook(root, {gridSize.x + 2.0f * (margin + rim), gridSize.y + 2.0f * (margin + rim)}, cellSize,
                look, *ship.HealthHandler());
  AddHullCollider(root, {gridSize.x + 2.0f * margin, gridSize.y + 2.0f * margin}, look);
  AddDroneSpawnPoint(root, layout, ship);
  built.ship = &ship;

  // The unlockers come after the ship because each one stores a pointer to it.
  engine::GameObject& unlockers = root.CreateChild("Unlockers");
  for (const Content::UnlockerGroup& group : layout.unlockers)
    built.unlockers.push_back(&AddUnlocker(unlockers, layout, group, look, ship));

  // Restores the state the caller had: a root passed in inactive stays asleep, and the ship wakes
  // only when the caller activates it.
  root.SetActive(wasActive);
  return built;
}

}  // namespace Kelvora::Drovane
