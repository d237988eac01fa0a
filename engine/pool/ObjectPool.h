#pragma once

#include <cassert>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Subsystem.h"
#include "engine/pool/IPoolable.h"

namespace engine {

class Scene;
class World;

// Copies of prefabs handed out and taken back instead of being created and destroyed. A pool holds
// its prefab's alive token, not its address: a prefab built where a freed one was gets a pool of
// its own. Once a prefab is gone its pool is dropped at the start of the next frame: the kept
// copies are destroyed, and copies still handed out are destroyed when they are returned.
//
// Kept copies are inactive children of a hidden, inactive object in the persistent scene, so a
// scene unload never destroys them. A taken copy lives where it was put: under `parent`, or at
// the root of the most recently loaded scene, and goes with that scene like any other object.
// A copy destroyed by other means is simply forgotten.
class ObjectPool final : public Subsystem {
 public:
  explicit ObjectPool(World& world);
  ~ObjectPool() override;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // The world's pool, created on first use.
  static ObjectPool& Of(World& world);

  // Reuses a kept copy of `prefab` or instantiates one, moves it under `parent` (keeping its local
  // scale), sets its world position and rotation, activates it (Awake the first time, OnEnable)
  // and then calls OnTakenFromPool on its IPoolable components (those of the object and its
  // children present when it was first taken).
  template <class T>
  T& Take(const Prefab<T>& prefab, Vec3 position, float rotation = 0.0f, Transform* parent = nullptr) {
    Object& taken = TakeObject(Key(prefab), &prefab, &Build<T>, position, rotation, parent);
    assert(dynamic_cast<T*>(&taken) != nullptr && "a pooled copy is not of its prefab's type");
    return static_cast<T&>(taken);
  }

  // Calls OnReturnedToPool on the object's IPoolable components, deactivates it (OnDisable) and
  // keeps it for reuse. With a delay this happens once `delay` seconds of scaled time have
  // passed, at the start of that frame; the earliest pending return wins, and a return that is
  // still pending when the copy has already come back (and perhaps been taken again) is dropped.
  // Returning a kept copy does nothing; an object that did not come from a pool is destroyed
  // (after the delay) with a warning.
  void Return(GameObject& object, float delay = 0.0f);

  // Returns at once every copy of `prefab` that is handed out (pending delayed returns of them
  // are dropped); copies being destroyed are left to go. Returns how many came back.
  template <class T>
  int ReturnAll(const Prefab<T>& prefab) {
    return ReturnAllObjects(Key(prefab));
  }

  // Builds copies until at least `count` are kept; they wake when first taken.
  template <class T>
  void Prewarm(const Prefab<T>& prefab, int count) {
    PrewarmObjects(Key(prefab), &prefab, &Build<T>, count);
  }

  // Pools whose prefab still exists.
  int PoolCount() const;

  // Copies kept for reuse, and copies handed out (including those whose return is pending).
  template <class T>
  int AvailableCount(const Prefab<T>& prefab) const {
    return CountCopies(Key(prefab), false);
  }
  template <class T>
  int ActiveCount(const Prefab<T>& prefab) const {
    return CountCopies(Key(prefab), true);
  }

  void BeginFrame(World& world) override;

 private:
  using Builder = Object& (*)(const void* prefab, Transform& holder);
  struct PoolKey {
    std::weak_ptr<const void> prefab;
    const std::string& name;
  };

  template <class T>
  static PoolKey Key(const Prefab<T>& prefab) {
    return {prefab.AliveToken(), prefab.name()};
  }

  template <class T>
  static Object& Build(const void* prefab, Transform& holder) {
    return static_cast<const Prefab<T>*>(prefab)->Instantiate(holder);
  }

  struct Pool;
  struct Record {
    Pool* pool = nullptr;  // null once the prefab is gone: the copy is destroyed when returned
    Ref<GameObject> object;
    Ref<Object> result;  // what Take hands back: the prefab's component (or the object)
    std::uint64_t take = 0;
    bool taken = false;
    // Found once, when first taken (after Awake), so reuse allocates nothing.
    std::vector<Ref<Component>> poolables;
    bool poolablesFound = false;
  };
  struct Pool {
    std::string name;
    Ref<GameObject> holder;
    std::vector<Ref<GameObject>> kept;
    std::size_t made = 0;  // copies built, whatever became of them
  };
  struct PendingReturn {
    Ref<GameObject> object;
    std::uint64_t take;
    double due;
  };

  // Ordered by the token's owner, which no other prefab can share while the pool holds the token.
  using Pools = std::map<std::weak_ptr<const void>, Pool, std::owner_less<>>;

  Object& TakeObject(const PoolKey& key, const void* prefab, Builder build, Vec3 position, float rotation,
                     Transform* parent);
  void PrewarmObjects(const PoolKey& key, const void* prefab, Builder build, int count);
  int ReturnAllObjects(const PoolKey& key);
  int CountCopies(const PoolKey& key, bool taken) const;

  Record* Find(const GameObject& object);
  Record* PopKept(Pool& pool);
  Record& Instantiate(const void* prefab, Pool& pool, Builder build);
  void Place(GameObject& object, Vec3 position, float rotation, Transform* parent);
  void ReturnNow(Record& record);
  static void NotifyTaken(Record& record);
  static void NotifyReturned(Record& record);
  Pool& PoolFor(const PoolKey& key);
  void DropPoolsOfGonePrefabs();
  GameObject& Holder(Pool& pool);
  GameObject& Root();
  void PruneIfGrown();

  World& world_;
  Ref<GameObject> root_;
  Pools pools_;
  std::unordered_map<const GameObject*, Record> records_;
  std::vector<PendingReturn> pending_;
  std::vector<PendingReturn> due_;
  std::uint64_t lastTake_ = 0;
  std::size_t pruneAt_ = 64;
};

}  // namespace engine
