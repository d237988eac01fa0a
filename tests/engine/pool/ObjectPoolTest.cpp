/*
 * Exercises the object pool through a component that logs its hooks, so a test can compare the
 * exact order of waking, taking, returning and disabling. The fixture's prefab builds a root with
 * one child; Take hands out a copy and Return puts it back for a later Take. Tests drain the
 * shared journal between phases, so a comparison sees only the hooks of the phase before it.
 * Delayed returns and destruction are checked after stepping the world, which moves its clock by
 * 0.1 s a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/pool/ObjectPool.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::ObjectPool;
using engine::Vec3;
using Journal = std::vector<std::string>;

// Writes its lifecycle and pool hooks into a journal; remembers where it was when enabled.
class Shot : public engine::Component, public engine::IPoolable {
 public:
  Shot(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override {
    // Read here rather than in the test body, because only a position captured inside the hook
    // shows that placement came before waking.
    enabledAt = transform().position();
    Note("OnEnable");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnTakenFromPool() override { Note("Taken"); }
  void OnReturnedToPool() override { Note("Returned"); }

  Vec3 enabledAt;

 private:
  // Entries read like "trail.OnDisable", so one journal can hold the order across root and child.
  void Note(const char* hook) { journal_.push_back(name_ + "." + hook); }
  Journal& journal_;
  std::string name_;
};

struct ObjectPoolTest : ::testing::Test {
  Journal journal;  // outlives the world, whose teardown still calls hooks
  kelvora_test::TestWorld test{0.1f};
  // Bound to the world above it, so it must stay declared after `test`.
  ObjectPool& pool = ObjectPool::Of(test.world());
  // The child gets its component before the root does, yet the tests expect "shot" to wake first:
  // the hook order follows the hierarchy, not the order of the AddComponent calls.
  const engine::Prefab<Shot> prefab{"Shot", [this](GameObject& root) -> Shot& {
                                      root.CreateChild("trail").AddComponent<Shot>(journal, "trail");
                                      return root.AddComponent<Shot>(journal, "shot");
                                    }};

  Journal Drain() {
    Journal drained = std::move(journal);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly
    // before the next phase writes to it.
    journal.clear();
    return drained;
  }
};

TEST_F(ObjectPoolTest, AReusedCopyIsResetThroughItsHooksAndPlacedAgain) {
  EXPECT_EQ(&ObjectPool::Of(test.world()), &pool) << "one pool per world";
  Shot& first = pool.Take(prefab, {1.0f, 2.0f});
  EXPECT_EQ(Drain(), (Journal{"shot.Awake", "shot.OnEnable", "trail.Awake", "trail.OnEnable", "shot.Taken",
                              "trail.Taken"}));
  EXPECT_EQ(first.enabledAt, (Vec3{1.0f, 2.0f})) << "placed before it wakes";
  EXPECT_EQ(&first.gameObject().scene(), &test.scene());
  EXPECT_EQ(first.gameObject().parent(), nullptr);

  GameObject& object = first.gameObject();
  // Leaves the copy altered before it goes back: the next Take must overwrite the position, while
  // the scale is expected to survive.
  object.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  object.transform().SetPosition({9.0f, 9.0f});
  pool.Return(object);
  // The pool hooks come before OnDisable, so a component handles its return while it is still
  // enabled.
  EXPECT_EQ(Drain(), (Journal{"shot.Returned", "trail.Returned", "shot.OnDisable", "trail.OnDisable"}));
  EXPECT_FALSE(object.activeInHierarchy());
  EXPECT_EQ(&object.scene(), &test.world().scenes().persistentScene()) << "kept away from scene unloads";
  EXPECT_EQ(pool.AvailableCount(prefab), 1);
  EXPECT_EQ(pool.ActiveCount(prefab), 0);

  pool.Return(object);
  EXPECT_TRUE(Drain().empty()) << "returning a kept copy does nothing";

  Shot& again = pool.Take(prefab, {5.0f, 6.0f}, 30.0f);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(Drain(), (Journal{"shot.OnEnable", "trail.OnEnable", "shot.Taken", "trail.Taken"}))
      << "no second Awake";
  EXPECT_EQ(again.enabledAt, (Vec3{5.0f, 6.0f}));
  EXPECT_FLOAT_EQ(object.transform().rotation(), 30.0f);
  EXPECT_EQ(object.transform().localScale(), (Vec3{2.0f, 2.0f, 2.0f})) << "scale is the caller's to set";
  EXPECT_EQ(&object.scene(), &test.scene());

  Shot& second = pool.Take(prefab, {});
  EXPECT_NE(&second, &first) << "a copy in use is never handed out twice";
  EXPECT_EQ(pool.ActiveCount(prefab), 2);
  // One copy had been built when this Take found none kept; a quarter of one rounds down to zero,
  // so no spare appears.
  EXPECT_EQ(pool.AvailableCount(prefab), 0);
}

TEST_F(ObjectPoolTest, ACopyTakenUnderAParentGetsWorldPlacementAndKeepsItsLocalScale) {
  GameObject& parent = test.CreateObject("parent");
  parent.transform().SetPosition({10.0f, 0.0f});
  parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  // The position is in world space: under a parent at (10, 0) scaled by 2, world (12, 4) means
  // local (1, 2). The local scale stays 1, so the copy appears at twice its size.
  Shot& shot = pool.Take(prefab, {12.0f, 4.0f}, 0.0f, &parent.transform());
  EXPECT_EQ(shot.gameObject().parent(), &parent);
  EXPECT_EQ(shot.transform().position(), (Vec3{12.0f, 4.0f}));
  EXPECT_EQ(shot.enabledAt, (Vec3{12.0f, 4.0f}));
  EXPECT_EQ(shot.transform().localScale(), (Vec3{1.0f, 1.0f, 1.0f}));

  pool.Return(shot.gameObject());
  Shot& reused = pool.Take(prefab, {3.0f, 3.0f});
  EXPECT_EQ(&reused, &shot);
  EXPECT_EQ(reused.gameObject().parent(), nullptr) << "no parent given: a root of the latest scene";
  EXPECT_EQ(&reused.gameObject().scene(), &test.scene());
}

TEST_F(ObjectPoolTest, ADelayedReturnWaitsForScaledTimeAndAStaleOneIsDropped) {
  GameObject& object = pool.Take(prefab, {}).gameObject();
  pool.Return(object, 0.5f);
  // Four steps make 0.4 s, just short of the 0.5 s delay; the single step after the freeze
  // completes it.
  test.Step(4);
  EXPECT_TRUE(object.activeInHierarchy());
  EXPECT_EQ(pool.ActiveCount(prefab), 1) << "pending returns still count as handed out";
  test.time().SetTimeScale(0.0f);
  test.Step(10);
  EXPECT_TRUE(object.activeInHierarchy()) << "a frozen clock holds the return";
  test.time().SetTimeScale(1.0f);
  // Discards the hooks of the Take, so that the next comparison holds those of the return alone.
  Drain();
  test.Step();
  EXPECT_FALSE(object.activeInHierarchy());
  EXPECT_EQ(Drain(), (Journal{"shot.Returned", "trail.Returned", "shot.OnDisable", "trail.OnDisable"}));

  // Returned early and taken again: the earlier, slower return must not take it back.
  pool.Take(prefab, {});
  pool.Return(object, 0.3f);
  pool.Return(object, 1.0f);
  pool.Return(object);
  EXPECT_EQ(&pool.Take(prefab, {}).gameObject(), &object);
  // 1.2 s passes both the 0.3 s and the 1.0 s delay, so either leftover return would have shown
  // itself.
  test.Step(12);
  EXPECT_TRUE(object.activeInHierarchy());
  EXPECT_EQ(pool.ActiveCount(prefab), 1);
}

TEST_F(ObjectPoolTest, ReturnAllBringsBackEveryHandedOutCopyOfOnePrefabOnly) {
  const engine::Prefab<Shot> other{
      "Other", [this](GameObject& root) -> Shot& { return root.AddComponent<Shot>(journal, "other"); }};
  GameObject& flying = pool.Take(prefab, {}).gameObject();
  GameObject& pending = pool.Take(prefab, {}).gameObject();
  GameObject& dying = pool.Take(prefab, {}).gameObject();
  pool.Return(pool.Take(prefab, {}).gameObject());  // already kept
  GameObject& unrelated = pool.Take(other, {}).gameObject();
  pool.Return(pending, 0.5f);
  engine::Destroy(dying);
  Drain();

  // Four copies were taken, but one is already kept and one has been destroyed, which leaves two
  // to bring back.
  EXPECT_EQ(pool.ReturnAll(prefab), 2) << "the flying copy and the one whose return was pending";
  EXPECT_FALSE(flying.activeInHierarchy());
  EXPECT_FALSE(pending.activeInHierarchy());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "shot.Returned"), 2) << "each through its hooks";
  EXPECT_EQ(pool.ActiveCount(prefab), 0);
  EXPECT_TRUE(unrelated.activeInHierarchy()) << "another prefab's copies stay out";
  EXPECT_EQ(pool.ActiveCount(other), 1);
  EXPECT_EQ(pool.ReturnAll(prefab), 0);

  // The pending return was for the copy's last life: taken again, it stays out.
  for (int i = 0; i < 3; ++i) pool.Take(prefab, {});
  // Three copies are kept by now: the two from ReturnAll and the one returned at the start. Three
  // takes use them all, so this one must be out again whatever order the pool picks.
  ASSERT_TRUE(pending.activeInHierarchy());
  test.Step(8);
  EXPECT_TRUE(pending.activeInHierarchy());
  EXPECT_EQ(pool.ActiveCount(prefab), 3);
}

TEST_F(ObjectPoolTest, ReturningAnObjectThatWasNeverTakenDestroysItWithAWarning) {
  engine::LogCapture log;
  // A Ref turns false once its object is destroyed, so the test can ask about an object that may
  // be gone, which a plain reference would not allow.
  engine::Ref<GameObject> stray = &test.CreateObject("stray");
  engine::Ref<GameObject> late = &test.CreateObject("late");
  pool.Return(*stray);
  pool.Return(*late, 0.3f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "ObjectPool: \"stray\" was not taken from a pool; destroying it"));
  // Both warnings are there before any step, so a delayed return warns when it is called, not when
  // it falls due.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2);
  test.Step();
  EXPECT_FALSE(stray);
  EXPECT_TRUE(late);
  // With the step before, this makes 0.3 s, the whole delay of `late`.
  test.Step(2);
  EXPECT_FALSE(late);
}

TEST_F(ObjectPoolTest, CopiesDestroyedByOtherMeansAreForgotten) {
  const int scene = 7;
  test.world().scenes().RegisterScene(scene, "Level", [](engine::Scene&) {});
  test.world().scenes().LoadScene(scene);

  engine::Ref<GameObject> inUse = &pool.Take(prefab, {}).gameObject();
  engine::Ref<GameObject> destroyed = &pool.Take(prefab, {}).gameObject();
  engine::Ref<GameObject> kept = &pool.Take(prefab, {}).gameObject();
  EXPECT_EQ(inUse->scene().buildIndex(), scene);
  pool.Return(*kept);
  pool.Return(*destroyed, 1.0f);
  engine::Destroy(*destroyed);
  // The 1 is not the build index, which is 7 for this scene.
  test.world().scenes().UnloadSceneAsync(1);
  // Runs past the 1.0 s return still pending for the destroyed copy, which must then come to
  // nothing.
  test.Step(12);

  EXPECT_FALSE(inUse) << "a copy in use goes with its scene";
  EXPECT_FALSE(destroyed);
  ASSERT_TRUE(kept) << "a kept copy survives the unload";
  EXPECT_EQ(pool.ActiveCount(prefab), 0);
  EXPECT_EQ(pool.AvailableCount(prefab), 1);

  engine::Destroy(*kept);
  test.Step();
  EXPECT_EQ(pool.AvailableCount(prefab), 0);
  Drain();
  Shot& fresh = pool.Take(prefab, {});
  EXPECT_EQ(Drain().front(), "shot.Awake") << "a new copy replaces the lost ones";
  EXPECT_EQ(&fresh.gameObject().scene(), &test.scene());
}

TEST_F(ObjectPoolTest, PrewarmedCopiesWaitAsleepUntilTaken) {
  pool.Prewarm(prefab, 3);
  pool.Prewarm(prefab, 2);
  // Prewarming tops up to a number rather than adding to it: 3 and then 2 leave 3, not 5.
  EXPECT_EQ(pool.AvailableCount(prefab), 3);
  EXPECT_TRUE(journal.empty()) << "nothing wakes before it is taken";
  pool.Take(prefab, {1.0f, 1.0f});
  EXPECT_EQ(Drain(), (Journal{"shot.Awake", "shot.OnEnable", "trail.Awake", "trail.OnEnable", "shot.Taken",
                              "trail.Taken"}));
  EXPECT_EQ(pool.AvailableCount(prefab), 2);
  EXPECT_EQ(pool.ActiveCount(prefab), 1);
}

// A pool that runs dry builds a quarter of what it has built more, asleep, so a number in flight
// that keeps creeping up does not build a copy at every new high.
TEST_F(ObjectPoolTest, ADryPoolGrowsWithRoomToSpare) {
  const struct {
    int taken;  // all held at once
    int built;  // copies afterwards, taken and kept
  } cases[] = {{3, 3}, {4, 4}, {5, 6}, {8, 8}, {9, 11}, {20, 23}};
  // For nine taken: the first four are built singly, the fifth adds one spare (6 built), the
  // seventh another (8), and the ninth adds 8 / 4 = 2, which gives 11.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taken);
    // A new world for each row, so that its pool starts with nothing built.
    kelvora_test::TestWorld world{0.1f};
    ObjectPool& own = ObjectPool::Of(world.world());
    for (int i = 0; i < c.taken; ++i) own.Take(prefab, {});
    EXPECT_EQ(own.ActiveCount(prefab), c.taken);
    EXPECT_EQ(own.ActiveCount(prefab) + own.AvailableCount(prefab), c.built);
  }
  journal.clear();
}

// A prefab's storage freed and reused by a prefab of another type: its address says nothing about
// which pool it belongs to.
TEST_F(ObjectPoolTest, APrefabBuiltWhereAFreedOneWasGetsCopiesOfItsOwn) {
  struct Marker : engine::Component {};
  using First = engine::Prefab<Shot>;
  using Second = engine::Prefab<Marker>;
  // Large enough and aligned for either type, so both prefabs can occupy the very same address in
  // turn.
  alignas(First) alignas(Second) std::byte storage[std::max(sizeof(First), sizeof(Second))];

  auto* first = new (storage)
      First("First", [this](GameObject& root) -> Shot& { return root.AddComponent<Shot>(journal, "first"); });
  engine::Ref<GameObject> kept = &pool.Take(*first, {}).gameObject();
  engine::Ref<GameObject> inUse = &pool.Take(*first, {}).gameObject();
  pool.Return(*kept);
  // Ends the first prefab while one of its copies is kept and another is in use; the two cases are
  // handled differently below.
  first->~First();

  auto* second =
      new (storage) Second("Second", [](GameObject& root) -> Marker& { return root.AddComponent<Marker>(); });
  // A pool found by address alone would offer the kept Shot copy here, where a Marker is expected.
  Marker& taken = pool.Take(*second, {});
  EXPECT_EQ(taken.gameObject().GetComponent<Marker>(), &taken);
  EXPECT_EQ(taken.gameObject().GetComponent<Shot>(), nullptr);
  EXPECT_EQ(taken.gameObject().name(), "Second");

  test.Step();
  EXPECT_FALSE(kept) << "kept copies of a prefab that is gone are destroyed";
  // Only the second prefab's pool is counted, although a copy of the first is still in use.
  EXPECT_EQ(pool.PoolCount(), 1);
  ASSERT_TRUE(inUse) << "a copy in use stays where it is";
  pool.Return(*inUse);
  test.Step();
  EXPECT_FALSE(inUse) << "and goes when it comes back, since nothing can take it again";
  EXPECT_EQ(pool.AvailableCount(*second), 0);
  EXPECT_EQ(pool.ActiveCount(*second), 1);
  // Placement new leaves destruction to the caller, and the pool queries above still need the
  // prefab alive.
  second->~Second();
}

}  // namespace
