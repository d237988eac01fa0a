/*
 * Checks the shape catalogue: its order, lookup by id, starting modules, next unlock and meta
 * levels. Catalogue() builds one from the seven shapes of SevenShapes(), with the deck size and
 * card counts a test asks for. The next unlock also depends on the player record in the
 * GameDataManager singleton, so the fixture resets that on both sides of a test.
 */
#include "game/build/ShapesDBSO.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/build/ShapeFactory.h"
#include "game/save/GameDataManager.h"

namespace {

using Kelvora::Drovane::MakeShapeBuilder;
using Kelvora::Drovane::ShapeCatalogueSettings;
using Kelvora::Drovane::ShapeDefinition;
using Kelvora::Drovane::ShapeLook;
using Kelvora::Drovane::ShapesDBSO;
using Kelvora::Pelliq::GameDataManager;

// Monominoes with ids 10 to 16, in that order.
std::vector<ShapeDefinition> SevenShapes() {
  std::vector<ShapeDefinition> shapes;
  for (int id = 10; id <= 16; ++id) {
    ShapeDefinition shape;
    shape.ShapeID = id;
    shape.DisplayName = "Shape " + std::to_string(id);
    shape.squares = {{0, 0}};
    shapes.push_back(shape);
  }
  return shapes;
}

ShapesDBSO Catalogue(int deckSize, std::vector<int> cards = {2, 4, 8, 16}) {
  // The 5 is the default unlocked count, a setting of its own that does not follow deckSize.
  return ShapesDBSO(ShapeCatalogueSettings{deckSize, 5, std::move(cards)}, SevenShapes(),
                    MakeShapeBuilder(ShapeLook{}));
}

struct ShapesDBTest : ::testing::Test {
  ShapesDBTest() { GameDataManager::ResetInstance(); }
  ~ShapesDBTest() override { GameDataManager::ResetInstance(); }
};

TEST_F(ShapesDBTest, KeepsTheTemplatesInCatalogueOrderAndFindsThemById) {
  const ShapesDBSO catalogue = Catalogue(5);
  ASSERT_EQ(catalogue.ShapesCount(), 7);
  ASSERT_EQ(catalogue.GetAllShapes().size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const auto& shape = catalogue.GetAllShapes()[static_cast<std::size_t>(i)];
    EXPECT_EQ(shape.ShapeID(), 10 + i);
    // Compares addresses: the lookup points into the catalogue's own list, so the result is valid
    // only as long as the catalogue lives.
    EXPECT_EQ(catalogue.GetShape(10 + i), &shape);
    EXPECT_EQ(shape.prefab.name(), shape.definition.DisplayName);
  }
  // 9 and 17 lie just outside the ids 10 to 16.
  for (int unknown : {0, 9, 17, -1}) EXPECT_EQ(catalogue.GetShape(unknown), nullptr) << unknown;
}

TEST_F(ShapesDBTest, GetShapeGivesTheFirstOfEqualIds) {
  std::vector<ShapeDefinition> shapes = SevenShapes();
  // The fourth shape changes from 13 to 11, so id 11 now sits at indexes 1 and 3, and the lookup
  // must stop at 1.
  shapes[3].ShapeID = 11;
  const ShapesDBSO catalogue(ShapeCatalogueSettings{}, std::move(shapes), MakeShapeBuilder(ShapeLook{}));
  EXPECT_EQ(catalogue.GetShape(11), &catalogue.GetAllShapes()[1]);
}

TEST_F(ShapesDBTest, StartingModulesAreTheFrontOfTheCatalogue) {
  struct Case {
    int deckSize;
    std::vector<int> ids;
  };
  // A deck size of 7 takes the whole catalogue, and -1, which means no separate deck, gives no
  // starting modules.
  const Case cases[] = {
      {5, {10, 11, 12, 13, 14}},
      {1, {10}},
      {7, {10, 11, 12, 13, 14, 15, 16}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    const ShapesDBSO catalogue = Catalogue(c.deckSize);
    EXPECT_EQ(catalogue.DeckSize(), c.deckSize);
    EXPECT_EQ(catalogue.GetStartingModuleIds(), c.ids) << c.deckSize;
  }
}

TEST_F(ShapesDBTest, NewUnlocksFollowTheCatalogueOrder) {
  struct Case {
    std::vector<int> unlocked;
    int next;  // -1: none
  };
  // The answer is the first template missing from the unlocked list, whatever order that list is
  // in: {10, 12} gives 11, and 16 down to 11 gives 10.
  const Case cases[] = {
      {{10, 11, 12, 13, 14}, 15},
      {{10, 11, 12, 13, 14, 15, 16}, -1},
      {{10, 12}, 11},
      {{}, 10},
      {{16, 15, 14, 13, 12, 11}, 10},
      // As many entries as templates: nothing more to grant, whatever the entries are.
      {{10, 11, 12, 13, 14, 15, 99}, -1},
      {{10, 11, 12, 13, 14, 15, 16, 17}, -1},
  };
  const ShapesDBSO catalogue = Catalogue(5);
  for (const Case& c : cases) {
    auto& unlocked = GameDataManager::GetInstance().PlayerData().UnlockedModules;
    // Replaces the whole list, so one catalogue can serve all the cases: it reads the record at
    // each call.
    unlocked.assign(c.unlocked.begin(), c.unlocked.end());
    const auto* next = catalogue.GetNewShapeToUnlock();
    EXPECT_EQ(next, c.next == -1 ? nullptr : catalogue.GetShape(c.next))
        << ::testing::PrintToString(c.unlocked);
  }
}

TEST_F(ShapesDBTest, AnEmptyCatalogueHasNothingToUnlock) {
  const ShapesDBSO catalogue(ShapeCatalogueSettings{-1, 0, {}}, {}, MakeShapeBuilder(ShapeLook{}));
  EXPECT_EQ(catalogue.GetNewShapeToUnlock(), nullptr);
  EXPECT_EQ(catalogue.ShapesCount(), 0);
  EXPECT_TRUE(catalogue.GetStartingModuleIds().empty());
  // With no card counts there is no upgrade to make, so the highest meta level is 0.
  EXPECT_EQ(catalogue.MaxMetaLevel(), 0);
}

TEST_F(ShapesDBTest, MetaLevelsFollowTheUpgradeCardCounts) {
  const ShapesDBSO catalogue = Catalogue(5, {2, 5, 10, 20});
  // Each card count pays for one step up, so four counts allow level 4 and a single one allows
  // level 1.
  EXPECT_EQ(catalogue.MaxMetaLevel(), 4);
  EXPECT_EQ(catalogue.CardsRequiredForUpgrade(), (std::vector<int>{2, 5, 10, 20}));
  EXPECT_EQ(catalogue.DefaultUnlockedCount(), 5);
  EXPECT_EQ(Catalogue(5, {3}).MaxMetaLevel(), 1);
}

}  // namespace
