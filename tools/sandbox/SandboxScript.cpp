/*
 * Runs the sandbox as a small state machine driven by frames. When its waiting time is over,
 * Update takes one step, which works out a move from the current positions and queues its touches
 * on the input script, then sets the frame at which the next step may start. No step checks
 * whether the previous move succeeded; a step that finds nothing to do queues no touches and the
 * sequence goes on.
 */
#include "tools/sandbox/SandboxScript.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/PlacedShapes.h"
#include "game/build/Shape.h"
#include "game/build/ShapeManager.h"
#include "game/build/grid/Cell.h"
#include "game/build/grid/GridGenerator.h"
#include "game/meta/CurrencyManager.h"
#include "game/ship/SpaceShip.h"
#include "tools/autoplay/ScriptedMoves.h"
#include "tools/sandbox/SandboxScene.h"

namespace Kelvora {
namespace {

using Drovane::Gameplay::Cell;
using Drovane::Gameplay::PlacedShapes;
using ScriptedMoves::FreeAnchor;

}  // namespace

void SandboxScript::Start() {
  input_ = std::make_unique<engine::InputScript>(world());
  // The first hand is dealt on the first frame.
  busyUntil_ = world().time().frameCount() + 2;
}

void SandboxScript::Update() {
  // While the director, hand or ship is empty, the script stays at its current step.
  if (step_ == Step::Done || world().time().frameCount() < busyUntil_ || !director || !director->hand ||
      !director->ship)
    return;
  switch (step_) {
    case Step::PlaceFirst:
      PlaceOnFreeCells();
      step_ = Step::PlaceSecond;
      break;
    case Step::PlaceSecond:
      PlaceOnFreeCells();
      step_ = Step::Merge;
      break;
    case Step::Merge:
      // Sets the step itself: it stays at Merge after dealing a new hand, so the next turn looks
      // again.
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
  // Waits for the queued touches and then the settling time. With 8 settle frames at frame 100, a
  // next event frame of 130 gives 138; with nothing queued beyond frame 101 it gives 109.
  busyUntil_ = std::max(input_->nextEventFrame(), world().time().frameCount() + 1) + settleFrames;
}

void SandboxScript::DragFirstSquareTo(const ::Shape& shape, engine::Vec3 target) {
  ScriptedMoves::DragFirstSquareTo(*input_, world(), shape, target, director->hand->dragOffset);
}

// Queues one drag per call, for the first hand shape that fits. The second call searches again, so
// it sees the cells the first shape has taken.
void SandboxScript::PlaceOnFreeCells() {
  const GridGenerator* grid = director->ship->gridGenerator.get();
  if (grid == nullptr) return;
  for (::Shape* shape : engine::Live(director->hand->shapes())) {
    // Shapes are dragged by their first square, so one without live squares cannot be moved.
    if (engine::Live(shape->shapeCells()).empty()) continue;
    if (Cell* anchor = FreeAnchor(*shape, *grid)) {
      DragFirstSquareTo(*shape, anchor->transform().position());
      return;
    }
  }
  engine::Log::Warning("SandboxScript: no hand shape fits on the grid");
}

void SandboxScript::MergeOrDealAgain() {
  const GridGenerator* grid = director->ship->gridGenerator.get();
  for (::Shape* placed : PlacedShapes(*director->ship)) {
    for (::Shape* held : engine::Live(director->hand->shapes())) {
      if (held->ShapeID() != placed->ShapeID() || held->Level() != placed->Level() ||
          engine::Live(held->shapeCells()).empty())
        continue;
      const Cell* target = grid->GetCellAt(placed->Coords().first, placed->Coords().second);
      DragFirstSquareTo(*held, target->transform().position());
      // Remembered so that SellUnmerged passes over it. If no merge is found this stays empty, and
      // the first placed shape with squares is sold.
      merged_ = placed;
      step_ = Step::Unlock;
      return;
    }
  }
  // With the default of 40, the script gives up on the 41st look, after 40 new hands.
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
  const std::int64_t coins =
      currencies != nullptr ? currencies->GetCurrencyCount(CurrencyType::CURRENCY_COIN) : 0;
  // Takes the first active panel in the director's order that the coins cover, an exact match
  // included, and taps nothing when there is none.
  for (const engine::Ref<CellsUnlocker>& unlocker : director->unlockers) {
    if (!unlocker || !unlocker->gameObject().activeInHierarchy() ||
        static_cast<double>(unlocker->Cost) > static_cast<double>(coins))
      continue;
    input_->Tap(0, ScriptedMoves::ScreenPoint(world(), unlocker->transform().position()));
    return;
  }
}

void SandboxScript::SellUnmerged() {
  const engine::GameObject* recycler = director->recycler.get();
  if (recycler == nullptr) return;
  for (::Shape* placed : PlacedShapes(*director->ship)) {
    if (placed == merged_.get() || engine::Live(placed->shapeCells()).empty()) continue;
    DragFirstSquareTo(*placed, recycler->transform().position());
    return;
  }
}

void SandboxScript::Print() {
  if (director) std::fputs(director->Report().c_str(), stdout);
  // Pushes the report out before Update asks the world to quit.
  std::fflush(stdout);
}

}  // namespace Kelvora
