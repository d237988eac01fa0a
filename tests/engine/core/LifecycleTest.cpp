#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

// Writes every hook it receives into a shared journal as "<name>.<hook>".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(name_ + "." + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
};

using Journal = std::vector<std::string>;

Journal Without(const Journal& journal, const std::string& hook) {
  Journal kept;
  for (const auto& line : journal) {
    if (line.find(hook) == std::string::npos) kept.push_back(line);
  }
  return kept;
}

TEST(Lifecycle, HooksRunInFrameOrder) {
  Journal journal;                      // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test(0.02f);  // one fixed step per frame
  test.CreateObject().AddComponent<Recorder>(journal, "a");
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
  journal.clear();
  test.Step();
  EXPECT_EQ(journal, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  journal.clear();
  test.Step();
  EXPECT_EQ(journal, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectIsNotAwakenedUntilActivated) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  GameObject& parent = test.CreateObject("parent");
  parent.SetActive(false);
  GameObject& child = parent.CreateChild("child");
  child.AddComponent<Recorder>(journal, "c");
  test.Step();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
  journal.clear();
  parent.SetActive(false);
  EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
  journal.clear();
  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"c.OnEnable"})) << "Awake runs once";
}

TEST(Lifecycle, EnablingTwiceCallsOnEnableOnce) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  auto& recorder = test.CreateObject().AddComponent<Recorder>(journal, "a");
  recorder.SetEnabled(true);
  recorder.SetEnabled(true);
  recorder.SetEnabled(false);
  recorder.SetEnabled(false);
  recorder.SetEnabled(true);
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  auto& recorder = test.CreateObject().AddComponent<Recorder>(journal, "a");
  recorder.SetEnabled(false);
  journal.clear();
  test.Step(3);
  EXPECT_TRUE(journal.empty());
  recorder.SetEnabled(true);
  test.Step();
  EXPECT_EQ(Without(journal, "FixedUpdate"), (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  GameObject& object = test.CreateObject("doomed");
  object.AddComponent<Recorder>(journal, "a");
  object.CreateChild("child").AddComponent<Recorder>(journal, "b");
  Ref<GameObject> ref(object);
  test.Step();
  journal.clear();

  engine::Destroy(object);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  EXPECT_TRUE(journal.empty());
  test.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Without(journal, "FixedUpdate"),
            (Journal{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "b.OnDisable",
                     "a.OnDestroy", "b.OnDestroy"}));
  EXPECT_EQ(test.scene().rootCount(), 0u);
}

