/*
 * Checks that a shape definition turns into a complete shape: squares with colliders, bodies,
 * glyph, level tag and the module its values ask for. Most tests vary one L-shaped definition,
 * pass it to Build, which wraps it in a prefab and instantiates it, and then inspect the resulting
 * objects. The fixture needs no ships, only the layer table and physics. The last test runs the
 * shipped catalogue through the same builder.
 */
#include "game/build/ShapeFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteDefinition.h"
#include "engine/storage/ContentFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/combat/Module_BarrageLauncher.h"
#include "game/combat/Module_LaserShooter.h"
#include "game/content/ConfigLoader.h"
#include "game/content/ShapeContent.h"
#include "game/save/GameDataManager.h"
#include "game/ship/modules/ModuleValues.h"
#include "game/ship/modules/Module_Healing.h"
#include "game/ship/modules/Module_Shield.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "game/ship/modules/Module_Warden.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::CalcType;
using Kelvora::DerivativeValue;
using Kelvora::FactionType;
using Kelvora::Pelliq::GameDataManager;
using namespace Kelvora::Drovane;
using namespace Kelvora::Drovane::Gameplay;

const engine::Color kOrange = engine::Color::FromHex(0xF08A3C);

// The L tetromino: a column of three with a foot to the right.
//   X.
//   X.
//   XX
ShapeDefinition LTetromino(
    std::shared_ptr<const ModuleValues> values = MakeModuleValues(StatModifierModuleValues{
        StatType::FireRateMultiplier, {0.0f, 0.06f, CalcType::Linear}, {0.06f, 0.01f, CalcType::Linear}})) {
  ShapeDefinition shape;
  shape.ShapeID = 9;
  shape.DisplayName = "Overcharger";
  shape.DisplayDescription = "Pushes the guns.";
  shape.DisplayDesc_Short = "More damage";
  // The order matters: the tests match colliders and bodies to these entries by index, and the
  // first one, the top of the column, carries the glyph and the level tag.
  shape.squares = {{0, 0}, {1, 0}, {2, 0}, {2, 1}};
  shape.spawnWeight = 2;
  shape.SellPrice = {3.0f, 2.0f, CalcType::Linear};
  shape.MergePrice = {4.0f, 4.0f, CalcType::Linear};
  shape.colour = kOrange;
  shape.glyph = "glyph_stat";
  // Gets shorter with the level: 6 - 0.5 = 5.5 at level 1.
  shape.module.cooldown = {6.0f, -0.5f, CalcType::Linear};
  // May be null, which stands for a shape without a module.
  shape.module.values = std::move(values);
  return shape;
}

class ShapeFactoryTest : public ::testing::Test {
 protected:
  ShapeFactoryTest() {
    GameDataManager::ResetInstance();
    // Defines the layer table the look refers to.
    Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    // The probing tests fetch this subsystem and dereference it unchecked, so it has to be added
    // here.
    test.world().AddSubsystem<engine::PhysicsWorld>();
  }
  ~ShapeFactoryTest() override { GameDataManager::ResetInstance(); }

  // A fresh copy of `definition`, woken up once it is complete, as the catalogue makes them.
  Shape& Build(const ShapeDefinition& definition, const ShapeLook& look = DefaultShapeLook()) {
    // The lambda copies the definition and the look, because the prefab outlives the arguments;
    // the default look is a temporary that ends with the call.
    prefabs.push_back(std::make_unique<engine::Prefab<Shape>>(
        definition.DisplayName, [definition, look](engine::GameObject& root) -> Shape& {
          return BuildShape(root, definition, look);
        }));
    return prefabs.back()->Instantiate(test.scene());
  }

  kelvora_test::TestWorld test;
  // Held by pointer, so a prefab keeps its address when the vector grows. Declared after `test`,
  // so the prefabs are destroyed before the world.
  std::vector<std::unique_ptr<engine::Prefab<Shape>>> prefabs;
};

