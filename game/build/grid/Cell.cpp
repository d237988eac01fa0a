/*
 * Keeps a cell's occupant and its colour in step: setting or removing the shape also repaints the
 * sprite. Without a live sprite renderer the painting is skipped and the occupancy still changes.
 */
#include "game/build/grid/Cell.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace Kelvora::Drovane::Gameplay {

void Cell::SetCoords(std::pair<int, int> coords) {
  row_ = coords.first;
  column_ = coords.second;
}

void Cell::SetOccupiedShape(engine::Ref<Shape> shape) {
  occupiedShape_ = std::move(shape);
  Tint(occupiedColor);
}

void Cell::RemoveOccupiedShape() {
  occupiedShape_.reset();
  Tint(vacantColor);
}

// Switches the whole object that holds the renderer.
void Cell::ToggleVisual(bool active) {
  if (engine::SpriteRenderer* visual = cellVisual.get()) visual->gameObject().SetActive(active);
}

void Cell::Tint(engine::Color color) {
  if (engine::SpriteRenderer* visual = cellVisual.get()) visual->SetColor(color);
}

}  // namespace Kelvora::Drovane::Gameplay
