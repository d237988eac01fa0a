/*
 * Sends hits, heals and shields through a ShipHealthHandler and checks what comes out: hull and
 * shield numbers, bars, shield objects, pooled effects, feedback sequences, events and floating
 * texts. A hit is met by the shield first, and the rest comes off the hull; the hull left over
 * decides between the hit branch and the destruction branch. The first damage number shows at once
 * and opens a window in which later hits are summed. The fixture wires up a handler with
 * everything attached, and the last test runs one with nothing attached.
 */
#include "game/ship/ShipHealthHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/FloatingTextManager.h"
#include "game/ui/FloatingTextTemplate.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using Kelvora::CustomFloatingText;
using Kelvora::FactionType;

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBarBlue{0.2f, 0.4f, 1.0f, 1.0f};
constexpr Vec3 kShipPosition{3.0f, 4.0f, 0.0f};
// Lies off the ship's position, so an effect placed at the hit can be told from one placed at the
// ship.
constexpr Vec3 kHitPoint{2.0f, 5.0f, 0.0f};

struct Shown {
  std::string text;
  Color color;
};

// A mothership-like handler with every authored reference filled: both bars, the shield's two
// objects, pooled hit and destruction effects, both feedback sequences, and a floating-text
// manager in the scene.
struct ShipHealthHandlerTest : ::testing::Test {
  kelvora_test::TestWorld test{0.1f};
  std::shared_ptr<const engine::Prefab<CustomFloatingText>> textTemplate =
      Kelvora::MakeFloatingTextTemplate();
  // Filled when a prefab builds a copy, not when the pool hands one out again, so an unchanged
  // size means a copy was reused.
  std::vector<engine::Ref<GameObject>> hitCopies;
  std::vector<engine::Ref<GameObject>> destroyCopies;
  const engine::Prefab<GameObject> hitFx{"hit fx", [this](GameObject& root) -> GameObject& {
                                           hitCopies.emplace_back(root);
                                           return root;
                                         }};
  const engine::Prefab<GameObject> destroyFx{"destroy fx", [this](GameObject& root) -> GameObject& {
                                               destroyCopies.emplace_back(root);
                                               return root;
                                             }};
  Kelvora::FloatingTextManager* texts = nullptr;
  ShipHealthHandler* handler = nullptr;
  engine::ui::FillBar* healthBar = nullptr;
  engine::ui::FillBar* shieldBar = nullptr;
  GameObject* shieldContainer = nullptr;
  GameObject* shieldVisualizer = nullptr;
  engine::FeedbackPlayer* onHit = nullptr;
  engine::FeedbackPlayer* onDestroy = nullptr;
  int damageTaken = 0;
  int destroyed = 0;

  void SetUp() override {
    test.world().AddSubsystem<engine::Renderer>(std::make_unique<engine::HeadlessRenderBackend>());
    test.CreateObject("camera").AddComponent<engine::Camera>();
    GameObject& textCanvas = test.CreateObject("floating texts");
    textCanvas.AddComponent<engine::ui::Canvas>();
    texts = &textCanvas.AddComponent<Kelvora::FloatingTextManager>();
    texts->floatingTextTemplate = textTemplate;

    GameObject& hud = test.CreateObject("hud");
    hud.AddComponent<engine::ui::Canvas>();
    healthBar = &AddBar(hud, "health bar");
    shieldBar = &AddBar(hud, "shield bar");

    GameObject& ship = test.CreateObject("ship");
    ship.transform().SetPosition(kShipPosition);
    shieldContainer = &ship.CreateChild("shield container");
    shieldVisualizer = &ship.CreateChild("shield visualizer");
    onHit = &ship.CreateChild("on hit").AddComponent<engine::FeedbackPlayer>();
    // Five seconds outlast the checks made right after a hit, so IsPlaying still tells whether the
    // sequence was started.
    onHit->AddStep<engine::WaitStep>(5.0f);
    onDestroy = &ship.CreateChild("on destroy").AddComponent<engine::FeedbackPlayer>();
    onDestroy->AddStep<engine::WaitStep>(5.0f);

    handler = &ship.AddComponent<ShipHealthHandler>();
    handler->healthBar = healthBar;
    handler->shieldBar = shieldBar;
    handler->shieldContainer = shieldContainer;
    handler->shieldVisualizer = shieldVisualizer;
    handler->fx_onHit = &hitFx;
    handler->fx_onDestroy = &destroyFx;
    handler->Feedback_OnHit = onHit;
    handler->Feedback_OnDestroy = onDestroy;
    handler->fxDespawnDelay = 0.5f;
    handler->OnDamageTaken.Add([this] { ++damageTaken; });
    handler->OnShipDestroyed.Add([this] { ++destroyed; });
    // The maximum comes first, as Init multiplies it and fills the hull to the result: 100 x 1
    // here.
    handler->SetMaxHealth(100.0f);
    handler->Init(FactionType::Player, 1.0f);
  }

