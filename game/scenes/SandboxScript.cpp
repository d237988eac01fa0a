/*
 * Plays a fixed run through the build phase with queued touch input, then prints the director's
 * report. Each Update past the wait runs one step: two placements, a merge that may first ask for
 * new hands, an unlock, a sale and the report. The steps up to the sale only queue a drag or tap
 * on input_, and the wait in busyUntil_ gives the game time to answer before the next one looks at
 * the ship and hand afresh. The merge records its shape in merged_, so that the sale picks
 * another.
 */
#include "game/scenes/SandboxScript.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/build/Cell.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/GridGenerator.h"
#include "game/build/Shape.h"
#include "game/build/ShapeManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/scenes/SandboxScene.h"
#include "game/ship/SpaceShip.h"

namespace Kelvora {
namespace {

using Drovane::Gameplay::Cell;

// Frames along a drag's straight line.
constexpr int kDragSteps = 6;

// The shapes on the ship, each once, in grid order.
std::vector<::Shape*> PlacedShapes(const Drovane::Gameplay::SpaceShip& ship) {
  std::vector<::Shape*> shapes;
  std::set<::Shape*> seen;
  for (const Cell* cell : ship.GridCells()) {
    // A shape over several cells turns up once for each; insert succeeds only the first time. The
    // vector keeps the grid order, which a set sorted by pointer would lose.
    if (::Shape* shape = cell->OccupiedShape(); shape != nullptr && seen.insert(shape).second)
      shapes.push_back(shape);
  }
  return shapes;
}

// The first cell, row by row, on which `shape`'s first square can go with every square on an
// open, free cell; null when there is none.
Cell* FreeAnchor(const ::Shape& shape, const GridGenerator& grid) {
  const auto& squares = shape.shapeCells();
  if (squares.empty() || grid.cellSize <= 0.0f) return nullptr;
  const engine::Vec3 first = squares.front()->transform().position();
  std::vector<std::pair<int, int>> offsets;
  for (const ShapeCollider* square : squares) {
    const engine::Vec3 at = square->transform().position();
    // Rows count downward while y points up, hence the minus: with cells of 1.0, a square 1.0
    // below the first gets row offset 1. Rounding absorbs small errors in the positions.
    offsets.emplace_back(static_cast<int>(std::lround(-(at.y - first.y) / grid.cellSize)),
                         static_cast<int>(std::lround((at.x - first.x) / grid.cellSize)));
  }
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      bool fits = true;
      for (const auto& [dr, dc] : offsets) {
        // Offsets may be negative or reach past the last row or column; a null cell counts as no
        // fit.
        const Cell* cell = grid.GetCellAt(row + dr, column + dc);
        fits = fits && cell != nullptr && !cell->IsLocked() && !cell->IsOccupied();
      }
      if (fits) return grid.GetCellAt(row, column);
    }
  }
  return nullptr;
}

}  // namespace

void SandboxScript::Start() {
  input_ = std::make_unique<engine::InputScript>(world());
  // The first hand is dealt on the first frame.
  busyUntil_ = world().time().frameCount() + 2;
}

void SandboxScript::Update() {
  // Holds the current step until the wait is over and the director, hand and ship are all there.
  // The step methods use these without checking them again.
  if (step_ == Step::Done || world().time().frameCount() < busyUntil_ || !director || !director->hand ||
      !director->ship)
    return;
  switch (step_) {
    case Step::PlaceFirst:
      PlaceOnFreeCells();
      // The step moves on even when nothing fitted, so a full grid gives a warning and not a
      // stall.
      step_ = Step::PlaceSecond;
      break;
    case Step::PlaceSecond:
      PlaceOnFreeCells();
      step_ = Step::Merge;
      break;
    case Step::Merge:
      MergeOrDealAgain();
      break;
    case Step::Unlock:
      TapLockPanel();
      step_ = Step::Sell;
      break;
    case Step::Sell:
      SellUnmerged();
      step_ = Step::Report;
      break;
    case Step::Report:
      Print();
      step_ = Step::Done;
      if (quitWhenDone) world().RequestQuit();
      return;
    case Step::Done:
      return;
  }
  // A step that queued nothing still waits: at frame 100, with nextEventFrame no later than 101
  // and settleFrames 20, the next step runs at frame 121.
  busyUntil_ = std::max(input_->nextEventFrame(), world().time().frameCount() + 1) + settleFrames;
}

void SandboxScript::OnDestroy() {
  // The scene may be half torn down by now, so only the warning goes out.
  if (!printed_)
    std::fputs("kelvora: the sandbox script stopped before its end (give it more frames)\n", stderr);
}