TEST_F(ShapeFactoryTest, SquaresSitAroundTheCentreWithColliderOnTheShapeLayer) {
  struct Case {
    float cellSize;
    std::vector<engine::Vec3> positions;  // local, in definition order
  };
  // The bounding box spans rows 0..2 and columns 0..1: its centre is row 1, column 0.5.
  const Case cases[] = {
      {1.0f, {{-0.5f, 1.0f, 0.0f}, {-0.5f, 0.0f, 0.0f}, {-0.5f, -1.0f, 0.0f}, {0.5f, -1.0f, 0.0f}}},
      {0.5f, {{-0.25f, 0.5f, 0.0f}, {-0.25f, 0.0f, 0.0f}, {-0.25f, -0.5f, 0.0f}, {0.25f, -0.5f, 0.0f}}},
  };
  const int shapeLayer = *engine::Layers::NameToLayer("Shape");
  // A square lands at ((column - 0.5) * cellSize, (1 - row) * cellSize). The foot at row 2, column
  // 1 is at (0.5, -1) for a size of 1 and at (0.25, -0.5) for 0.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cellSize);
    ShapeLook look = DefaultShapeLook();
    look.cellSize = c.cellSize;
    Shape& shape = Build(LTetromino(), look);

    ASSERT_NE(shape.shapesContainer.get(), nullptr);
    EXPECT_EQ(shape.shapesContainer->name(), "Squares");
    // These two stop the test on a wrong count, before the loop indexes both lists.
    ASSERT_EQ(shape.shapesContainer->childCount(), 4u);
    ASSERT_EQ(shape.shapeCells().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      engine::GameObject& square = shape.shapesContainer->GetChild(i);
      EXPECT_EQ(shape.shapeCells()[i], square.GetComponent<ShapeCollider>());
      EXPECT_EQ(shape.shapeCells()[i]->OwnerShape(), &shape);
      EXPECT_EQ(square.layer(), shapeLayer);
      // Compared exactly: halves and quarters have exact float values.
      EXPECT_EQ(square.transform().localPosition(), c.positions[i]);
      const auto* collider = square.GetComponent<engine::BoxCollider2D>();
      ASSERT_NE(collider, nullptr);
      EXPECT_TRUE(collider->isTrigger());
      EXPECT_EQ(collider->size(), (engine::Vec2{c.cellSize, c.cellSize}));
    }
  }
}

TEST_F(ShapeFactoryTest, ProbesFindTheSquaresButNotTheGapsOfThePiece) {
  Shape& shape = Build(LTetromino());
  // Moved after it was built, so the colliders must follow the transform. The squares are now
  // centred at (2.5, 3), (2.5, 2), (2.5, 1) and (3.5, 1).
  shape.transform().SetLocalPosition({3.0f, 2.0f, 0.0f});
  auto& physics = *test.world().GetSubsystem<engine::PhysicsWorld>();
  const engine::LayerMask shapes{1u << *engine::Layers::NameToLayer("Shape")};
  auto probe = [&](engine::Vec2 at) {
    // A ray with no direction goes nowhere, so only a collider under the point itself can be hit,
    // whatever the distance says.
    const auto hit = physics.Raycast(at, {0.0f, 0.0f}, 25.0f, shapes);
    return hit ? hit->collider->gameObject().GetComponent<ShapeCollider>() : nullptr;
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const engine::Vec3 centre = shape.shapeCells()[i]->transform().position();
    EXPECT_EQ(probe({centre.x, centre.y}), shape.shapeCells()[i]) << i;
  }
  // The two empty cells of the L's bounding box.
  EXPECT_EQ(probe({3.5f, 3.0f}), nullptr);
  // Both points lie in the second column, beside the upper two squares. One collider over the
  // whole bounding box would be hit here.
  EXPECT_EQ(probe({3.5f, 2.0f}), nullptr);
}

