/*
 * Checks which trigger calls colliders deliver, to whom and in which frame, by stepping a small
 * scene at 0.02 s per frame and comparing what ContactRecorder components wrote down with
 * hand-computed lists. A test builds its objects first, then steps, so frame numbers in the
 * expected lists count steps from 1. Several tests change the scene between steps or from inside a
 * call and expect a broken overlap to end silently and to start again with an enter. The crowd
 * test has no hand-made list and compares the delivered pairs with the answers of the overlap
 * queries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::RigidbodyType2D;
using engine::Vec2;
using physics_test::Contact;
using physics_test::ContactRecorder;
using physics_test::PhysicsScene;

// Moves its object by `step` after every physics step, the way game code moves objects.
class Mover : public engine::Component {
 public:
  explicit Mover(Vec2 step) : step_(step) {}
  // The position written here is first seen by the next physics step, so an object moved this way
  // lags one move behind a body with the same speed; the tests shift its start to make up for it.
  void FixedUpdate() override { transform().SetPosition(transform().position() + engine::Vec3(step_)); }

 private:
  Vec2 step_;
};

// Takes only the stay hook; the enter hook stays the empty one.
class StayCounter : public engine::Component {
 public:
  // Counts stay calls alone, so an overlap lasting n steps leaves n - 1 here, the first step being
  // the enter.
  int stays = 0;
  void OnTriggerStay2D(Collider2D& /*other*/) override { ++stays; }
};
// Declares no hook of its own, so it takes calls purely through what it inherits from
// ContactRecorder.
class DerivedRecorder : public ContactRecorder {};
class NoHooks : public engine::Component {};

// Overriding one of the hooks is enough, and an inherited override counts like an own one. A break
// in this detection stops the build instead of failing a test run.
static_assert(engine::Component::OverridesTriggerHooks<StayCounter>());
static_assert(engine::Component::OverridesTriggerHooks<DerivedRecorder>());
static_assert(!engine::Component::OverridesTriggerHooks<NoHooks>());

// StaticMovedByCode means that no Rigidbody2D is added. As a mover such an object gets a Mover
// component; as a target it simply stays where it was placed.
enum class Motion { StaticMovedByCode, Kinematic, Dynamic };

// One combination of how the two circles move and which of them are triggers. When `reports` is
// false, both sides are expected to hear nothing at all.
struct PairCase {
  const char* name;
  Motion mover;
  bool moverTrigger;
  Motion target;
  bool targetTrigger;
  bool reports;
};

class TriggerPairs : public ::testing::TestWithParam<PairCase> {};

// Expected calls of one component: enter on the first step of the overlap, stay on every later one.
std::vector<Contact> Overlap(const std::string& other, int firstFrame, int lastFrame) {
  // Overlap("mover", 13, 27) gives one enter in frame 13 and 14 stays in frames 14 to 27. With
  // equal first and last frames the loop adds nothing and the enter stands alone.
  std::vector<Contact> contacts{{true, other, firstFrame}};
  for (int frame = firstFrame + 1; frame <= lastFrame; ++frame) contacts.push_back({false, other, frame});
  return contacts;
}