engine::Vec2 SandboxScript::Screen(engine::Vec3 point) const {
  const engine::Camera* camera = engine::Camera::main(world());
  return camera != nullptr ? camera->WorldToScreenPoint(point) : engine::Vec2{};
}

void SandboxScript::DragFirstSquareTo(const ::Shape& shape, engine::Vec3 target) {
  const engine::Vec3 root = shape.transform().position();
  // Taken by the square nearest the shape's centre, which no neighbour in the hand reaches.
  engine::Vec3 grab = root;
  // Squared distances are enough for comparing, and on a tie the earlier square stays.
  float nearest = std::numeric_limits<float>::infinity();
  for (const ShapeCollider* square : shape.shapeCells()) {
    const engine::Vec3 at = square->transform().position();
    const float distance = (at.x - root.x) * (at.x - root.x) + (at.y - root.y) * (at.y - root.y);
    if (distance < nearest) {
      nearest = distance;
      grab = at;
    }
  }
  // The held shape rides at the finger plus the hand's offset.
  const engine::Vec3 first = shape.shapeCells().front()->transform().position();
  const engine::Vec2 offset = director->hand->dragOffset;
  // Solves for the finger position that puts the first square, not the root, on the target. With
  // target x 2.0, the first square 0.5 left of the root and no x offset, the finger ends at 2.5.
  const engine::Vec3 end{target.x - (first.x - root.x) - offset.x, target.y - (first.y - root.y) - offset.y,
                         0.0f};
  input_->Drag(0, Screen(grab), Screen(end), kDragSteps);
}

void SandboxScript::PlaceOnFreeCells() {
  const GridGenerator* grid = director->ship->gridGenerator.get();
  if (grid == nullptr) return;
  for (::Shape* shape : director->hand->shapes()) {
    if (shape->shapeCells().empty()) continue;
    if (Cell* anchor = FreeAnchor(*shape, *grid)) {
      DragFirstSquareTo(*shape, anchor->transform().position());
      // One shape per call; the next call looks at the hand and grid again.
      return;
    }
  }
  engine::Log::Warning("SandboxScript: no hand shape fits on the grid");
}

void SandboxScript::MergeOrDealAgain() {
  const GridGenerator* grid = director->ship->gridGenerator.get();
  for (::Shape* placed : PlacedShapes(*director->ship)) {
    for (::Shape* held : director->hand->shapes()) {
      // A pair must match in both ShapeID and level. The held shape's first square then goes to
      // the cell at the placed shape's Coords, read as row and column.
      if (held->ShapeID() != placed->ShapeID() || held->Level() != placed->Level() ||
          held->shapeCells().empty())
        continue;
      const Cell* target = grid->GetCellAt(placed->Coords().first, placed->Coords().second);
      DragFirstSquareTo(*held, target->transform().position());
      merged_ = placed;
      step_ = Step::Unlock;
      return;
    }
  }
  // After a tap for a new hand the step stays at Merge, so this method runs again. With
  // maxNewHands 3 it taps up to three times and gives up on the fourth search without a match.
  if (newHands_ >= maxNewHands) {
    engine::Log::Warning("SandboxScript: no hand held a shape to merge");
    step_ = Step::Unlock;
    return;
  }
  ++newHands_;
  input_->Tap(0, director->newHandButtonCentre, engine::TouchSpace::Canvas);
}

void SandboxScript::TapLockPanel() {
  const auto* currencies = Pelliq::CurrencyManager::Instance();
  // Without a currency manager the balance counts as 0, so only an unlocker that costs nothing can
  // be tapped.
  const std::int64_t coins =
      currencies != nullptr ? currencies->GetCurrencyCount(CurrencyType::CURRENCY_COIN) : 0;
  for (const engine::Ref<CellsUnlocker>& unlocker : director->unlockers) {
    if (!unlocker || !unlocker->gameObject().activeInHierarchy() ||
        static_cast<double>(unlocker->Cost) > coins)
      continue;
    // Only the first active group the coins can pay for is tapped; if there is none, nothing is
    // queued.
    input_->Tap(0, Screen(unlocker->transform().position()));
    return;
  }
}

void SandboxScript::SellUnmerged() {
  const engine::GameObject* recycler = director->recycler.get();
  if (recycler == nullptr) return;
  for (::Shape* placed : PlacedShapes(*director->ship)) {
    if (placed == merged_.get() || placed->shapeCells().empty()) continue;
    DragFirstSquareTo(*placed, recycler->transform().position());
    return;
  }
}

void SandboxScript::Print() {
  // Set so that OnDestroy stays silent after a finished run.
  printed_ = true;
  if (director) std::fputs(director->Report().c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace Kelvora
