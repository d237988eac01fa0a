#pragma once

#include <any>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Signal.h"
#include "engine/input/Touch.h"
#include "engine/ui/Text.h"
#include "game/build/Shape.h"
#include "game/core/EventSubscription.h"

namespace Kelvora::Drovane {
class ShapesDBSO;
struct ShapeTemplate;
}  // namespace Kelvora::Drovane

// The player's side of the build phase: a shuffled draw pile made from the deck, a hand of
// shapes in fixed slots dealt at every build start, rerolls for coins, and drag-and-drop by
// touch: pick a shape from the hand or the ship, drop it on the grid (place or merge), on the
// recycle area (sell) or anywhere else (it goes back). It also takes taps on lock panels and
// shows the held module's name and description.
class ShapeManager : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::GameObject> Contianer;
  const engine::Prefab<engine::GameObject>* handSlotTemplate = nullptr;
  float OffsetX = 2.0f;
  engine::Vec2 dragOffset{0.0f, 1.0f};
  // A finger down anywhere on a slot's area (world units, centred on the slot) picks the shape
  // dealt there, so a small shape is as easy to take as a large one; zero: its squares only.
  engine::Vec2 slotSize{0.0f, 0.0f};
  engine::Ref<Kelvora::Drovane::Gameplay::SpaceShip> playerShip;
  engine::Ref<engine::ui::Text> rerollCostText;
  engine::Ref<engine::ui::Text> recycleCostText;
  bool shuffleOnExhaust = true;
  bool showModuleInfo = true;
  bool useShortDesc = true;
  engine::Ref<engine::GameObject> moduleInfo;
  engine::Ref<engine::ui::Text> moduleInfo_Name;
  engine::Ref<engine::ui::Text> moduleInfo_Desc;

  // Once per match: the slots, the draw pile and the reroll price. A player record without a
  // deck gets the catalogue's starting modules as its deck first.
  void Init();
  // Deals a new hand from the pile.
  void SpawnNewShapes();
  // Destroys the shapes still in the hand.
  void ClearExisingShapes();
  // The reroll control: a new hand for coins, dearer each time.
  void RerollShapes();
  // What the next reroll costs.
  int RerollPrice() const;
  // A reroll the coins did not cover (nothing changed but the label).
  engine::Signal<> OnRerollRefused;

  // What dropping the held shape now would do, by the rule the drop itself follows.
  struct DropPreview {
    enum class Outcome { Nothing, Place, Merge, Sell, Return };
    Outcome outcome = Outcome::Nothing;
    // The cells under the held shape's squares, each with whether the square may go there.
    std::vector<Shape::SquareTest> squares;
    // For a merge: the shape that would absorb the held one.
    Shape* mergeTarget = nullptr;
  };
  DropPreview PreviewDrop() const;

  // The hand in slot order; a shape placed from it leaves it, one destroyed reads as empty.
  const std::vector<engine::Ref<Shape>>& shapes() const { return shapes_; }
  const std::vector<engine::Ref<engine::GameObject>>& shapeHolders() const { return shapeHolders_; }
  const std::vector<const Kelvora::Drovane::ShapeTemplate*>& drawPile() const {
    return randomShapeCollection_;
  }
  int spawnIndex() const { return spawnIndex_; }
  int rerollCount() const { return rerollCount_; }
  Shape* holdingShape() const { return holdingShape_.get(); }
  const std::vector<int>& placedShapeIDs() const { return placedShapeIDs_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void BuildDrawPile();
  void UpdateRerollLabel();
  // The shape dealt into the slot whose area holds `point` (world); null when none does.
  Shape* ShapeInSlotAt(engine::Vec2 point) const;
  void OnFingerDown(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);
  void HandlePhaseChanged(const std::any& arg);
  void Pick(Shape& shape, engine::Vec2 point);
  void Drop();
  void ReturnHeldShape();
  void RequestMergingTutorial();
  void ShowModuleInfo(const Shape& shape);
  void HideModuleInfo();
  // The world point under a screen position, through the main camera.
  bool WorldPoint(engine::Vec2 screen, engine::Vec2& world) const;

  int ShapesCount_ = 0;
  std::vector<engine::Ref<engine::GameObject>> shapeHolders_;
  std::vector<engine::Ref<Shape>> shapes_;
  const Kelvora::Drovane::ShapesDBSO* shapesDB_ = nullptr;
  std::vector<const Kelvora::Drovane::ShapeTemplate*> randomShapeCollection_;
  int spawnIndex_ = 0;
  int rerollCount_ = 1;
  engine::Ref<Shape> holdingShape_;
  engine::Vec3 initPos_{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};
  std::vector<int> placedShapeIDs_;
  engine::Connection fingerDown_;
  engine::Connection fingerUp_;
  EventSubscription phaseChanged_;
};
