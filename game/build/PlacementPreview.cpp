/*
 * Rebuilds the drop preview every frame: the hand's answer becomes a list of marked cells, and a
 * pool of frame objects is moved, tinted and switched on to match it. Entry i of the list is drawn
 * by frame i, and frames past the end of the list are switched off. Frames are created on demand
 * and kept for later use.
 */
#include "game/build/PlacementPreview.h"

#include <fmt/format.h>

#include "engine/render/SpriteRenderer.h"
#include "game/build/grid/Cell.h"

namespace {

using Outcome = ShapeManager::DropPreview::Outcome;

}  // namespace

void PlacementPreview::LateUpdate() {
  shown_.clear();
  const ShapeManager* shapes = hand.get();
  const ShapeManager::DropPreview preview =
      shapes != nullptr && shapes->isActiveAndEnabled() ? shapes->PreviewDrop() : ShapeManager::DropPreview{};
  switch (preview.outcome) {
    case Outcome::Place:
      for (const Shape::SquareTest& square : preview.squares) shown_.push_back({square.cell, Mark::Fits});
      break;
    case Outcome::Merge:
      for (Shape::Cell* cell : engine::Live(preview.mergeTarget->OccupiedCells()))
        shown_.push_back({cell, Mark::Merge});
      break;
    case Outcome::Return:
      for (const Shape::SquareTest& square : preview.squares) {
        // A square off the grid has no cell to frame, so a three-square shape with one square
        // outside gets two blocked frames.
        if (square.cell != nullptr) shown_.push_back({square.cell, Mark::Blocked});
      }
      break;
    case Outcome::Sell:
    case Outcome::Nothing:
      break;
  }
  // With 3 entries and 5 pooled frames, frames 0 to 2 are shown and 3 and 4 are hidden.
  for (std::size_t i = 0; i < shown_.size(); ++i) ShowFrame(i, shown_[i]);
  HideFrom(shown_.size());
}

void PlacementPreview::OnDisable() {
  shown_.clear();
  HideFrom(0);
}

void PlacementPreview::ShowFrame(std::size_t index, const Shown& shown) {
  // Fills the pool up to `index`. The colours set here are placeholders, because a pooled frame
  // can change its mark between uses and is tinted again below.
  while (frames_.size() <= index) {
    engine::GameObject& frame = gameObject().CreateChild(fmt::format("Frame {}", frames_.size()));
    auto& wash = frame.AddComponent<engine::SpriteRenderer>(washSprite, engine::Color{}, order);
    wash.SetSize({cellSize, cellSize});
    auto& edge =
        frame.CreateChild("Edge").AddComponent<engine::SpriteRenderer>(frameSprite, engine::Color{}, order);
    edge.SetSize({cellSize, cellSize});
    frames_.emplace_back(frame);
  }
  engine::GameObject* frame = frames_[index].get();
  if (frame == nullptr || shown.cell == nullptr) return;
  const engine::Color colour = shown.mark == Mark::Fits    ? fitColour
                               : shown.mark == Mark::Merge ? mergeColour
                                                           : blockedColour;
  const engine::Vec3 at = shown.cell->transform().position();
  frame->transform().SetPosition({at.x, at.y, 0.0f});
  if (auto* wash = frame->GetComponent<engine::SpriteRenderer>()) wash->SetColor(colour.WithAlpha(washAlpha));
  // The edge is the first child because it is the only one the pool gives a frame; adding another
  // before it would tint the wrong object.
  if (frame->childCount() > 0) {
    if (auto* edge = frame->GetChild(0).GetComponent<engine::SpriteRenderer>()) edge->SetColor(colour);
  }
  frame->SetActive(true);
}

void PlacementPreview::HideFrom(std::size_t index) {
  for (std::size_t i = index; i < frames_.size(); ++i) engine::SetActive(frames_[i], false);
}
