#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/SharedTypes.h"

class Shape;

namespace Kelvora::Drovane::Gameplay {

// One square of a ship's grid: what covers it, whether it may be used, and which side owns it.
// Its collider on the grid-cell layer is what placement probes find.
class Cell : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::SpriteRenderer> cellVisual;
  engine::Color vacantColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color occupiedColor{1.0f, 1.0f, 1.0f, 1.0f};

  // The shape covering the cell. Shapes leave their cells before they go; one destroyed without
  // leaving reads as gone, and the cell as free, from then on.
  Shape* OccupiedShape() const { return occupiedShape_.get(); }
  bool IsOccupied() const { return static_cast<bool>(occupiedShape_); }
  bool IsLocked() const { return isLocked_; }
  FactionType Faction() const { return faction_; }
  int Row() const { return row_; }
  int Column() const { return column_; }

  // (row, column).
  void SetCoords(std::pair<int, int> coords);
  void SetFaction(FactionType faction) { faction_ = faction; }
  void LockCell() { isLocked_ = true; }
  void UnlockCell() { isLocked_ = false; }
  void SetOccupiedShape(engine::Ref<Shape> shape);
  void RemoveOccupiedShape();
  void ToggleVisual(bool active);

 private:
  void Tint(engine::Color color);

  engine::Ref<Shape> occupiedShape_;
  bool isLocked_ = false;
  FactionType faction_ = FactionType::Null;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace Kelvora::Drovane::Gameplay