TEST_F(ShapeFactoryTest, CarriesTheDefinitionsIdPricesLooksAndModule) {
  Shape& shape = Build(LTetromino());
  EXPECT_EQ(shape.ShapeID(), 9);
  EXPECT_EQ(shape.spawnWeight(), 2);
  EXPECT_EQ(shape.SellPrice, DerivativeValue(3.0f, 2.0f, CalcType::Linear));
  EXPECT_EQ(shape.MergePrice, DerivativeValue(4.0f, 4.0f, CalcType::Linear));

  // One body per square, at the square's place, in the module's colour.
  engine::GameObject* visuals = shape.VisualContainer();
  ASSERT_NE(visuals, nullptr);
  EXPECT_EQ(visuals->name(), "Visuals");
  // One entry switches the sprites of all four bodies together, so a change of side cannot leave a
  // piece in mixed looks.
  ASSERT_EQ(shape.spriteChangers.size(), 1u);
  const ShapeSpriteChanger& bodies = shape.spriteChangers.front();
  EXPECT_EQ(bodies.PlayerVis, "rounded_cell");
  EXPECT_EQ(bodies.EnemyVis, "rounded_cell_enemy");
  ASSERT_EQ(bodies.Renderer.size(), 4u);
  EXPECT_EQ(shape.VisualRenderer.get(), bodies.Renderer.front().get());
  EXPECT_EQ(shape.enemyVisual, "rounded_cell_enemy");
  for (std::size_t i = 0; i < 4; ++i) {
    const engine::SpriteRenderer& body = *bodies.Renderer[i];
    EXPECT_EQ(&body.gameObject().transform().parent()->gameObject(), visuals);
    // Bodies and colliders are separate objects, both in definition order, so body i must lie
    // where square i does.
    EXPECT_EQ(body.transform().localPosition(), shape.shapeCells()[i]->transform().localPosition());
    EXPECT_EQ(body.color(), kOrange);
    EXPECT_EQ(body.sprite(), "rounded_cell");
  }
  // The glyph over the first square, drawn above the bodies.
  ASSERT_NE(shape.icon.get(), nullptr);
  EXPECT_EQ(shape.icon->sprite(), "glyph_stat");
  EXPECT_EQ(shape.icon->transform().localPosition(), (engine::Vec3{-0.5f, 1.0f, 0.0f}));
  EXPECT_GT(shape.icon->sortingOrder, bodies.Renderer.front()->sortingOrder);

  // The level tag: bold text on a world canvas over the first square, drawn above the glyph.
  ASSERT_NE(shape.LevelText.get(), nullptr);
  EXPECT_TRUE(shape.LevelText->bold);
  // Stays empty until Init writes the level.
  EXPECT_TRUE(shape.LevelText->text.empty());
  engine::GameObject& tag = shape.LevelText->gameObject().transform().parent()->gameObject();
  EXPECT_EQ(tag.name(), "Level");
  // Under the visuals and not the shape itself, so that the tag scales along with them.
  EXPECT_EQ(&tag.transform().parent()->gameObject(), visuals);
  const auto* canvas = tag.GetComponent<engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->isWorldSpace());
  EXPECT_GT(canvas->sortingOrder, shape.icon->sortingOrder);
  // The first square is centred at (-0.5, 1) and spans x from -1 to 0 and y from 0.5 to 1.5, so
  // these bounds put the tag in its lower right quarter, clear of the glyph's centre.
  const engine::Vec3 corner = tag.transform().localPosition();
  EXPECT_GT(corner.x, -0.5f);
  EXPECT_LT(corner.x, 0.0f);
  EXPECT_GT(corner.y, 0.5f);
  EXPECT_LT(corner.y, 1.0f);

  auto* module = dynamic_cast<Module_StatModifier*>(shape.Module());
  ASSERT_NE(module, nullptr);
  // The module sits on the shape's root object, not on a child.
  EXPECT_EQ(&module->gameObject(), &shape.gameObject());
  EXPECT_EQ(module->Type(), StatType::FireRateMultiplier);
  // The two curves differ, so swapping them on the way from the values to the module would show.
  EXPECT_EQ(module->StatValue, DerivativeValue(0.0f, 0.06f, CalcType::Linear));
  EXPECT_EQ(module->BaseValue, DerivativeValue(0.06f, 0.01f, CalcType::Linear));
  EXPECT_EQ(module->cooldown, DerivativeValue(6.0f, -0.5f, CalcType::Linear));
  // The icon and texts come from the shape's definition, not from the module values: its glyph
  // becomes the module's icon.
  EXPECT_EQ(module->DisplayIcon, "glyph_stat");
  EXPECT_EQ(module->DisplayName, "Overcharger");
  EXPECT_EQ(module->DisplayDescription, "Pushes the guns.");
  EXPECT_EQ(module->DisplayDesc_Short, "More damage");
}

