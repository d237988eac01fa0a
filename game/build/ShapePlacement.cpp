/*
 * Turns a catalogue template, a ship and a cell address into a shape standing on that ship's grid.
 * The copy has to exist before its fit can be tested, so a refusal at that stage destroys it
 * again.
 */
#include "game/build/ShapePlacement.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/build/ShapesDBSO.h"
#include "game/build/grid/GridGenerator.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora::Drovane::Gameplay {

::Shape* PlaceShapeByCode(const ShapeTemplate& shape, SpaceShip& ship, int row, int column, int level,
                          int metaLevel) {
  // A ship without a grid generator and an address outside its grid both give null here, before
  // anything is instantiated, so this failure has nothing to clean up.
  const Cell* cell = ship.gridGenerator ? ship.gridGenerator->GetCellAt(row, column) : nullptr;
  if (cell == nullptr) {
    engine::Log::Error("Cannot place shape {} at ({}, {}): the ship has no such cell", shape.ShapeID(), row,
                       column);
    return nullptr;
  }
  ::Shape& copy = shape.prefab.Instantiate(ship.gameObject().scene());
  copy.SetMetaLevel(metaLevel);
  copy.Init(ship.FactionType(), level);
  // Put the first square over the cell; placing snaps the rest.
  copy.MoveFirstSquareTo(cell->transform().position());
  std::vector<Cell*> cells;
  if (!copy.CanPlaceShape(cells)) {
    engine::Log::Error("Cannot place shape {} at ({}, {}) on the {} ship: it does not fit there",
                       shape.ShapeID(), row, column,
                       ship.FactionType() == FactionType::Player ? "player's" : "opponent's");
    engine::Destroy(copy.gameObject());
    return nullptr;
  }
  ::Shape* merged = copy.PlaceShapeOnShip(&ship);
  // A null result from placing means no merge took place, and the copy itself is then the shape on
  // the grid.
  return merged != nullptr ? merged : &copy;
}

}  // namespace Kelvora::Drovane::Gameplay
