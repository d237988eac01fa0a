/*
 * Checks a label that shows one currency's balance in short form. On being enabled it reads the
 * balance from the registry if there is one; after that, update events on the bus rewrite the text
 * and start a feedback sequence. The text is set within the change call, while tests step the
 * world before counting feedback runs. The fixture boots the registry with 40 coins, no dice and 7
 * gems.
 */
#include "game/meta/CurrencyViewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Text.h"
#include "tests/game/meta/CurrencyTestSupport.h"

namespace {

using Kelvora::CurrencyType;
using Kelvora::Pelliq::CurrencyManager;
using Kelvora::Pelliq::CurrencyViewer;

class CurrencyViewerTest : public kelvora_test::CurrencyFixture {
 protected:
  void SetUp() override {
    CurrencyFixture::SetUp();
    record().Currencies = {40, 0, 7};
    registry = &AddRegistry(ThreeCurrencies());
    registry->StartProcess(nullptr);
  }

  // A gems label with a feedback sequence that counts how often it ran.
  CurrencyViewer& AddGemsViewer() {
    engine::GameObject& object = test.CreateObject("GemsLabel");
    // The object stays inactive while it is put together, so the viewer is first enabled with its
    // currency, label and feedback already set.
    object.SetActive(false);
    label = &object.AddComponent<engine::ui::Text>();
    label->text = "authored";
    auto& feedback = object.AddComponent<engine::FeedbackPlayer>();
    feedback.AddStep<engine::ActionStep>([this] { ++feedbackRuns; });
    auto& viewer = object.AddComponent<CurrencyViewer>();
    viewer.currencyType = CurrencyType::CURRENCY_GEMS;
    viewer.currencyText = label;
    viewer.feedbackOnCurrencyChange = &feedback;
    object.SetActive(true);
    test.Step();
    return viewer;
  }

  CurrencyManager* registry = nullptr;
  engine::ui::Text* label = nullptr;
  int feedbackRuns = 0;
};

TEST_F(CurrencyViewerTest, ShowsItsOwnCurrencyInShortFormAndIgnoresOthers) {
  // 7 + 992 = 999, the last balance shown in full. The later 501 makes 1500, which reads 1.5K.
  registry->UpdateCurrencyCount(CurrencyType::CURRENCY_GEMS, 992);
  AddGemsViewer();
  EXPECT_EQ(label->text, "999") << "the balance is shown as soon as the label is enabled";
  EXPECT_EQ(feedbackRuns, 1);

  registry->UpdateCurrencyCount(CurrencyType::CURRENCY_COIN, 5000);
  test.Step();
  EXPECT_EQ(label->text, "999");
  EXPECT_EQ(feedbackRuns, 1);

  registry->UpdateCurrencyCount(CurrencyType::CURRENCY_GEMS, 501);
  EXPECT_EQ(label->text, "1.5K") << "set before the change call returns";
  test.Step();
  EXPECT_EQ(feedbackRuns, 2);
}

TEST_F(CurrencyViewerTest, ListensOnlyWhileEnabled) {
  CurrencyViewer& viewer = AddGemsViewer();
  EXPECT_EQ(label->text, "7");
  const std::size_t listeners = EventController::ListenerCount(EventID::EVENT_CURRENCY_UPDATED);

  viewer.SetEnabled(false);
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_CURRENCY_UPDATED), listeners - 1);
  // Brings gems to exactly 2000000 while the viewer is not listening. The label stays at 7 until
  // enabling reads the balance again and shows 2M.
  registry->UpdateCurrencyCount(CurrencyType::CURRENCY_GEMS, 2000000 - 7);
  EXPECT_EQ(label->text, "7");

  viewer.SetEnabled(true);
  EXPECT_EQ(label->text, "2M");
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_CURRENCY_UPDATED), listeners);
}

TEST_F(CurrencyViewerTest, EnabledTwiceItListensTwiceUntilOneDisableAndDestroyedNotAtAll) {
  CurrencyViewer& viewer = AddGemsViewer();
  // The count includes the viewer's own subscription, so listeners - 1 means that it holds none.
  const std::size_t listeners = EventController::ListenerCount(EventID::EVENT_CURRENCY_UPDATED);

  // Called directly, OnEnable adds a second subscription beside the first. A single disable must
  // remove both, taking the count from listeners + 1 to listeners - 1.
  viewer.OnEnable();
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_CURRENCY_UPDATED), listeners + 1);
  viewer.SetEnabled(false);
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_CURRENCY_UPDATED), listeners - 1);

  viewer.SetEnabled(true);
  engine::Destroy(viewer.gameObject());
  test.Step();
  EXPECT_EQ(EventController::ListenerCount(EventID::EVENT_CURRENCY_UPDATED), listeners - 1);
}

TEST_F(CurrencyViewerTest, WithoutARegistryTheLabelKeepsItsTextUntilAnUpdate) {
  // From the next step on the fixture's registry pointer dangles, so the test asks Instance and
  // raises the update itself.
  engine::Destroy(registry->gameObject());
  test.Step();
  ASSERT_EQ(CurrencyManager::Instance(), nullptr);
  AddGemsViewer();
  EXPECT_EQ(label->text, "authored");
  // With no registry to ask, the 42 on the label can come only from the balance in the update; the
  // change of 2 is not shown.
  EventController::TriggerEvent(EventID::EVENT_CURRENCY_UPDATED, std::any(Kelvora::Pelliq::CurrencyUpdateData{
                                                                     CurrencyType::CURRENCY_GEMS, 42, 2}));
  EXPECT_EQ(label->text, "42");
  EventController::TriggerEvent(EventID::EVENT_CURRENCY_UPDATED, std::any(42));
  EXPECT_EQ(label->text, "42") << "a payload of another type is ignored";
}

}  // namespace