TEST_F(ShapeFactoryTest, EachKindGetsItsModuleWithItsCurves) {
  // Different numbers and different types of curve, so a kind that mixes up its two curves fails
  // its check.
  const DerivativeValue a{10.0f, 2.0f, CalcType::Linear};
  const DerivativeValue b{1.1f, 1.05f, CalcType::Exponential};
  struct Case {
    std::shared_ptr<const ModuleValues> values;
    // A wrong or absent module makes the cast null, and the check then returns false without
    // touching it.
    std::function<bool(BaseModule*)> check;
  };
  const Case cases[] = {
      {MakeModuleValues(HealingModuleValues{a}),
       [&](BaseModule* m) {
         auto* healing = dynamic_cast<Module_Healing*>(m);
         return healing != nullptr && healing->healingAmount == a;
       }},
      {MakeModuleValues(ShieldModuleValues{a, b}),
       [&](BaseModule* m) {
         auto* shield = dynamic_cast<Module_Shield*>(m);
         return shield != nullptr && shield->shieldValue == a && shield->BaseValue_Shield == b;
       }},
      {MakeModuleValues(StatModifierModuleValues{StatType::MoveSpeedMultiplier, b, a}),
       [&](BaseModule* m) {
         auto* stat = dynamic_cast<Module_StatModifier*>(m);
         return stat != nullptr && stat->Type() == StatType::MoveSpeedMultiplier && stat->StatValue == b &&
                stat->BaseValue == a;
       }},
      {MakeModuleValues(WardenModuleValues{b}),
       [&](BaseModule* m) {
         auto* warden = dynamic_cast<Module_Warden*>(m);
         return warden != nullptr && warden->productionMultiplier == b;
       }},
      {MakeModuleValues(BarrageModuleValues{3, a, 4.5f, "flak"}),
       [&](BaseModule* m) {
         auto* barrage = dynamic_cast<Module_BarrageLauncher*>(m);
         return barrage != nullptr && barrage->BarrageCount == 3 && barrage->damage == a &&
                barrage->missile == "flak" && barrage->range.get() != nullptr;
       }},
      {MakeModuleValues(LaserModuleValues{b, 3.5f}),
       [&](BaseModule* m) {
         auto* laser = dynamic_cast<Module_LaserShooter*>(m);
         // This duration does not come from the laser's values but from the definition, where the
         // loop below sets it.
         return laser != nullptr && laser->activeDuration == a && laser->damagePerTick == b &&
                laser->enemyDetector.get() != nullptr && laser->LaserLR.get() != nullptr &&
                laser->laserStartPoint.get() != nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values->Kind()));
    // The window goes to a timed kind's module only.
    ShapeDefinition definition = LTetromino(c.values);
    // Set for each kind, although only the laser's check reads it, so the other kinds must also
    // build with a window present.
    definition.module.activeDuration = a;
    Shape& shape = Build(definition);
    EXPECT_TRUE(c.check(shape.Module()));
    // The lookup by base class finds modules of any kind, so a second one added by mistake would
    // be counted.
    EXPECT_EQ(shape.gameObject().GetComponents<BaseModule>().size(), 1u);
    EXPECT_EQ(shape.Module()->DisplayIcon, "glyph_stat");
  }
}

