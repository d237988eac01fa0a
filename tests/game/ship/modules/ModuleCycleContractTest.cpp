/*
 * Runs the same charge-cycle checks on seven module kinds, each built from the shipped content
 * instead of from values made up for the test. The fixture loads the shape catalogue, and Place()
 * instantiates shapes until one carries the kind under test. The tests then drive that module by
 * hand through Init, Activate, TickTime and Deactivate, and read its ticker and bars after each
 * stage. Two questions split the expectations: whether the kind charges at all (CanProgress, asked
 * at run time) and whether a full charge opens a timed window (kTimed, fixed at compile time).
 */
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteDefinition.h"
#include "engine/storage/ContentFiles.h"
#include "engine/ui/FillBar.h"
#include "game/build/Shape.h"
#include "game/build/ShapeFactory.h"
#include "game/build/ShapesDBSO.h"
#include "game/combat/Module_BarrageLauncher.h"
#include "game/combat/Module_LaserShooter.h"
#include "game/content/ConfigLoader.h"
#include "game/content/ShapeContent.h"
#include "game/production/Module_Test.h"
#include "game/save/GameDataManager.h"
#include "game/ship/modules/BaseModule_Timed.h"
#include "game/ship/modules/Module_Healing.h"
#include "game/ship/modules/Module_Shield.h"
#include "game/ship/modules/Module_StatModifier.h"
#include "game/ship/modules/Module_Warden.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::FactionType;
using Kelvora::Pelliq::GameDataManager;
namespace Drovane = Kelvora::Drovane;
namespace Gameplay = Kelvora::Drovane::Gameplay;

// Every module kind of the game, each one line; each is taken from the shipped catalogue.
using Kinds = ::testing::Types<Gameplay::Module_Healing,          //
                               Gameplay::Module_Shield,           //
                               Gameplay::Module_StatModifier,     //
                               Gameplay::Module_Warden,           //
                               Gameplay::Module_BarrageLauncher,  //
                               Gameplay::Module_LaserShooter,     //
                               Gameplay::Module_Test>;

// The cycle of the module framework, which every kind keeps whatever it does with it: a
// shape of the kind from content/shapes.json, built by the game's shape builder with its bars.
template <class Kind>
class ModuleCycleContractTest : public ::testing::Test {
 protected:
  // Used with if constexpr, so the window members, such as activeProgressBar, are not compiled for
  // kinds that do not derive from BaseModule_Timed.
  static constexpr bool kTimed = std::is_base_of_v<Gameplay::BaseModule_Timed, Kind>;

  // The game data instance is reset here and again in the destructor, so no player record passes
  // from one test to another.
  ModuleCycleContractTest() {
    GameDataManager::ResetInstance();
    // Defines the layer table the shape look refers to.
    const auto settings = Kelvora::Content::LoadRegistrySettings(engine::ContentRoot() / "config.json");
    test.world().AddSubsystem<engine::PhysicsWorld>();
    // The catalogue loader takes the sprite names and the merge limit as arguments, so
    // sprites.json and config.json are read before shapes.json.
    Kelvora::Content::SpriteNames sprites;
    for (const auto& sprite : engine::LoadSpriteDefinitions(engine::ContentRoot() / "sprites.json"))
      sprites.insert(sprite.name);
    catalogue = Kelvora::Content::LoadShapeCatalogue(engine::ContentRoot() / "shapes.json", sprites,
                                                     settings.MaxShapeMergeLevel,
                                                     Drovane::MakeShapeBuilder(Drovane::DefaultShapeLook()));
  }
  ~ModuleCycleContractTest() override { GameDataManager::ResetInstance(); }

  // The module of the first shipped shape of the kind.
  Kind* Place() {
    // Shapes passed over on the way stay in the scene beside the one returned. The cast gives null
    // both for a shape without a module and for one of another kind, so either is skipped.
    for (const Drovane::ShapeTemplate& shape : catalogue->GetAllShapes()) {
      ::Shape& copy = shape.prefab.Instantiate(test.scene());
      if (auto* module = dynamic_cast<Kind*>(copy.Module())) return module;
    }
    return nullptr;
  }

  kelvora_test::TestWorld test;
  // Declared after the world, so it is destroyed before it.
  std::shared_ptr<Drovane::ShapesDBSO> catalogue;
};

TYPED_TEST_SUITE(ModuleCycleContractTest, Kinds);