  static engine::ui::FillBar& AddBar(GameObject& canvas, const char* name) {
    GameObject& element = canvas.CreateChild(name);
    element.AddComponent<engine::ui::RectTransform>();
    auto& bar = element.AddComponent<engine::ui::FillBar>();
    bar.SetFillColor(kBarBlue);
    // Half full serves as a mark: it lets a test tell a bar that was left alone from one that was
    // redrawn.
    bar.SetFill(0.5f);
    return bar;
  }

  engine::ObjectPool& pool() { return engine::ObjectPool::Of(test.world()); }

  // The floating texts on screen, oldest first.
  std::vector<Shown> ShownTexts() const {
    std::vector<Shown> shown;
    const GameObject& canvas = texts->gameObject();
    for (std::size_t i = 0; i < canvas.childCount(); ++i) {
      const GameObject& child = canvas.GetChild(i);
      const auto* floating = child.GetComponent<CustomFloatingText>();
      if (floating == nullptr || !child.activeSelf()) continue;
      shown.push_back({floating->text->text, floating->text->color()});
    }
    return shown;
  }
};

TEST_F(ShipHealthHandlerTest, ShieldAbsorbsFirstAndOnlyTheExcessReachesTheHull) {
  struct Case {
    float shield;
    float damage;
    float hull;
    float shieldLeft;
    const char* text;
  };
  // Every hit of the table shows its own number; how numbers are gathered is tested below.
  handler->floatingDmgWindow = 0.0f;
  // With 50 against 30 the shield takes 30 and the hull the other 20, leaving 80; the text still
  // shows the whole 50.
  const Case cases[] = {
      {30.0f, 50.0f, 80.0f, 0.0f, "-50"},    // the shield breaks, the rest hits the hull
      {30.0f, 30.0f, 100.0f, 0.0f, "-30"},   // the shield breaks exactly, the hull is spared
      {30.0f, 10.0f, 100.0f, 20.0f, "-10"},  // the shield holds
      {0.0f, 25.0f, 75.0f, 0.0f, "-25"},     // no shield: all of it
      {0.0f, 0.0f, 100.0f, 0.0f, "-0"},      // a hit of nothing still runs the whole path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shield " << c.shield << ", hit " << c.damage);
    // Shields add up, so what the case before left is cleared first. A multiplier of 1 refills the
    // hull and keeps the maximum at 100.
    handler->ResetShield();
    handler->ResetHealth(1.0f);
    if (c.shield > 0.0f) handler->AddShield(c.shield);
    damageTaken = 0;
    hitCopies.clear();
    // No time passes between cases, so earlier effects and texts are still out and the checks look
    // at the difference.
    const int hitsBefore = pool().ActiveCount(hitFx);
    const std::size_t textsBefore = ShownTexts().size();

    handler->TakeDamage(c.damage, kHitPoint, 0.0f);

    EXPECT_FLOAT_EQ(handler->CurrentHealth(), c.hull);
    EXPECT_FLOAT_EQ(handler->CurrentShield(), c.shieldLeft);
    EXPECT_FLOAT_EQ(healthBar->fill(), c.hull / 100.0f);
    // In the first case without a shield the bar still shows 20 / 30 from the one before, since
    // ResetShield does not redraw it. The 0 therefore comes from the hit, which has to cope with a
    // maximum of 0.
    EXPECT_FLOAT_EQ(shieldBar->fill(), c.shield > 0.0f ? c.shieldLeft / c.shield : 0.0f);
    const bool shieldUp = c.shieldLeft > 0.0f;
    EXPECT_EQ(shieldContainer->activeSelf(), shieldUp);
    EXPECT_EQ(shieldVisualizer->activeSelf(), shieldUp);
    // The hull survives every case: the hit branch runs.
    EXPECT_EQ(damageTaken, 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(onHit->IsPlaying());
    EXPECT_EQ(pool().ActiveCount(hitFx), hitsBefore + 1);
    // None has come back yet, so the pool built the copy (and, once it has built a few, some to
    // spare); the one taken is the last built, placed where the hit landed.
    ASSERT_GE(hitCopies.size(), 1u) << "a fresh copy, none has come back yet";
    EXPECT_TRUE(hitCopies.back()->activeSelf());
    EXPECT_EQ(hitCopies.back()->transform().position(), kHitPoint);
    const std::vector<Shown> shown = ShownTexts();
    ASSERT_EQ(shown.size(), textsBefore + 1);
    EXPECT_EQ(shown.back().text, c.text);
    EXPECT_EQ(shown.back().color, kRed);
  }
  EXPECT_FALSE(onDestroy->IsPlaying());
  EXPECT_EQ(pool().ActiveCount(destroyFx), 0);
}

TEST_F(ShipHealthHandlerTest, HitEffectGoesBackToThePoolAfterTheDelayAndIsReused) {
  handler->TakeDamage(5.0f, kHitPoint, 0.0f);
  // The delay is 0.5 s: after 0.3 s the effect is still out, after 0.7 s it is back and available.
  test.StepSeconds(0.3f);
  EXPECT_EQ(pool().ActiveCount(hitFx), 1);
  test.StepSeconds(0.4f);
  EXPECT_EQ(pool().ActiveCount(hitFx), 0);
  EXPECT_EQ(pool().AvailableCount(hitFx), 1);

  handler->TakeDamage(5.0f, kShipPosition, 0.0f);
  EXPECT_EQ(hitCopies.size(), 1u) << "the kept copy is taken again";
  EXPECT_EQ(hitCopies[0]->transform().position(), kShipPosition);
}

TEST_F(ShipHealthHandlerTest, DisablingHitIsAnnouncedBeforeTheShieldTakesIt) {
  handler->AddShield(30.0f);
  std::vector<float> disabled;
  float shieldWhenAnnounced = -1.0f;
  handler->OnShipDisabled.Add([&](float seconds) {
    disabled.push_back(seconds);
    shieldWhenAnnounced = handler->CurrentShield();
  });
  handler->TakeDamage(5.0f, kHitPoint, 0.0f);
  EXPECT_TRUE(disabled.empty()) << "an ordinary hit disables nothing";

  // The first hit left 25 of 30. The listener of this one still sees 25, and 20 remain after it;
  // the third argument, 2, is the seconds handed on.
  handler->TakeDamage(5.0f, kHitPoint, 2.0f);
  EXPECT_EQ(disabled, (std::vector<float>{2.0f}));
  EXPECT_FLOAT_EQ(shieldWhenAnnounced, 25.0f) << "announced before the damage";
  EXPECT_FLOAT_EQ(handler->CurrentShield(), 20.0f);
  EXPECT_FLOAT_EQ(handler->CurrentHealth(), 100.0f);
  EXPECT_EQ(damageTaken, 2);
}

// 90 and then 10 bring the hull to exactly 0, which already counts as destroyed. A further hit
// goes below zero, to -5, and runs the destruction branch again with a second event and effect.
TEST_F(ShipHealthHandlerTest, DestroyedHullRunsTheDestructionBranchOnEveryFurtherHit) {
  handler->TakeDamage(90.0f, kHitPoint, 0.0f);
  handler->TakeDamage(10.0f, kHitPoint, 0.0f);
  EXPECT_FLOAT_EQ(handler->CurrentHealth(), 0.0f);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(damageTaken, 1) << "only the first, surviving hit";
  EXPECT_TRUE(onDestroy->IsPlaying());
  ASSERT_EQ(destroyCopies.size(), 1u);
  EXPECT_EQ(destroyCopies[0]->transform().position(), kShipPosition) << "placed at the ship, not the hit";
  EXPECT_EQ(pool().ActiveCount(hitFx), 1);

  handler->TakeDamage(5.0f, kHitPoint, 0.0f);
  EXPECT_FLOAT_EQ(handler->CurrentHealth(), -5.0f) << "not clamped";
  EXPECT_FLOAT_EQ(healthBar->fill(), 0.0f);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(damageTaken, 1);
  EXPECT_EQ(pool().ActiveCount(destroyFx), 2);
  EXPECT_EQ(pool().ActiveCount(hitFx), 1);
  ASSERT_EQ(ShownTexts().size(), 1u) << "the later hits are gathered";
  // The first text, for the hit of 90, opened the window; the two hits after it were gathered as
  // 10 + 5 and show once it closes.
  test.StepSeconds(0.3f);
  EXPECT_EQ(ShownTexts().back().text, "-15");
}

// Healing needs a hull above zero: at 0 and at -5 nothing changes, not even the bar. From 90 a
// heal of 50 stops at 100, but the text shows the whole +50.
TEST_F(ShipHealthHandlerTest, HealCapsAtTheMaximumShowsTheWholeAmountAndSparesADestroyedHull) {
  struct Case {
    float current;
    float amount;
    float after;
    const char* text;  // nullptr: no text
  };
  const Case cases[] = {
      {90.0f, 50.0f, 100.0f, "+50"},
      {50.0f, 12.5f, 62.5f, "+12.5"},
      {0.0f, 50.0f, 0.0f, nullptr},
      {-5.0f, 50.0f, -5.0f, nullptr},
  };
  handler->showFloatingDmg = false;  // heal numbers show regardless
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heal " << c.amount << " at " << c.current);
    handler->SetCurrentHealth(c.current);
    // Reset before each heal, so a heal that is skipped can be seen to leave the bar alone.
    healthBar->SetFill(0.5f);
    const std::size_t textsBefore = ShownTexts().size();

    handler->Heal(c.amount);

    EXPECT_FLOAT_EQ(handler->CurrentHealth(), c.after);
    const std::vector<Shown> shown = ShownTexts();
    if (c.text == nullptr) {
      EXPECT_EQ(shown.size(), textsBefore);
      EXPECT_FLOAT_EQ(healthBar->fill(), 0.5f) << "nothing happens at all";
    } else {
      ASSERT_EQ(shown.size(), textsBefore + 1);
      EXPECT_EQ(shown.back().text, c.text);
      EXPECT_EQ(shown.back().color, kGreen);
      EXPECT_FLOAT_EQ(healthBar->fill(), c.after / 100.0f);
    }
  }
}