// A weapon's reach is a trigger circle on the shape's own object, which goes on the ModuleRange
// layer, while the squares stay on theirs: the hand's probes find the squares, never the reach.
TEST_F(ShapeFactoryTest, AWeaponsReachIsATriggerOnTheShapeObjectOnItsOwnLayer) {
  struct Case {
    std::shared_ptr<const ModuleValues> values;
    float radius;
  };
  const Case cases[] = {
      {MakeModuleValues(BarrageModuleValues{3, {14.0f, 3.0f, CalcType::Linear}, 4.5f, "flak"}), 4.5f},
      {MakeModuleValues(LaserModuleValues{{0.5f, 0.1f, CalcType::Linear}, 3.5f}), 3.5f},
  };
  const int shapeLayer = *engine::Layers::NameToLayer("Shape");
  auto& physics = *test.world().GetSubsystem<engine::PhysicsWorld>();
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values->Kind()));
    Shape& shape = Build(LTetromino(c.values));
    // Shapes of earlier cases stay in the scene. They stand at x = 20 and x = 40, and with a reach
    // of 4.5 at most they cannot meet.
    shape.transform().SetLocalPosition({x += 20.0f, 0.0f, 0.0f});
    EXPECT_EQ(shape.gameObject().layer(), *engine::Layers::NameToLayer("ModuleRange"));
    const auto reaches = shape.gameObject().GetComponents<engine::CircleCollider2D>();
    ASSERT_EQ(reaches.size(), 1u);
    EXPECT_TRUE(reaches.front()->isTrigger());
    // The radius is the range in the module values, used as it stands.
    EXPECT_FLOAT_EQ(reaches.front()->radius(), c.radius);
    for (const auto& square : shape.shapeCells()) EXPECT_EQ(square->gameObject().layer(), shapeLayer);
    const engine::Vec3 first = shape.shapeCells().front()->transform().position();
    // The first square is about 1.1 from the shape's centre, well inside either reach, so the
    // circle covers this point too. Only the layer mask keeps it out of the answer.
    const auto hit =
        physics.Raycast({first.x, first.y}, {0.0f, 0.0f}, 25.0f, engine::LayerMask{1u << shapeLayer});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().GetComponent<ShapeCollider>(), shape.shapeCells().front().get());
  }
}

// Exactly one launch point per missile of a volley, each in its own place.
TEST_F(ShapeFactoryTest, ABarrageGetsOneLaunchPointPerMissile) {
  // Seven is more than the piece has squares, so points handed out one per square would not be
  // enough.
  for (const int count : {1, 3, 7}) {
    SCOPED_TRACE(count);
    Shape& shape = Build(LTetromino(
        MakeModuleValues(BarrageModuleValues{count, {14.0f, 3.0f, CalcType::Linear}, 4.5f, "flak"})));
    auto* barrage = dynamic_cast<Module_BarrageLauncher*>(shape.Module());
    ASSERT_NE(barrage, nullptr);
    ASSERT_EQ(barrage->rocketLaunchPoints.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < barrage->rocketLaunchPoints.size(); ++i) {
      const engine::GameObject* point = barrage->rocketLaunchPoints[i].get();
      ASSERT_NE(point, nullptr);
      // Direct children of the shape, so the points move and turn with it.
      EXPECT_EQ(point->transform().parent(), &shape.transform());
      // Compares each pair once: seven points make 21 pairs. The minimum distance rules out points
      // stacked on one spot.
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_GT(engine::Vec3::Distance(point->transform().position(),
                                         barrage->rocketLaunchPoints[j]->transform().position()),
                  0.1f);
      }
    }
  }
}

// Values of a kind that nobody registered, and values of another type under a registered name.
struct UnregisteredModuleValues {
  static constexpr std::string_view Kind = "Unregistered";
};
struct ImpostorModuleValues {
  // The name of a registered kind on an unrelated type. Choosing by name alone would treat this
  // empty struct as healing values, so the type has to match as well.
  static constexpr std::string_view Kind = "Healing";
};