TEST(Lifecycle, DelayedDestroyWaitsScaledSeconds) {
  kelvora_test::TestWorld test(0.1f);
  GameObject& object = test.CreateObject();
  Ref<GameObject> ref(object);
  engine::Destroy(object, 0.5f);
  test.Step(4);
  EXPECT_TRUE(ref);
  test.time().SetTimeScale(0.0f);
  test.Step(10);
  EXPECT_TRUE(ref) << "a frozen clock holds the destroy back";
  test.time().SetTimeScale(1.0f);
  test.Step();
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  GameObject& object = test.CreateObject();
  auto& recorder = object.AddComponent<Recorder>(journal, "a");
  Ref<Recorder> ref(recorder);
  test.Step();
  journal.clear();
  engine::Destroy(recorder);
  test.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(object.componentCount(), 0u);
  EXPECT_EQ(Without(journal, "FixedUpdate"),
            (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

// Look-ups are kept between calls, so they must follow every change of the components: one added
// after a miss, one destroyed after a hit, a base asked for after its derived type.
TEST(Lifecycle, GetComponentFollowsComponentsAddedAndDestroyed) {
  Journal journal;
  kelvora_test::TestWorld test;
  GameObject& object = test.CreateObject();
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  auto& first = object.AddComponent<Recorder>(journal, "a");
  EXPECT_EQ(object.GetComponent<Recorder>(), &first);
  EXPECT_EQ(object.GetComponent<Component>(), &first);
  auto& second = object.AddComponent<Recorder>(journal, "b");
  EXPECT_EQ(object.GetComponent<Recorder>(), &first);
  engine::Destroy(first);
  test.Step();
  EXPECT_EQ(object.GetComponent<Recorder>(), &second);
  EXPECT_EQ(object.GetComponent<Component>(), &second);
  engine::Destroy(second);
  test.Step();
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, NeverAwakenedComponentGetsNoOnDestroy) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  GameObject& object = test.CreateObject();
  object.SetActive(false);
  object.AddComponent<Recorder>(journal, "a");
  engine::Destroy(object);
  test.Step();
  EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, RefExpiresWithItsTargetAndComparesByTarget) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  GameObject& object = test.CreateObject();
  auto& recorder = object.AddComponent<Recorder>(journal, "a");
  Ref<Component> asBase(recorder);
  Ref<Recorder> typed = engine::RefCast<Recorder>(asBase);
  EXPECT_EQ(typed.get(), &recorder);
  EXPECT_TRUE(asBase == typed);
  Ref<Recorder> empty;
  EXPECT_FALSE(empty);
  engine::Destroy(object);
  test.Step();
  EXPECT_FALSE(asBase);
  EXPECT_FALSE(typed);
  EXPECT_TRUE(typed == empty) << "an expired reference equals an empty one";
}

TEST(Lifecycle, LiveWalksTheTargetsStillThereInListOrder) {
  kelvora_test::TestWorld test;
  GameObject& a = test.CreateObject("a");
  GameObject& b = test.CreateObject("b");
  GameObject& c = test.CreateObject("c");
  const std::vector<Ref<GameObject>> refs{&a, &b, nullptr, &c};
  engine::Destroy(b);
  test.Step();
  std::vector<std::string> names;
  for (const GameObject* object : engine::Live(refs)) names.push_back(object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
}

TEST(Lifecycle, PrefabIsAwakenedOnlyWhenComplete) {
  int childrenSeenInAwake = -1;
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  struct Probe : Component {
    int* seen = nullptr;
    void Awake() override { *seen = static_cast<int>(gameObject().childCount()); }
  };
  const engine::Prefab<Probe> prefab("Thing", [&](GameObject& root) -> Probe& {
    auto& probe = root.AddComponent<Probe>();
    probe.seen = &childrenSeenInAwake;
    root.CreateChild("part").AddComponent<Recorder>(journal, "part");
    EXPECT_TRUE(journal.empty()) << "nothing wakes while the prefab is built";
    return probe;
  });
  Probe& probe = prefab.Instantiate(test.scene(), {1.0f, 2.0f});
  EXPECT_EQ(childrenSeenInAwake, 1);
  EXPECT_EQ(journal, (Journal{"part.Awake", "part.OnEnable"}));
  EXPECT_EQ(probe.transform().position(), (engine::Vec3{1.0f, 2.0f}));

  journal.clear();
  GameObject& holder = test.CreateObject("holder");
  Probe& nested = prefab.Instantiate(holder.transform());
  EXPECT_EQ(nested.gameObject().parent(), &holder);
  EXPECT_TRUE(nested.gameObject().activeInHierarchy());
}

TEST(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  struct Spawner : Component {
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      gameObject().AddComponent<Recorder>(*journal, "late");
    }
  };
  test.CreateObject().AddComponent<Spawner>().journal = &journal;
  test.Step();
  EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
  journal.clear();
  test.Step();
  EXPECT_EQ(Without(journal, "FixedUpdate"), (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

// A component that rests keeps its place among the others: woken from an Update before its
// own, it runs in that same frame, in the order it had; resting hooks are skipped one by one.
TEST(Lifecycle, ARestingHookIsSkippedAndWakesInItsOwnPlace) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  struct Waker : Component {
    Component* sleeper = nullptr;
    bool wake = false;
    void Update() override {
      if (wake) sleeper->SetTicking(kUpdate, true);
    }
  };
  Waker& waker = test.CreateObject("waker").AddComponent<Waker>();
  Recorder& b = test.CreateObject("b").AddComponent<Recorder>(journal, "b");
  test.CreateObject("c").AddComponent<Recorder>(journal, "c");
  waker.sleeper = &b;
  test.Step();
  journal.clear();

  b.SetTicking(Component::kUpdate, false);
  test.Step();
  EXPECT_EQ(Without(journal, "FixedUpdate"), (Journal{"c.Update", "b.LateUpdate", "c.LateUpdate"}));
  journal.clear();

  // Woken by a component walked before it, it runs this frame, in its place before c.
  waker.wake = true;
  test.Step();
  EXPECT_EQ(Without(journal, "FixedUpdate"),
            (Journal{"b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}));
  journal.clear();

  // A rest outlasts disabling and enabling.
  waker.wake = false;
  b.SetTicking(Component::kUpdate, false);
  b.SetEnabled(false);
  b.SetEnabled(true);
  journal.clear();
  test.Step();
  EXPECT_EQ(Without(journal, "FixedUpdate"), (Journal{"c.Update", "c.LateUpdate", "b.LateUpdate"}));
}

// Roots come and go many times a frame (pooled objects); the scene keeps them in the order they
// became roots, however many leave.
TEST(Lifecycle, RootsKeepTheirOrderWhileManyComeAndGo) {
  kelvora_test::TestWorld test;
  // Built with append: GCC 12 warns falsely about "r" + std::to_string(i) in optimised builds.
  const auto name = [](int i) {
    std::string text = std::to_string(i);
    text.insert(text.begin(), 'r');
    return text;
  };
  GameObject& holder = test.CreateObject("holder");
  std::vector<GameObject*> made;
  for (int i = 0; i < 100; ++i) made.push_back(&test.CreateObject(name(i)));
  // Every other one goes under the holder, then half of those come back as roots.
  for (int i = 0; i < 100; i += 2)
    made[static_cast<std::size_t>(i)]->transform().SetParent(&holder.transform());
  for (int i = 0; i < 100; i += 4) made[static_cast<std::size_t>(i)]->transform().SetParent(nullptr);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < test.scene().rootCount(); ++i) names.push_back(test.scene().GetRoot(i).name());
  std::vector<std::string> expected{"holder"};
  for (int i = 1; i < 100; i += 2) expected.push_back(name(i));
  for (int i = 0; i < 100; i += 4) expected.push_back(name(i));
  EXPECT_EQ(names, expected);
  EXPECT_EQ(holder.childCount(), 25u);
  // Destroying roots leaves the others in order too.
  for (int i = 1; i < 100; i += 2) test.world().Destroy(*made[static_cast<std::size_t>(i)]);
  test.Step();
  ASSERT_EQ(test.scene().rootCount(), 26u);
  EXPECT_EQ(test.scene().GetRoot(1).name(), "r0");
  EXPECT_EQ(test.scene().GetRoot(25).name(), "r96");
}

TEST(Transform, WorldPositionFollowsParentAndSurvivesReparenting) {
  kelvora_test::TestWorld test;
  GameObject& parent = test.CreateObject("parent");
  parent.transform().SetLocalPosition({10.0f, 0.0f});
  parent.transform().SetLocalRotation(90.0f);
  parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  GameObject& child = parent.CreateChild("child");
  child.transform().SetLocalPosition({1.0f, 0.0f});
  const engine::Vec3 world = child.transform().position();
  EXPECT_NEAR(world.x, 10.0f, 1e-5f);
  EXPECT_NEAR(world.y, 2.0f, 1e-5f);

  child.transform().SetParent(nullptr);
  EXPECT_NEAR(child.transform().position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(child.transform().position().y, 2.0f, 1e-5f);
  EXPECT_NEAR(child.transform().lossyScale().x, 2.0f, 1e-5f);
  EXPECT_EQ(parent.childCount(), 0u);
  EXPECT_EQ(test.scene().rootCount(), 2u);
}

TEST(Transform, ReparentingUnderInactiveParentDisables) {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test;
  GameObject& hidden = test.CreateObject("hidden");
  hidden.SetActive(false);
  GameObject& object = test.CreateObject("object");
  object.AddComponent<Recorder>(journal, "a");
  journal.clear();
  object.transform().SetParent(&hidden.transform());
  EXPECT_EQ(journal, (Journal{"a.OnDisable"}));
}

}  // namespace

namespace {

// A subsystem that adds another one the first time it runs, as pools and tweens do on first use.
struct Spawning : engine::Subsystem {
  explicit Spawning(bool spawnsOnFirstRun) : spawns(spawnsOnFirstRun) {}
  bool spawns;
  int fixedSteps = 0;
  void FixedStep(engine::World& world, float) override {
    if (++fixedSteps == 1 && spawns) world.AddSubsystem<Spawning>(false);
  }
};

TEST(World, SubsystemAddedDuringAStepIsSafeAndRunsFromThen) {
  kelvora_test::TestWorld test(0.02f);
  auto& first = test.world().AddSubsystem<Spawning>(true);
  for (int i = 0; i < 20; ++i) test.world().AddSubsystem<Spawning>(false);  // the list must grow
  test.Step(3);
  EXPECT_EQ(first.fixedSteps, 3);
  EXPECT_EQ(test.world().GetSubsystem<Spawning>(), &first);
}

}  // namespace
