#pragma once

#include <memory>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputScript.h"
#include "tools/autoplay/ScriptedPlayer.h"

class Shape;

namespace Kelvora {

class SandboxDirector;

// Plays the sandbox by touch, the way a player would, through scripted fingers: two hand shapes
// onto free cells, a third onto an equal placed shape so that they merge (dealing new hands
// with the NEW HAND button until one holds an equal shape), a tap on the cheapest-first lock
// panel, and the placed shape that did not merge dragged onto the recycle area. Each move is
// worked out from where things are when it starts. At the end it prints the director's report
// to stdout.
class SandboxScript : public ScriptedPlayer {
 public:
  engine::Ref<SandboxDirector> director;
  bool quitWhenDone = false;
  // Frames left for a move to settle after its last touch.
  int settleFrames = 8;
  // New hands dealt at most while looking for a shape to merge.
  int maxNewHands = 40;

  bool finished() const override { return step_ == Step::Done; }
  std::string Progress() const override { return "the sandbox script had not got to its end"; }

  void Start() override;
  void Update() override;

 private:
  enum class Step { PlaceFirst, PlaceSecond, Merge, Unlock, Sell, Report, Done };

  void PlaceOnFreeCells();
  void MergeOrDealAgain();
  void TapLockPanel();
  void SellUnmerged();
  // Drags `shape` so that its first square ends on `target` (world).
  void DragFirstSquareTo(const Shape& shape, engine::Vec3 target);
  void Print();

  std::unique_ptr<engine::InputScript> input_;
  Step step_ = Step::PlaceFirst;
  int busyUntil_ = 0;
  int newHands_ = 0;
  engine::Ref<Shape> merged_;
};

}  // namespace Kelvora