TEST_F(ShapeFactoryTest, ValuesNoKindBuildsAreReportedAndTheShapeLeftBare) {
  struct Case {
    std::shared_ptr<const ModuleValues> values;
    const char* message;
  };
  const Case cases[] = {
      {MakeModuleValues(UnregisteredModuleValues{}),
       "ShapeFactory: shape 9 \"Overcharger\" carries values of module kind \"Unregistered\", which no "
       "registered kind builds"},
      {MakeModuleValues(ImpostorModuleValues{}),
       "ShapeFactory: shape 9 \"Overcharger\" carries values of module kind \"Healing\", which no "
       "registered kind builds"},
      {nullptr, "ShapeFactory: shape 9 \"Overcharger\" carries no module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A new capture for each case, so a message from an earlier one cannot satisfy the check.
    engine::LogCapture log;
    Shape& shape = Build(LTetromino(c.values));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
    EXPECT_EQ(shape.Module(), nullptr);
    EXPECT_TRUE(shape.gameObject().GetComponents<BaseModule>().empty());
    // The error costs the shape only its module; the squares are still built.
    EXPECT_EQ(shape.shapeCells().size(), 4u);
  }
}

TEST_F(ShapeFactoryTest, InitGivesEachSideItsCellsAndShowsTheModulesIcon) {
  struct Case {
    FactionType faction;
    const char* body;
  };
  const Case cases[] = {{FactionType::Player, "rounded_cell"}, {FactionType::Enemy, "rounded_cell_enemy"}};
  for (const Case& c : cases) {
    Shape& shape = Build(LTetromino());
    // Build has already set the glyph, so it is overwritten here. The check below then passes only
    // if Init sets the icon again from the module.
    shape.icon->SetSprite("nothing yet");
    shape.Init(c.faction, 1);
    for (const auto& body : shape.spriteChangers.front().Renderer) EXPECT_EQ(body->sprite(), c.body);
    EXPECT_EQ(shape.icon->sprite(), "glyph_stat");
    EXPECT_EQ(shape.LevelText->text, "L1");
    EXPECT_EQ(shape.Level(), 1);
    EXPECT_EQ(shape.Faction(), c.faction);
  }
}

TEST_F(ShapeFactoryTest, TheLevelTagShrinksWithTheVisualContainer) {
  Shape& shape = Build(LTetromino());
  // The parent of the text is the canvas object, which is what hangs under the visuals.
  engine::Transform& tag = shape.LevelText->gameObject().transform().parent()->gameObject().transform();
  // A copy taken before scaling. The shape stands at the origin, so halving the container halves
  // the world position as well.
  const engine::Vec3 full = tag.position();
  shape.VisualContainer()->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  EXPECT_FLOAT_EQ(tag.position().x, full.x * 0.5f);
  EXPECT_FLOAT_EQ(tag.position().y, full.y * 0.5f);
  // The scale after all parents are applied: the tag's own scale is untouched, the container's 0.5
  // comes through.
  EXPECT_FLOAT_EQ(tag.lossyScale().x, 0.5f);
}

TEST_F(ShapeFactoryTest, EveryShippedTemplateBuildsItsShape) {
  Kelvora::Content::SpriteNames sprites;
  for (const auto& sprite : engine::LoadSpriteDefinitions(engine::ContentRoot() / "sprites.json"))
    sprites.insert(sprite.name);
  // The cell sprites come from the look and not from the shape catalogue, so they are checked
  // against the sprite list separately.
  EXPECT_TRUE(sprites.contains(DefaultShapeLook().playerCellSprite));
  EXPECT_TRUE(sprites.contains(DefaultShapeLook().enemyCellSprite));
  // Taken from the shipped config and not fixed as in other tests, so the catalogue is read with
  // the cap it is used with.
  const int maxLevel =
      Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json").MaxShapeMergeLevel;
  const auto catalogue = Kelvora::Content::LoadShapeCatalogue(engine::ContentRoot() / "shapes.json", sprites,
                                                              maxLevel, MakeShapeBuilder(DefaultShapeLook()));
  for (const ShapeTemplate& shape : catalogue->GetAllShapes()) {
    SCOPED_TRACE(shape.definition.DisplayName);
    // Uses the template's own prefab and not Build, so the builder handed to the catalogue is what
    // gets tested.
    Shape& copy = shape.prefab.Instantiate(test.scene());
    EXPECT_EQ(copy.ShapeID(), shape.ShapeID());
    EXPECT_EQ(copy.shapeCells().size(), shape.definition.squares.size());
    // Ends the whole test at the first shape without a module, since the next line dereferences
    // it; the trace names that shape.
    ASSERT_NE(copy.Module(), nullptr);
    EXPECT_EQ(copy.Module()->DisplayName, shape.definition.DisplayName);
  }
}

}  // namespace