TYPED_TEST(ModuleCycleContractTest, ChargesCompletesAndStopsAsTheFrameworkSays) {
  // The fixture is a template, so its members are found only through this->.
  TypeParam* module = this->Place();
  ASSERT_NE(module, nullptr) << "no shipped shape carries this kind";
  ASSERT_NE(module->progressBar.get(), nullptr);
  const engine::ui::FillBar& bar = *module->progressBar;

  module->TickTime(100.0f);
  EXPECT_EQ(module->Ticker(), 0.0f) << "a module in the hand never advances";

  module->Init(FactionType::Player, module->ShapeID(), 1);
  const float cooldown = module->Cooldown();
  EXPECT_EQ(cooldown, module->cooldown.GetValueByLevel(1, true));
  EXPECT_GE(cooldown, 1.0f);
  EXPECT_EQ(bar.fill(), 0.0f);
  module->TickTime(cooldown);
  EXPECT_EQ(module->Ticker(), 0.0f) << "placed in the build phase, it waits for the battle";

  module->Activate();
  EXPECT_TRUE(module->IsActive());
  // Whole seconds, so quarters add up exactly.
  const float quarter = cooldown / 4.0f;
  // With a cooldown of 6 s, a quarter is 1.5 s: these two ticks bring the charge to 3 s and the
  // bar to 0.5.
  module->TickTime(quarter);
  module->TickTime(quarter);
  if (!module->CanProgress()) {
    // A passive kind is read at battle start and never charges.
    for (int i = 0; i < 5; ++i) module->TickTime(cooldown);
    EXPECT_EQ(module->Ticker(), 0.0f);
    EXPECT_EQ(bar.fill(), 0.0f);
  } else {
    EXPECT_FLOAT_EQ(bar.fill(), 0.5f);
    module->TickTime(quarter);
    module->TickTime(quarter);
    // For a timed kind the fourth quarter ends the charge but not the cycle, which completes only
    // when the window closes.
    if constexpr (ModuleCycleContractTest<TypeParam>::kTimed) {
      // The full charge opens the window, which drains its own bar; the charge bar stays full.
      ASSERT_TRUE(module->IsInActiveState());
      ASSERT_NE(module->activeProgressBar.get(), nullptr);
      const engine::ui::FillBar& window = *module->activeProgressBar;
      const float length = module->ActiveStateDuration();
      EXPECT_EQ(length, module->activeDuration.GetValueByLevel(1, true));
      EXPECT_GE(length, 1.0f);
      // After k quarter ticks the window bar shows 1 - k/4. The last quarter stays out of the loop
      // because it closes the window, and the charge bar is no longer expected to be full.
      for (const float left : {0.75f, 0.5f, 0.25f}) {
        module->TickTime(length / 4.0f);
        EXPECT_FLOAT_EQ(window.fill(), left);
        EXPECT_FLOAT_EQ(bar.fill(), 1.0f);
      }
      module->TickTime(length / 4.0f);
      EXPECT_FALSE(module->IsInActiveState());
      EXPECT_EQ(window.fill(), 0.0f);
    }
    // Both paths meet here: an untimed kind completed on its fourth quarter, a timed one at its
    // window's end. The ticks add up to exactly the cooldown, so no time is left over for the next
    // cycle.
    EXPECT_EQ(module->Ticker(), 0.0f) << "the cycle completed and the next starts from zero";
    // Charging resumes without another Activate.
    module->TickTime(quarter);
    EXPECT_FLOAT_EQ(bar.fill(), 0.25f);
  }

  // A charging kind is stopped a quarter of the way through, so the zeros below show a reset and
  // not a value that was zero already.
  module->Deactivate();
  EXPECT_FALSE(module->IsActive());
  EXPECT_EQ(module->Ticker(), 0.0f);
  EXPECT_EQ(bar.fill(), 0.0f);
  for (int i = 0; i < 5; ++i) module->TickTime(cooldown);
  EXPECT_EQ(module->Ticker(), 0.0f) << "nothing charges after Deactivate";
  EXPECT_EQ(bar.fill(), 0.0f);
  // Five full cooldowns have been ticked since Deactivate, so a charge that still ran would have
  // opened a window by now.
  if constexpr (ModuleCycleContractTest<TypeParam>::kTimed) {
    EXPECT_FALSE(module->IsInActiveState());
    EXPECT_EQ(module->ActiveTimer(), 0.0f);
  }
}

// The next battle starts charging from zero, with any window closed.
TYPED_TEST(ModuleCycleContractTest, ADeactivatedCycleStartsAgainFromZero) {
  TypeParam* module = this->Place();
  ASSERT_NE(module, nullptr) << "no shipped shape carries this kind";
  // The other side and a higher level than in the test above, so the cooldown must follow the
  // level given to Init.
  module->Init(FactionType::Enemy, module->ShapeID(), 2);
  EXPECT_EQ(module->Cooldown(), module->cooldown.GetValueByLevel(2, true));
  module->Activate();
  module->TickTime(module->Cooldown());
  // The extra half second leaves something for Deactivate to clear: time spent in the window for a
  // timed kind, the start of the next charge for an untimed one that charges.
  if constexpr (ModuleCycleContractTest<TypeParam>::kTimed) {
    EXPECT_TRUE(module->IsInActiveState());
    module->TickTime(0.5f);
  } else {
    module->TickTime(0.5f);
  }
  // No tick comes between the two calls, so the cycle has to be cleared by the calls themselves.
  module->Deactivate();
  module->Activate();
  EXPECT_EQ(module->Ticker(), 0.0f);
  module->TickTime(0.5f);
  // A float holds 0.5 exactly, so the exact comparison holds when the charge began at zero; any
  // remainder from the earlier cycle would show.
  EXPECT_EQ(module->Ticker(), module->CanProgress() ? 0.5f : 0.0f);
  if constexpr (ModuleCycleContractTest<TypeParam>::kTimed) {
    EXPECT_FALSE(module->IsInActiveState());
  }
}

}  // namespace
