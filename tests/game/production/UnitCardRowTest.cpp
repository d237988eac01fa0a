#include "game/scenes/UnitCardRow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Touch.h"
#include "engine/ui/Image.h"
#include "tests/game/production/ProductionFixture.h"

namespace kelvora_test {
namespace {

class UnitCardRowTest : public ProductionFixture {
 protected:
  UnitCardRowTest() { AddProduction(); }

  engine::CanvasRect CardArea(int id) const {
    return Card(id)->gameObject().GetComponent<engine::ui::RectTransform>()->canvasRect();
  }
  static engine::Vec2 Centre(const engine::CanvasRect& area) {
    return {area.x + area.width / 2.0f, area.y + area.height / 2.0f};
  }
};

// A card per drone type in the hand's place: the drone's icon, its name, the waiting count and a
// bar per feeding bay; the caption under the row gives way.
TEST_F(UnitCardRowTest, ACardShowsTheDroneTheCountAndABarPerBay) {
  caption->SetActive(true);
  Module_Test& first = AddUnit(*player, 1, 5);
  AddUnit(*player, 1, 5, 2.0f);
  AddUnit(*player, 2, 5);
  StartBattle();
  test.Step(3);
  ASSERT_EQ(producer->SpawnDatas().size(), 2u) << "one card per drone type";
  UICardHolder& card = *Card(1);
  EXPECT_EQ(card.cardIcon->sprite, "drone_scout");
  EXPECT_EQ(card.cardName->text, "Drone 1");
  EXPECT_EQ(card.cardText->text, "0");
  EXPECT_EQ(card.Fillers().size(), 2u);
  EXPECT_EQ(Card(2)->Fillers().size(), 1u);
  const engine::CanvasRect area = CardArea(1);
  EXPECT_GE(area.width, 150.0f);
  EXPECT_GE(area.y, 1560.0f - 0.5f);
  EXPECT_LE(area.y + area.height, 1760.0f + 0.5f);
  // Side by side, not on top of each other.
  EXPECT_GE(std::abs(Centre(CardArea(2)).x - Centre(area).x), area.width);
  EXPECT_FALSE(caption->activeSelf());

  Allot(first, 2);
  EXPECT_EQ(card.cardText->text, "2");
}

// A tap on the card where it is drawn releases its drones, from the mouse (finger 0, window
// pixels) as from a second finger on a touch screen while the first rests elsewhere.
TEST_F(UnitCardRowTest, ATapOnTheCardReleasesItsDrones) {
  Module_Test& bay = AddUnit(*player, 1, 5, 100.0f);
  StartBattle();
  Allot(bay, 2);
  ASSERT_EQ(Waiting(1), 2);
  const engine::Vec2 centre = Centre(CardArea(1));

  input.Tap(0, input.touch().CanvasToScreen(centre));
  test.Step(3);
  EXPECT_EQ(Waiting(1), 0);
  EXPECT_EQ(PlayerDrones(), 2);

  Allot(bay, 3);
  input.Down(0, input.touch().CanvasToScreen({540.0f, 300.0f}));
  input.Tap(1, centre, engine::TouchSpace::Canvas);
  input.Up(0, input.touch().CanvasToScreen({540.0f, 300.0f}));
  test.Step(4);
  EXPECT_EQ(Waiting(1), 0);
  EXPECT_EQ(PlayerDrones(), 5);

  // Beside the card nothing happens.
  Allot(bay, 1);
  const engine::CanvasRect area = CardArea(1);
  input.Tap(0, {area.x + area.width + 40.0f, centre.y}, engine::TouchSpace::Canvas);
  test.Step(3);
  EXPECT_EQ(Waiting(1), 1);
}

// An allotment's indicator starts at its bay's place on the screen and ends on the card, which
// counts the drone once it has landed.
TEST_F(UnitCardRowTest, AnIndicatorFliesFromTheBayToTheCard) {
  Module_Test& bay = AddUnit(*player, 1, 5, 100.0f);
  StartBattle();
  producer->AllotNewDrone(bay.Drone(), bay);
  const auto* layer = producer->indicatorContainer.get();
  ASSERT_NE(layer, nullptr);
  const auto indicators = layer->GetComponentsInChildren<engine::ui::Image>();
  ASSERT_EQ(indicators.size(), 1u);
  const engine::ui::Image& indicator = *indicators.front();
  EXPECT_EQ(indicator.sprite, "drone_scout");
  const auto* rect = indicator.gameObject().GetComponent<engine::ui::RectTransform>();
  const engine::Vec2 start =
      engine::Camera::main(test.world())->WorldToCanvasPoint(bay.transform().position());
  EXPECT_NEAR(rect->position().x, start.x, 0.5f);
  EXPECT_NEAR(rect->position().y, start.y, 0.5f);
  EXPECT_EQ(Waiting(1), 0);
  test.StepSeconds(content.settings.indicatorMoveDuration - 0.1f);
  EXPECT_EQ(Waiting(1), 0) << "still in flight";
  const engine::Vec2 end = Centre(CardArea(1));
  test.StepSeconds(0.2f);
  EXPECT_EQ(Waiting(1), 1);
  EXPECT_FALSE(indicator.gameObject().activeInHierarchy()) << "back in the pool";
  EXPECT_NEAR(rect->position().x, end.x, 0.5f);
  EXPECT_NEAR(rect->position().y, end.y, 0.5f);
}

}  // namespace
}  // namespace kelvora_test