// A small circle crosses a larger one at 5 units per second, 0.1 per step: it starts 2 units to the
// left and overlaps (touching counts) while its centre is within 0.75, i.e. in steps 13 to 27.
TEST_P(TriggerPairs, EnterOnFirstStepThenStayWhateverTheBodies) {
  const PairCase& row = GetParam();
  PhysicsScene scene;
  GameObject& target = scene.Circle("target", {0.0f, 0.0f}, 0.5f, row.targetTrigger);
  if (row.target != Motion::StaticMovedByCode) {
    PhysicsScene::Body(target,
                       row.target == Motion::Dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
  }
  // Two enabled recorders on one object must each get the full list, which shows that a call goes
  // to every listening component and not just to the first. The third is disabled before the first
  // step and must stay empty.
  auto& targetFirst = target.AddComponent<ContactRecorder>();
  auto& targetSecond = target.AddComponent<ContactRecorder>();
  auto& targetOff = target.AddComponent<ContactRecorder>();
  targetOff.SetEnabled(false);

  const bool byCode = row.mover == Motion::StaticMovedByCode;
  // A body moves within the step, so step k tests it at -2 + 0.1 k. Code moves its object after
  // the step, so starting at -1.9 makes step k see -1.9 + 0.1 (k - 1), the same place. Step 12
  // sees -0.8 and step 13 sees -0.7, either side of the 0.75 limit, so rounding cannot shift the
  // frame.
  GameObject& mover = scene.Circle("mover", {byCode ? -1.9f : -2.0f, 0.0f}, 0.25f, row.moverTrigger);
  if (byCode) {
    mover.AddComponent<Mover>(Vec2{0.1f, 0.0f});
  } else {
    PhysicsScene::Body(mover,
                       row.mover == Motion::Dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic,
                       {5.0f, 0.0f});
  }
  auto& moverRecorder = mover.AddComponent<ContactRecorder>();

  // The overlap ends after step 27; the remaining steps would reveal calls that go on after the
  // circles have parted.
  scene.test.Step(40);

  const auto towardMover = row.reports ? Overlap("mover", 13, 27) : std::vector<Contact>{};
  const auto towardTarget = row.reports ? Overlap("target", 13, 27) : std::vector<Contact>{};
  EXPECT_EQ(targetFirst.contacts, towardMover);
  EXPECT_EQ(targetSecond.contacts, towardMover);
  EXPECT_EQ(moverRecorder.contacts, towardTarget);
  EXPECT_TRUE(targetOff.contacts.empty()) << "a disabled component gets no calls";
  // Forty moves of 0.1 add 4 to the start, so the mover that began at -1.9 ends 0.1 further on
  // than a body.
  EXPECT_NEAR(mover.transform().position().x, byCode ? 2.1f : 2.0f, 1e-3f) << "a trigger blocks nothing";
}

// Each row has at least one trigger except the last, whose two solids must stay silent. The lambda
// turns `name` into the test's suffix, so names must be unique and made of letters, digits or
// underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerPairs,
    ::testing::Values(
        PairCase{"KinematicKinematic", Motion::Kinematic, true, Motion::Kinematic, false, true},
        PairCase{"KinematicKinematicBothTriggers", Motion::Kinematic, true, Motion::Kinematic, true, true},
        PairCase{"DynamicStatic", Motion::Dynamic, true, Motion::StaticMovedByCode, false, true},
        PairCase{"KinematicStatic", Motion::Kinematic, true, Motion::StaticMovedByCode, true, true},
        PairCase{"StaticStatic", Motion::StaticMovedByCode, true, Motion::StaticMovedByCode, false, true},
        PairCase{"DynamicDynamic", Motion::Dynamic, false, Motion::Dynamic, true, true},
        PairCase{"DynamicKinematic", Motion::Dynamic, true, Motion::Kinematic, false, true},
        PairCase{"TwoSolidsDoNotReport", Motion::Kinematic, false, Motion::StaticMovedByCode, false, false}),
    [](const ::testing::TestParamInfo<PairCase>& pairCase) { return std::string(pairCase.param.name); });