// The first hit shows at once and opens a window; later hits are gathered and show when it closes,
// and that number opens the next window. In steady fire the hit on frame 0 shows as 2, those on 1
// and 2 as 4 on frame 3, and those on 3 to 5 as 6 on frame 6. A window that gathered nothing just
// closes, so the next hit shows at once. A hit of 0 counts as gathered and gives -0; a heal stays
// out of the sum.
TEST_F(ShipHealthHandlerTest, HitsInsideAWindowShowAsOneNumberWhenItCloses) {
  struct Event {
    int frame;
    float amount;
    bool heal = false;
  };
  struct Case {
    const char* what;
    float window;
    std::vector<Event> events;
    std::vector<std::pair<int, std::string>> shown;  // frame, text
  };
  // Frames of 0.1 s against windows of 0.25 s: a window opened on frame f closes on frame f + 3.
  const Case cases[] = {
      {"a single hit shows at once", 0.25f, {{0, 10.0f}}, {{0, "-10"}}},
      {"the hits after the first show as their sum",
       0.25f,
       {{0, 10.0f}, {1, 5.0f}, {2, 7.0f}},
       {{0, "-10"}, {3, "-12"}}},
      {"a hit after a quiet window shows at once", 0.25f, {{0, 10.0f}, {4, 5.0f}}, {{0, "-10"}, {4, "-5"}}},
      {"steady fire: one number a window",
       0.25f,
       {{0, 2.0f}, {1, 2.0f}, {2, 2.0f}, {3, 2.0f}, {4, 2.0f}, {5, 2.0f}},
       {{0, "-2"}, {3, "-4"}, {6, "-6"}}},
      {"sums read as their decimals",
       0.25f,
       {{0, 0.7f}, {1, 0.7f}, {1, 0.7f}, {1, 0.7f}, {2, 0.7f}, {2, 0.7f}, {2, 0.7f}, {2, 0.7f}},
       {{0, "-0.7"}, {3, "-4.9"}}},
      {"heals show at once, also inside a window",
       0.25f,
       {{0, 10.0f}, {1, 5.0f, true}, {2, 0.0f}},
       {{0, "-10"}, {1, "+5"}, {3, "-0"}}},
      {"without a window every hit shows",
       0.0f,
       {{0, 10.0f}, {0, 5.0f}, {1, 7.0f}},
       {{0, "-10"}, {0, "-5"}, {1, "-7"}}},
  };
  test.time().SetTimeScale(1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The texts of the case before have gone back to the pool, and its window has closed.
    ASSERT_GT(test.StepUntil([&] { return ShownTexts().empty(); }, 100), 0);
    test.StepSeconds(0.5f);
    // Refills the hull, so the damage of earlier cases does not add up.
    handler->ResetHealth(1.0f);
    handler->floatingDmgWindow = c.window;
    std::vector<std::pair<int, std::string>> shown;
    std::set<const GameObject*> seen;
    // Every text lives longer than the 8 frames of a case, so a text not seen before is new.
    auto note = [&](int frame) {
      const GameObject& canvas = texts->gameObject();
      for (std::size_t i = 0; i < canvas.childCount(); ++i) {
        const GameObject& child = canvas.GetChild(i);
        if (!child.activeSelf() || !seen.insert(&child).second) continue;
        shown.emplace_back(frame, child.GetComponent<CustomFloatingText>()->text->text);
      }
    };
    for (int frame = 0; frame < 8; ++frame) {
      // Picks up texts that the last step put up when a window closed; they count under this
      // frame, as do those the events below put up at once.
      note(frame);
      for (const Event& event : c.events) {
        if (event.frame != frame) continue;
        if (event.heal) {
          handler->Heal(event.amount);
        } else {
          handler->TakeDamage(event.amount, kHitPoint, 0.0f);
        }
      }
      note(frame);
      test.Step();
    }
    std::vector<std::pair<int, std::string>> expected = c.shown;
    // Texts of one frame may take pooled copies in any order.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
  }
}

