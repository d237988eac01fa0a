/*
 * Plays the build phase's hand of shapes from the outside: a test deals with SpawnNewShapes(),
 * steps frames, sends presses and drags in screen coordinates, then reads the result from the
 * hand, the shapes, the cells and the coin count. The hand, both ships, the input and the
 * catalogue come from HandFixture, and the expected numbers lean on it: a pile of six entries,
 * four slots and 20 coins at the start. Pointer input and destruction both need frames to pass, so
 * a Step has to stand between such an action and the check on it.
 */
#include "game/build/ShapeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "game/build/CellsUnlocker.h"
#include "game/meta/ModuleDeck.h"
#include "tests/game/build/HandFixture.h"

namespace {

using namespace kelvora_test;
using ShapeManagerTest = HandFixture;

TEST_F(ShapeManagerTest, TheDrawPileHoldsEachDeckTypeByItsWeightAndDealsAcrossReshuffles) {
  // Weights 1, 3 and 2 make six entries. With four slots, the first deal uses entries 0 to 3 and
  // the second has to cross the end of the pile.
  EXPECT_EQ(PileCounts(), (std::map<int, int>{{10, 1}, {11, 3}, {12, 2}}));
  ASSERT_EQ(hand->shapeHolders().size(), 4u);
  EXPECT_FLOAT_EQ(hand->shapeHolders()[0]->transform().localPosition().x, -3.0f);
  EXPECT_FLOAT_EQ(hand->shapeHolders()[3]->transform().localPosition().x, 3.0f);

  // Taken before any deal, because entries 4 and 5 of this order are still needed after the pile
  // has been reshuffled.
  const auto firstPile = hand->drawPile();
  hand->SpawnNewShapes();
  ASSERT_EQ(hand->shapes().size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(hand->shapes()[i]->ShapeID(), firstPile[i]->ShapeID());
  EXPECT_EQ(hand->shapes()[0]->Level(), 1);
  // Upgrade cards come from the catalogue's table, by meta level.
  EXPECT_EQ(hand->shapes()[0]->GetCostForUpgrade(0), 2);
  EXPECT_EQ(hand->shapes()[0]->GetCostForUpgrade(1), 5);
  EXPECT_EQ(hand->shapes()[0]->GetCostForUpgrade(2), 0);
  EXPECT_FLOAT_EQ(hand->shapes()[0]->VisualContainer()->transform().localScale().x,
                  Kelvora::Helper::SOReferenceProvider::Instance()->ShapeSpawnScale());

  // Entries 4 and 5, then the reshuffled pile's first two.
  hand->SpawnNewShapes();
  test.Step();
  const auto reshuffled = hand->drawPile();
  ASSERT_EQ(hand->shapes().size(), 4u);
  EXPECT_EQ(hand->shapes()[0]->ShapeID(), firstPile[4]->ShapeID());
  EXPECT_EQ(hand->shapes()[1]->ShapeID(), firstPile[5]->ShapeID());
  EXPECT_EQ(hand->shapes()[2]->ShapeID(), reshuffled[0]->ShapeID());
  EXPECT_EQ(hand->shapes()[3]->ShapeID(), reshuffled[1]->ShapeID());
  // The index counts within the new pile: the second hand took two entries from the old one and
  // two from this one, so it is 2 and not 8.
  EXPECT_EQ(hand->spawnIndex(), 2);
}

// A record without a deck plays the catalogue's first DeckSize modules and keeps them as its deck;
// a deck already there is played as it is, and a catalogue without a separate deck (DeckSize -1)
// plays the unlocked modules and leaves the deck empty.
TEST_F(ShapeManagerTest, TheHandPlaysTheDeckTheBootSeedsAndADeckIsLeftAsItIs) {
  struct Case {
    int deckSize;
    std::vector<std::int32_t> deck;
    std::vector<std::int32_t> deckAfter;
    std::map<int, int> pile;
  };
  // Each deck entry adds its weight to the pile, duplicates included: {12, 12, 10} gives 2 + 2
  // entries of 12 and one of 10. In the last case only module 12 is unlocked, so its two entries
  // are the whole pile.
  const Case cases[] = {
      {2, {}, {10, 11}, {{10, 1}, {11, 3}}},
      {2, {12, 12, 10}, {12, 12, 10}, {{10, 1}, {12, 4}}},
      {-1, {}, {}, {{12, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "DeckSize " << c.deckSize << ", " << c.deck.size() << " in the deck");
    Kelvora::Drovane::ShapeCatalogueSettings sizes;
    sizes.DeckSize = c.deckSize;
    Kelvora::Helper::SOReferenceCatalogues catalogues;
    catalogues.ShapesDB = std::make_shared<ShapesDBSO>(
        sizes, std::vector<ShapeDefinition>{Monomino(10, 1), Monomino(11, 3), Monomino(12, 2)},
        Kelvora::Drovane::MakeShapeBuilder(Kelvora::Drovane::DefaultShapeLook()));
    Kelvora::Helper::SOReferenceProvider::Instance()->SetCatalogues(catalogues);
    auto& record = GameDataManager::GetInstance().PlayerData();
    // The record is shared by the cases, and seeding writes to it, so both lists are set again
    // every time. Otherwise the deck seeded by one case would count as already there in the next.
    record.PlayerDeck = c.deck;
    record.UnlockedModules = {12};
    // As the boot does after the record loads.
    Kelvora::Drovane::ModuleDeck::Seed(record, catalogues.ShapesDB->GetDeckCatalogue());

    // Runs again on the same hand, after the seeding, so the pile has to be rebuilt from the
    // current deck. Entries left from the case before would show in PileCounts().
    hand->Init();
    EXPECT_EQ(record.PlayerDeck, c.deckAfter);
    EXPECT_EQ(PileCounts(), c.pile);
  }
}

TEST_F(ShapeManagerTest, RerollsCostMoreEachTimeAndAreRefusedWhenCoinsRunShort) {
  EXPECT_EQ(hand->rerollCostText->text, "Reroll $ 15");
  hand->SpawnNewShapes();
  // The first reroll costs 15 of the 20 coins and leaves 5, while the price rises to 20.
  hand->RerollShapes();
  EXPECT_EQ(Coins(), 5);
  EXPECT_EQ(hand->rerollCount(), 2);
  EXPECT_EQ(hand->rerollCostText->text, "Reroll $ 20");
  EXPECT_EQ(hand->spawnIndex(), 2);  // a second hand of four: entries 4 and 5, then two after the reshuffle

  // 5 coins do not cover 20, so a refused reroll must leave the coins, the count and the shown
  // price as they were.
  hand->RerollShapes();
  EXPECT_EQ(Coins(), 5);
  EXPECT_EQ(hand->rerollCount(), 2);
  EXPECT_EQ(hand->rerollCostText->text, "Reroll $ 20");
}

TEST_F(ShapeManagerTest, DraggingAHandShapeOntoTheGridPlacesItAndADropThatFitsNowhereReturnsIt) {
  hand->SpawnNewShapes();
  test.Step();
  // Kept as a pointer because placing takes the shape out of shapes(), after which index 0 is a
  // different shape.
  Shape* first = hand->shapes()[0].get();
  DragScreen(SlotScreen(0), CellScreen(1, 1));
  EXPECT_TRUE(first->IsPlaced());
  EXPECT_EQ(first->Coords(), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(hand->shapes().size(), 3u);
  EXPECT_EQ(hand->placedShapeIDs(), (std::vector<int>{first->ShapeID()}));
  EXPECT_EQ(hand->holdingShape(), nullptr);

  // Off the grid: back to its slot, at hand size again once the shrink has run.
  Shape* second = hand->shapes()[0].get();
  // Slots keep their numbers while the list closes up: with the first shape gone, the one in slot
  // 1 is shapes()[0].
  DragScreen(SlotScreen(1), Screen({0.0f, 6.0f, 0.0f}));
  test.StepSeconds(0.5f);
  EXPECT_FALSE(second->IsPlaced());
  EXPECT_EQ(second->transform().localPosition(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(second->VisualContainer()->transform().localScale().x,
                  Kelvora::Helper::SOReferenceProvider::Instance()->ShapeSpawnScale());

  // A placed shape dropped where it does not fit goes back exactly where it was.
  const engine::Vec3 before = first->transform().position();
  DragScreen(CellScreen(1, 1), Screen({0.0f, 6.0f, 0.0f}));
  EXPECT_TRUE(first->IsPlaced());
  EXPECT_EQ(first->transform().position(), before);
}

TEST_F(ShapeManagerTest, ThePlacedShapeSellsOnTheRecycleAreaAndAHandShapeDoesNot) {
  engine::GameObject& recycler = test.CreateObject("Recycler");
  recycler.SetLayer(Layer("Recycler"));
  recycler.transform().SetLocalPosition({0.0f, -6.5f, 0.0f});
  // The area reaches from -3 to 3 across and from -7 to -6 in height, so the drops at (0, -6.5)
  // land in its middle.
  recycler.AddComponent<engine::BoxCollider2D>().SetSize({6.0f, 1.0f});
  hand->SpawnNewShapes();
  test.Step();

  Shape* shape = hand->shapes()[0].get();
  DragScreen(SlotScreen(0), CellScreen(0, 0));
  ASSERT_TRUE(shape->IsPlaced());
  // The drag is split by hand instead of using DragScreen, so that the sell price can be read
  // while the shape is still held.
  input.Down(0, CellScreen(0, 0));
  test.Step(2);
  EXPECT_EQ(hand->recycleCostText->text, "+3 <sprite=0>");
  input.Move(0, Screen({0.0f, -6.5f, 0.0f})).Wait(1).Up(0, Screen({0.0f, -6.5f, 0.0f}));
  test.Step(4);
  // 20 coins plus the sell price of 3. The sale also has to free the cell, forget the placed id
  // and clear the price text.
  EXPECT_EQ(Coins(), 23);
  EXPECT_FALSE(CellAt(*player, 0, 0)->IsOccupied());
  EXPECT_TRUE(hand->placedShapeIDs().empty());
  EXPECT_TRUE(hand->recycleCostText->text.empty());

  Shape* inHand = hand->shapes()[0].get();
  // This shape was never placed, so the same drop earns nothing and the hand keeps its three
  // shapes.
  DragScreen(SlotScreen(1), Screen({0.0f, -6.5f, 0.0f}));
  EXPECT_FALSE(inHand->IsPlaced());
  EXPECT_EQ(hand->shapes().size(), 3u);
  EXPECT_EQ(Coins(), 23);
}

TEST_F(ShapeManagerTest, HandShapesAndSlotsDestroyedOutsideTheHandAreSkippedByDragsAndDeals) {
  hand->SpawnNewShapes();
  test.Step();
  // A shape on its own, and a slot with the shape in it, both straight to the engine.
  engine::Destroy(hand->shapes()[1]->gameObject());
  engine::Destroy(*hand->shapeHolders()[3]);
  test.Step();
  // Destroyed entries stay in the list as empty references, so code walking shapes() or
  // shapeHolders() must test each one or go through engine::Live.
  ASSERT_EQ(hand->shapes().size(), 4u);
  EXPECT_FALSE(hand->shapes()[1]);
  EXPECT_FALSE(hand->shapes()[3]);
  EXPECT_FALSE(hand->shapeHolders()[3]);

  // A drag still places, and the tutorial check after it walks the rest of the hand.
  const engine::Ref<Shape> first = hand->shapes()[0];
  DragScreen(SlotScreen(0), CellScreen(1, 1));
  EXPECT_TRUE(first->IsPlaced());
  // Four entries less the placed one. Two of these three are empty, and only the shape in slot 2
  // is alive.
  EXPECT_EQ(hand->shapes().size(), 3u);

  // The next deal clears what is left and fills the three slots still there.
  hand->SpawnNewShapes();
  test.Step();
  EXPECT_EQ(hand->shapes().size(), 3u);
  // The size was already 3 before this deal, so only the count of live shapes proves that the
  // empty entries were replaced.
  EXPECT_EQ(std::ranges::distance(engine::Live(hand->shapes())), 3);
  EXPECT_TRUE(first) << "a placed shape is no longer the hand's to clear";
}

TEST_F(ShapeManagerTest, ATapOnALockPanelBuysItsCells) {
  engine::GameObject& object = test.CreateObject("Unlocker");
  object.SetLayer(Layer("GridUnlock"));
  object.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  auto& box = object.AddComponent<engine::BoxCollider2D>();
  box.SetSize({3.8f, 0.8f});
  box.SetIsTrigger(true);
  auto& panel = object.AddComponent<CellsUnlocker>();
  // Paid from the 20 coins, which leaves the 8 checked at the end. Cost, collider and ship are all
  // set before the panel's first Step.
  panel.Cost = 12.0f;
  panel.cellsCollider = &box;
  panel.shipAttachedTo = player;
  test.Step();
  ASSERT_TRUE(CellAt(*player, 0, 2)->IsLocked());

  input.Tap(0, CellScreen(0, 2));
  test.Step(3);
  EXPECT_FALSE(CellAt(*player, 0, 2)->IsLocked());
  EXPECT_EQ(Coins(), 8);
}

// Notes the tutorial screens asked for.
struct TutorialRequests {
  TutorialRequests() {
    EventController::StartListening(EventID::EVENT_REQUEST_FTUE_PANEL,
                                    Callback::Bind(this, &TutorialRequests::On), 0);
  }
  // The listener is bound to this object's address, so it must be removed before the object goes,
  // and the object must not be copied or moved while listening.
  ~TutorialRequests() {
    EventController::StopListening(EventID::EVENT_REQUEST_FTUE_PANEL,
                                   Callback::Bind(this, &TutorialRequests::On));
  }
  void On(const std::any& arg) {
    // The pointer form of any_cast gives null for another type, so an event with a different
    // argument is ignored instead of throwing.
    if (const auto* screen = std::any_cast<Kelvora::FTUEScreens>(&arg)) screens.push_back(*screen);
  }
  std::vector<Kelvora::FTUEScreens> screens;
};

TEST_F(ShapeManagerTest, AHandHoldingATypeAlreadyPlacedAsksForTheMergingTutorial) {
  hand->SpawnNewShapes();
  test.Step();
  TutorialRequests requests;
  // Read before the drag, since placing the shape removes it from the hand.
  const int placedId = hand->shapes()[0]->ShapeID();
  DragScreen(SlotScreen(0), CellScreen(1, 1));
  const auto alike = std::ranges::count_if(engine::Live(hand->shapes()),
                                           [&](const Shape* shape) { return shape->ShapeID() == placedId; });
  // One request is expected for each shape left in the hand with the placed id. That number
  // depends on the deal, so it is counted rather than fixed, and it may be 0.
  EXPECT_EQ(static_cast<long>(requests.screens.size()), alike);

  // Deal until a hand holds the placed type again.
  do {
    // Cleared before each deal, so that the checks after the loop see only the requests of the
    // hand that ended it.
    requests.screens.clear();
    hand->SpawnNewShapes();
  } while (std::ranges::none_of(engine::Live(hand->shapes()),
                                [&](const Shape* shape) { return shape->ShapeID() == placedId; }));
  EXPECT_FALSE(requests.screens.empty());
  for (const auto screen : requests.screens) EXPECT_EQ(screen, Kelvora::FTUEScreens::MODULE_MERGING);
}

TEST_F(ShapeManagerTest, TheOpponentsShapesCannotBePickedUp) {
  Shape& theirs = catalogue->GetShape(10)->prefab.Instantiate(test.scene(), {3.0f, 3.0f, 0.0f});
  theirs.Init(FactionType::Enemy, 1);
  test.Step();
  // Pressed and not released, because a shape is held only while the pointer is down; after a
  // release the check would pass for any shape.
  input.Down(0, Screen({3.0f, 3.0f, 0.0f}));
  test.Step(2);
  EXPECT_EQ(hand->holdingShape(), nullptr);
}

}  // namespace