// Switching a collider off ends its pairs without a call; switching it on again starts a new
// overlap with an enter.
TEST(TriggerContacts, SwitchedOffColliderStopsReportsAndComesBackWithAnEnter) {
  struct Row {
    const char* name;
    std::function<void(GameObject&, bool)> setOn;
  };
  // The first row switches off the collider component alone, the second the whole object with its
  // recorder; both must give the same lists.
  const std::vector<Row> rows{
      {"collider",
       [](GameObject& o, bool on) { o.GetComponent<engine::CircleCollider2D>()->SetEnabled(on); }},
      {"object", [](GameObject& o, bool on) { o.SetActive(on); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PhysicsScene scene;
    GameObject& zone = scene.Circle("zone", {0.0f, 0.0f}, 1.0f, true);
    auto& zoneRecorder = zone.AddComponent<ContactRecorder>();
    GameObject& visitor = scene.Circle("visitor", {0.5f, 0.0f}, 0.5f, false);
    PhysicsScene::Body(visitor, RigidbodyType2D::Kinematic);
    auto& visitorRecorder = visitor.AddComponent<ContactRecorder>();

    // Frames 1 to 3 overlap, frames 4 and 5 run with the visitor off, and frames 6 and 7 overlap
    // again. The visitor does not move, so the switch is the sole cause of the second enter.
    scene.test.Step(3);
    row.setOn(visitor, false);
    scene.test.Step(2);
    row.setOn(visitor, true);
    scene.test.Step(2);

    const std::vector<Contact> expected{{true, "visitor", 1},
                                        {false, "visitor", 2},
                                        {false, "visitor", 3},
                                        {true, "visitor", 6},
                                        {false, "visitor", 7}};
    EXPECT_EQ(zoneRecorder.contacts, expected);
    // The visitor hears the mirror image of the zone's list: enters in frames 1 and 6, stays in 2,
    // 3 and 7.
    EXPECT_EQ(visitorRecorder.Count(true, "zone"), 2);
    EXPECT_EQ(visitorRecorder.Count(false, "zone"), 3);
  }
}

// Receivers destroy, disable and create colliders and run queries from inside their calls; the
// pairs of colliders that went away are dropped, new colliders join on the next step.
TEST(TriggerContacts, CollidersChangedInsideCallsTakeEffectSafely) {
  constexpr int kVisitors = 1;
  PhysicsScene scene;
  // The visitors are triggers stacked on one spot, and the circle spawned later overlaps them too.
  // Without this rule they would report each other and the expected lists, which name the hull
  // alone, would not hold.
  scene.physics.SetLayerCollision(kVisitors, kVisitors, false);
  GameObject& hull = scene.Box("hull", {0.0f, 0.0f}, {2.0f, 2.0f}, false);  // enabled first: called first
  auto& hullRecorder = hull.AddComponent<ContactRecorder>();
  std::map<std::string, std::vector<Contact>> heard;  // outlives the destroyed visitor
  std::vector<ContactRecorder*> visitors;
  for (const char* name : {"destroyed", "disabled", "uncollided", "self-disabled"}) {
    GameObject& object = scene.Circle(name, {0.2f, 0.0f}, 0.3f, true, kVisitors);
    PhysicsScene::Body(object, RigidbodyType2D::Kinematic);
    visitors.push_back(&object.AddComponent<ContactRecorder>());
    // References into a std::map stay valid while further keys are added, so each journal pointer
    // survives the later turns of this loop.
    visitors.back()->journal = &heard[name];
  }
  // The index follows the order of the names in the loop above, so reordering them means changing
  // it here. This entry's object lives on to the checks below, unlike that of the first one.
  ContactRecorder& selfDisabled = *visitors[3];
  ContactRecorder& selfDisabledSecond = selfDisabled.gameObject().AddComponent<ContactRecorder>();

  GameObject* spawned = nullptr;
  Collider2D* probed = nullptr;
  // The recorder notes a contact before it runs `react`, so the hull's own list holds the enter
  // even for a visitor that is removed here. Stays are skipped, so each change is made once.
  hullRecorder.react = [&](Collider2D& other, bool enter) {
    if (!enter) return;
    const std::string& name = other.gameObject().name();
    if (name == "destroyed") {
      engine::Destroy(other.gameObject());
      spawned = &scene.Circle("spawned", {-0.2f, 0.0f}, 0.3f, true, kVisitors);
      spawned->AddComponent<ContactRecorder>();
      // The mask keeps the hull on layer 0 out of the answer, though it covers this point as well.
      // The visitors at x = 0.2 with radius 0.3 reach left to -0.1, so the spawned circle is the
      // one collider that can be found.
      probed = scene.physics.OverlapPoint({-0.2f, 0.0f}, engine::LayerMask{1u << kVisitors});
    }
    if (name == "disabled") other.SetEnabled(false);
    // Destroys the collider component while its object and recorder live on, unlike the
    // "destroyed" case, where the whole object goes.
    if (name == "uncollided") engine::Destroy(other);
  };
  // Switching its own collider off from its call: its later components hear nothing.
  selfDisabled.react = [&](Collider2D&, bool enter) {
    if (enter) selfDisabled.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
  };

  // Step 1 delivers the first enters and makes all the changes, step 2 brings the spawned circle's
  // enter and step 3 its stay.
  scene.test.Step(3);

  EXPECT_TRUE(heard["destroyed"].empty()) << "its object is being destroyed";
  EXPECT_TRUE(heard["disabled"].empty()) << "its collider was switched off";
  EXPECT_EQ(heard["uncollided"], (std::vector<Contact>{{true, "hull", 1}}))
      << "a collider whose removal is pending counts until the end of the frame";
  EXPECT_EQ(selfDisabled.contacts, (std::vector<Contact>{{true, "hull", 1}}));
  EXPECT_TRUE(selfDisabledSecond.contacts.empty());
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(probed, spawned->GetComponent<Collider2D>()) << "a collider made during delivery is queryable";
  EXPECT_EQ(spawned->GetComponent<ContactRecorder>()->contacts,
            (std::vector<Contact>{{true, "hull", 2}, {false, "hull", 3}}));
  // The four enters of frame 1 come in the order in which the visitors were created. None of them
  // is followed by a stay, since each pair had lost a collider by frame 2.
  EXPECT_EQ(hullRecorder.contacts, (std::vector<Contact>{{true, "destroyed", 1},
                                                         {true, "disabled", 1},
                                                         {true, "uncollided", 1},
                                                         {true, "self-disabled", 1},
                                                         {true, "spawned", 2},
                                                         {false, "spawned", 3}}));
  // Of six colliders made, two were destroyed and two switched off; a switched-off collider does
  // not count.
  EXPECT_EQ(scene.physics.colliderCount(), 2u) << "the hull and the spawned circle are left";
}

// The layer matrix rules trigger pairs out, also when it changes while they overlap.
TEST(TriggerContacts, LayerMatrixRulesPairsOut) {
  struct Row {
    int zoneLayer;
    int visitorLayer;
    int offA;
    int offB;
    bool reports;
  };
  // The first two rows give the layers in either order, the third rules a layer out against
  // itself. In the last two the pair switched off shares just one layer with the 1-2 pair under
  // test, which must keep reporting.
  const std::vector<Row> rows{
      {1, 2, 1, 2, false}, {1, 2, 2, 1, false}, {1, 1, 1, 1, false}, {1, 2, 1, 1, true}, {1, 2, 3, 2, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << row.zoneLayer << "/" << row.visitorLayer << " off " << row.offA << "-" << row.offB);
    PhysicsScene scene;
    scene.physics.SetLayerCollision(row.offA, row.offB, false);
    // Asked with the layers swapped, to show that the matrix is symmetric.
    EXPECT_TRUE(scene.physics.GetIgnoreLayerCollision(row.offB, row.offA));
    GameObject& zone = scene.Circle("zone", {0.0f, 0.0f}, 1.0f, true, row.zoneLayer);
    auto& zoneRecorder = zone.AddComponent<ContactRecorder>();
    GameObject& visitor = scene.Circle("visitor", {0.5f, 0.0f}, 0.5f, true, row.visitorLayer);
    PhysicsScene::Body(visitor, RigidbodyType2D::Kinematic);
    scene.test.Step(2);
    // Two steps of overlap give one enter and one stay.
    EXPECT_EQ(zoneRecorder.contacts.size(), row.reports ? 2u : 0u);
  }

  PhysicsScene scene;
  GameObject& zone = scene.Circle("zone", {0.0f, 0.0f}, 1.0f, true, 1);
  auto& zoneRecorder = zone.AddComponent<ContactRecorder>();
  scene.Circle("visitor", {0.5f, 0.0f}, 0.5f, false, 2);
  scene.test.Step(2);
  // Frames 3 and 4 run with the pair ruled out and must add nothing. Allowing it again, with the
  // layers swapped, makes frame 5 an enter and not a stay, although neither circle moved.
  scene.physics.SetLayerCollision(1, 2, false);
  scene.test.Step(2);
  scene.physics.SetLayerCollision(2, 1, true);
  scene.test.Step(1);
  EXPECT_EQ(zoneRecorder.contacts,
            (std::vector<Contact>{{true, "visitor", 1}, {false, "visitor", 2}, {true, "visitor", 5}}));
}

// A pulse wave: a trigger circle that grows, by radius or by its object's scale, reaches a drone
// 2 units away. The change made after step k is seen by step k + 1.
TEST(TriggerContacts, GrowingCircleEntersWhenItReachesTheTarget) {
  struct Grower : engine::Component {
    // Must be set before the first step, because calling an empty std::function throws.
    std::function<void()> grow;
    void FixedUpdate() override { grow(); }
  };
  for (const bool byScale : {false, true}) {
    SCOPED_TRACE(byScale ? "scale" : "radius");
    PhysicsScene scene;
    GameObject& wave = scene.Object("wave", {0.0f, 0.0f});
    GameObject& ring = wave.CreateChild("ring");
    auto& circle = ring.AddComponent<engine::CircleCollider2D>();
    circle.SetIsTrigger(true);
    // Both variants start with an effective radius of 0 and gain 0.25 per step: either the radius
    // itself grows, or a radius of 1 is multiplied by the parent's scale, which starts at 0.
    // Scaling `wave` and not `ring` also checks that the collider follows its parent's scale.
    circle.SetRadius(byScale ? 1.0f : 0.0f);
    if (byScale) wave.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    auto& ringRecorder = ring.AddComponent<ContactRecorder>();
    wave.AddComponent<Grower>().grow = [&] {
      if (byScale) {
        wave.transform().SetLocalScale(wave.transform().localScale() + engine::Vec3(0.25f, 0.25f, 0.0f));
      } else {
        circle.SetRadius(circle.radius() + 0.25f);
      }
    };
    // The drone's near edge lies at 2 - 0.5 = 1.5. Multiples of 0.25 are exact in binary floating
    // point, so the touch in step 7 does not hang on rounding.
    GameObject& drone = scene.Circle("drone", {2.0f, 0.0f}, 0.5f, false);
    PhysicsScene::Body(drone, RigidbodyType2D::Dynamic);

    scene.test.Step(8);
    // Step k sees the radius 0.25 (k - 1); it touches at 1.5, in step 7.
    EXPECT_EQ(ringRecorder.contacts, (std::vector<Contact>{{true, "drone", 7}, {false, "drone", 8}}));
    EXPECT_EQ(drone.transform().position().xy(), (Vec2{2.0f, 0.0f})) << "a trigger pushes nothing";
  }
}

// Hundreds of circles and turned boxes, solid and trigger, on layers partly ruled out: the pairs
// delivered are exactly those that a query of each trigger finds, in a wide and in a tall field.
TEST(TriggerContacts, DeliveredPairsMatchTheOverlapQueriesInACrowd) {
  for (const Vec2 field : {Vec2{60.0f, 30.0f}, Vec2{20.0f, 70.0f}}) {
    SCOPED_TRACE(::testing::Message() << "field " << field.x << " x " << field.y);
    PhysicsScene scene;
    scene.physics.SetLayerCollision(1, 2, false);
    scene.physics.SetLayerCollision(3, 3, false);
    // The fixed seed lays out the same crowd on each run of a build, so a failure can be repeated.
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> x(0.0f, field.x);
    std::uniform_real_distribution<float> y(0.0f, field.y);
    std::uniform_real_distribution<float> size(0.2f, 2.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    std::vector<Collider2D*> colliders;
    // Pairs are stored with the smaller name first, so a pair heard from both sides is one entry.
    // Names compare as text, which puts "10" before "9"; that is fine as long as both sets use the
    // same order.
    std::set<std::pair<std::string, std::string>> heard;
    for (int i = 0; i < 400; ++i) {
      const std::string name = std::to_string(i);
      // Even numbers are triggers and so land on layers 0 and 2, odd ones are solids on layers 1
      // and 3. The 1-2 rule therefore takes out pairs of a solid and a trigger.
      const bool trigger = i % 2 == 0;
      GameObject& object =
          i % 3 == 0 ? scene.Box(name, {x(random), y(random)}, {size(random), size(random)}, trigger)
                     : scene.Circle(name, {x(random), y(random)}, size(random) * 0.5f, trigger);
      object.SetLayer(i % 4);
      object.transform().SetRotation(turn(random));
      colliders.push_back(object.GetComponent<Collider2D>());
      // The name is captured by value because the callback outlives this turn of the loop. The
      // enter flag is ignored, so enters and stays both count as hearing the pair.
      object.AddComponent<ContactRecorder>().react = [&heard, name](Collider2D& other, bool) {
        heard.insert(std::minmax(name, other.gameObject().name()));
      };
    }
    std::set<std::pair<std::string, std::string>> expected;
    for (Collider2D* collider : colliders) {
      if (!collider->isTrigger()) continue;
      for (Collider2D* other : scene.physics.OverlapCollider(*collider)) {
        // Applies the layer matrix to what the query found, so that `expected` holds just the
        // pairs that may be delivered.
        if (scene.physics.GetIgnoreLayerCollision(collider->gameObject().layer(),
                                                  other->gameObject().layer()))
          continue;
        expected.insert(std::minmax(collider->gameObject().name(), other->gameObject().name()));
      }
    }
    // Guards against a hollow pass, in which two empty or nearly empty sets would match.
    ASSERT_GT(expected.size(), 100u);
    for (int step = 0; step < 2; ++step) {
      // Step 1 delivers the pairs as enters and step 2 as stays; clearing in between makes the
      // second step prove the full set anew.
      heard.clear();
      scene.test.Step();
      EXPECT_EQ(heard, expected) << "step " << step;
      // The world counts a pair once, not once per direction, which matches the ordered names in
      // the set.
      EXPECT_EQ(scene.physics.triggerPairCount(), expected.size());
    }
  }
}

// Trigger calls go to the components whose class overrides a hook, also through a base class,
// and to no other.
TEST(TriggerContacts, OnlyComponentsWithHooksTakeCalls) {
  PhysicsScene scene;
  GameObject& sensor = scene.Box("Sensor", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  // The wall spans x from 0 to 1 and the sensor from -0.5 to 0.5, so they overlap from the first
  // step without moving.
  GameObject& wall = scene.Box("Wall", {0.5f, 0.0f}, {1.0f, 1.0f}, false);
  auto& silent = sensor.AddComponent<NoHooks>();
  auto& counter = sensor.AddComponent<StayCounter>();
  auto& recorder = wall.AddComponent<DerivedRecorder>();
  // The answer is there right after the component is added, before any step has run.
  EXPECT_FALSE(silent.takesTriggerCalls());
  EXPECT_TRUE(counter.takesTriggerCalls());
  EXPECT_TRUE(recorder.takesTriggerCalls());
  scene.test.Step(3);
  // Three steps give one enter, which lands in the empty base hook, and two stays.
  EXPECT_EQ(counter.stays, 2);
  EXPECT_EQ(recorder.Count(true, "Sensor"), 1);
  EXPECT_EQ(recorder.Count(false, "Sensor"), 2);
}

}  // namespace