// The 10 shows at once and the 4 is gathered. With the time scale at 0 twenty steps do not close
// the window, and a hit during the pause still joins it, so one text of 4 + 6 = 10 follows when
// time runs.
TEST_F(ShipHealthHandlerTest, APauseHoldsTheGatheredNumberUntilTimeRunsAgain) {
  handler->TakeDamage(10.0f, kHitPoint, 0.0f);
  handler->TakeDamage(4.0f, kHitPoint, 0.0f);
  test.time().SetTimeScale(0.0f);
  test.Step(20);
  ASSERT_EQ(ShownTexts().size(), 1u);
  handler->TakeDamage(6.0f, kHitPoint, 0.0f);
  EXPECT_EQ(ShownTexts().size(), 1u);
  test.time().SetTimeScale(1.0f);
  test.StepSeconds(0.3f);
  const std::vector<Shown> shown = ShownTexts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.back().text, "-10");
  EXPECT_EQ(shown.back().color, kRed);
}

TEST_F(ShipHealthHandlerTest, DamageNumbersCanBeSwitchedOff) {
  handler->showFloatingDmg = false;
  handler->TakeDamage(10.0f, kHitPoint, 0.0f);
  EXPECT_TRUE(ShownTexts().empty());
  EXPECT_FLOAT_EQ(handler->CurrentHealth(), 90.0f);
  EXPECT_EQ(damageTaken, 1);
}

TEST_F(ShipHealthHandlerTest, InitMultipliesTheBaseAndResetHealthCompounds) {
  EXPECT_EQ(handler->Faction(), FactionType::Player);
  EXPECT_EQ(healthBar->fillColor(), kBarBlue) << "the player's bar keeps its colour";

  handler->SetMaxHealth(200.0f);
  // Init turns 200 into 200 x 1.2 = 240 and fills the hull to it, but the bar keeps the 0.5 it was
  // given in AddBar.
  handler->Init(FactionType::Enemy, 1.2f);
  EXPECT_EQ(handler->Faction(), FactionType::Enemy);
  EXPECT_FLOAT_EQ(handler->HealthMultiplier(), 1.2f);
  EXPECT_FLOAT_EQ(handler->MaxHealth(), 240.0f);
  EXPECT_FLOAT_EQ(handler->CurrentHealth(), 240.0f);
  EXPECT_EQ(healthBar->fillColor(), kRed) << "an enemy's bar turns opaque red";
  EXPECT_FLOAT_EQ(healthBar->fill(), 0.5f) << "Init leaves the fill alone";

  handler->SetMaxHealth(100.0f);
  handler->TakeDamage(60.0f, kHitPoint, 0.0f);
  // ResetHealth multiplies the current maximum, so calling it twice compounds: 100 x 1.5 x 1.5 =
  // 225.
  handler->ResetHealth(1.5f);
  handler->ResetHealth(1.5f);
  EXPECT_FLOAT_EQ(handler->MaxHealth(), 225.0f);
  EXPECT_FLOAT_EQ(handler->CurrentHealth(), 225.0f);
  EXPECT_FLOAT_EQ(healthBar->fill(), 1.0f);
}

TEST_F(ShipHealthHandlerTest, ShieldsAddUpRefillAndResetHidesThem) {
  // Hidden first, so that AddShield is seen to switch them on.
  shieldContainer->SetActive(false);
  shieldVisualizer->SetActive(false);
  handler->AddShield(40.0f);
  handler->TakeDamage(30.0f, kHitPoint, 0.0f);
  // The shield stands at 10 of 40 here. Adding 60 raises the maximum to 100 and fills it up, where
  // adding to what is left would give 70.
  handler->AddShield(60.0f);
  EXPECT_FLOAT_EQ(handler->MaxShield(), 100.0f);
  EXPECT_FLOAT_EQ(handler->CurrentShield(), 100.0f) << "refilled to the new maximum";
  EXPECT_FLOAT_EQ(shieldBar->fill(), 1.0f);
  EXPECT_TRUE(shieldContainer->activeSelf());
  EXPECT_TRUE(shieldVisualizer->activeSelf());

  handler->TakeDamage(25.0f, kHitPoint, 0.0f);
  EXPECT_FLOAT_EQ(shieldBar->fill(), 0.75f);
  handler->ResetShield();
  EXPECT_FLOAT_EQ(handler->CurrentShield(), 0.0f);
  EXPECT_FLOAT_EQ(handler->MaxShield(), 0.0f);
  EXPECT_FALSE(shieldContainer->activeSelf());
  EXPECT_FALSE(shieldVisualizer->activeSelf());
  EXPECT_FLOAT_EQ(shieldBar->fill(), 0.75f) << "the bar is not redrawn";
  EXPECT_FLOAT_EQ(handler->CurrentHealth(), 100.0f);
}

// A drone-like handler: no bars, effects, sequences or shield objects, and no floating-text
// manager in the scene.
TEST(ShipHealthHandler, BareHandlerSkipsWhatIsMissing) {
  kelvora_test::TestWorld test(0.1f);
  auto& handler = test.CreateObject("drone").AddComponent<ShipHealthHandler>();
  handler.SetMaxHealth(10.0f);
  handler.Init(FactionType::Enemy, 1.0f);
  int destroyed = 0;
  handler.OnShipDestroyed.Add([&] { ++destroyed; });
  // Capturing starts here, so the calls below must run without a single log entry.
  engine::LogCapture log;
  handler.AddShield(5.0f);
  // The shield of 5 leaves 3 for the hull: 10 - 3 = 7, then 8 after the heal, then 8 - 12 = -4,
  // destroyed once. The disabling second finds no listener.
  handler.TakeDamage(8.0f, kHitPoint, 1.0f);
  handler.Heal(1.0f);
  handler.TakeDamage(12.0f, kHitPoint, 0.0f);
  handler.ResetShield();
  EXPECT_FLOAT_EQ(handler.CurrentHealth(), -4.0f);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
