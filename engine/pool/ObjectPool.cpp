#include "engine/pool/ObjectPool.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr double kTimeEpsilon = 1e-7;
// A dry pool builds one copy more for every this many it has built.
constexpr std::size_t kSpareShare = 4;

}  // namespace

ObjectPool::ObjectPool(World& world) : world_(world) {}

ObjectPool::~ObjectPool() = default;

ObjectPool& ObjectPool::Of(World& world) {
  if (auto* pool = world.GetSubsystem<ObjectPool>()) return *pool;
  return world.AddSubsystem<ObjectPool>(world);
}

Object& ObjectPool::TakeObject(const PoolKey& key, const void* prefab, Builder build, Vec3 position,
                               float rotation, Transform* parent) {
  Pool& pool = PoolFor(key);
  Record* record = PopKept(pool);
  if (record == nullptr) {
    // A pool that runs dry grows with room to spare: the numbers of a battle wander, and a pool
    // that grew by one copy at every new high would be building copies all through it.
    for (std::size_t spare = pool.made / kSpareShare; spare > 0; --spare)
      pool.kept.push_back(Instantiate(prefab, pool, build).object);
    record = &Instantiate(prefab, pool, build);
  }
  record->taken = true;
  record->take = ++lastTake_;
  GameObject& object = *record->object;
  Object& result = *record->result;
  Place(object, position, rotation, parent);
  NotifyTaken(*record);
  return result;
}

ObjectPool::Record* ObjectPool::PopKept(Pool& pool) {
  while (!pool.kept.empty()) {
    GameObject* candidate = pool.kept.back().get();
    pool.kept.pop_back();
    if (candidate == nullptr || candidate->IsDestroyPending()) continue;
    Record* record = Find(*candidate);
    if (record == nullptr || record->taken || record->pool != &pool) continue;
    if (!record->result) {
      // Its prefab component was destroyed on its own; the copy is no longer what Take promises.
      records_.erase(candidate);
      Destroy(*candidate);
      continue;
    }
    return record;
  }
  return nullptr;
}

ObjectPool::Record& ObjectPool::Instantiate(const void* prefab, Pool& pool, Builder build) {
  PruneIfGrown();
  GameObject& holder = Holder(pool);
  // Built under the inactive holder, so it does not wake before it has been placed.
  Object& result = build(prefab, holder.transform());
  GameObject& object = holder.GetChild(holder.childCount() - 1);
  object.SetActive(false);
  ++pool.made;
  Record& record = records_[&object];
  record = Record{};
  record.pool = &pool;
  record.object = Ref<GameObject>(object);
  record.result = Ref<Object>(result);
  return record;
}

void ObjectPool::Place(GameObject& object, Vec3 position, float rotation, Transform* parent) {
  object.SetActive(false);
  Transform& transform = object.transform();
  if (parent != nullptr) {
    transform.SetParent(parent, /*worldPositionStays=*/false);
  } else {
    SceneManager& scenes = world_.scenes();
    Scene& scene =
        scenes.sceneCount() > 0 ? scenes.GetSceneAt(scenes.sceneCount() - 1) : scenes.persistentScene();
    transform.SetParent(nullptr, false);
    scenes.MoveGameObjectToScene(object, scene);
  }
  transform.SetPosition(position);
  transform.SetRotation(rotation);
  object.SetActive(true);
}

void ObjectPool::Return(GameObject& object, float delay) {
  Record* record = Find(object);
  if (record == nullptr) {
    Log::Warning("ObjectPool: \"{}\" was not taken from a pool; destroying it", object.name());
    Destroy(object, delay);
    return;
  }
  if (!record->taken) return;
  if (delay > 0.0f) {
    pending_.push_back({Ref<GameObject>(object), record->take, world_.time().timePrecise() + delay});
    return;
  }
  ReturnNow(*record);
}

int ObjectPool::ReturnAllObjects(const PoolKey& key) {
  const auto it = pools_.find(key.prefab);
  if (it == pools_.end()) return 0;
  const Pool* pool = &it->second;
  // Gathered first: the hooks of a returned copy may take or return others.
  std::vector<std::pair<Ref<GameObject>, std::uint64_t>> handedOut;
  for (const auto& [object, record] : records_) {
    if (record.pool == pool && record.taken && record.object.get() == object) {
      handedOut.emplace_back(record.object, record.take);
    }
  }
  int returned = 0;
  for (const auto& [object, take] : handedOut) {
    GameObject* copy = object.get();
    if (copy == nullptr || copy->IsDestroyPending()) continue;
    Record* record = Find(*copy);
    if (record == nullptr || !record->taken || record->take != take) continue;
    ReturnNow(*record);
    ++returned;
  }
  return returned;
}

void ObjectPool::ReturnNow(Record& record) {
  GameObject& object = *record.object;
  Pool* pool = record.pool;
  record.taken = false;
  if (object.IsDestroyPending()) return;  // it goes anyway; its record expires with it
  if (pool == nullptr) {
    // Its prefab is gone, so nothing can take it again.
    records_.erase(&object);
    Destroy(object);
    return;
  }
  NotifyReturned(record);
  object.SetActive(false);
  object.transform().SetParent(&Holder(*pool).transform(), /*worldPositionStays=*/false);
  pool->kept.emplace_back(object);
}

// A record is erased only once its object is gone or being thrown away, so it stays put while
// the hooks of its live object run, whatever those hooks take or return.
void ObjectPool::NotifyTaken(Record& record) {
  if (!record.poolablesFound) {
    record.poolablesFound = true;
    for (IPoolable* poolable : record.object->GetComponentsInChildren<IPoolable>(/*includeInactive=*/true)) {
      if (auto* component = dynamic_cast<Component*>(poolable)) record.poolables.emplace_back(component);
    }
  }
  for (std::size_t i = 0; i < record.poolables.size(); ++i) {
    if (auto* poolable = dynamic_cast<IPoolable*>(record.poolables[i].get())) poolable->OnTakenFromPool();
  }
}

void ObjectPool::NotifyReturned(Record& record) {
  for (std::size_t i = 0; i < record.poolables.size(); ++i) {
    if (auto* poolable = dynamic_cast<IPoolable*>(record.poolables[i].get())) poolable->OnReturnedToPool();
  }
}

void ObjectPool::BeginFrame(World& world) {
  DropPoolsOfGonePrefabs();
  if (pending_.empty()) return;
  const double now = world.time().timePrecise();
  due_.clear();
  std::size_t waiting = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (!pending_[i].object) continue;
    if (pending_[i].due <= now + kTimeEpsilon) {
      due_.push_back(std::move(pending_[i]));
    } else if (waiting++ != i) {
      pending_[waiting - 1] = std::move(pending_[i]);
    }
  }
  pending_.resize(waiting);
  // Moved out: hooks of the returned objects may ask for more returns.
  std::vector<PendingReturn> due = std::move(due_);
  for (const PendingReturn& pending : due) {
    GameObject* object = pending.object.get();
    if (object == nullptr) continue;
    Record* record = Find(*object);
    if (record != nullptr && record->taken && record->take == pending.take) ReturnNow(*record);
  }
  due.clear();
  due_ = std::move(due);
}

void ObjectPool::PrewarmObjects(const PoolKey& key, const void* prefab, Builder build, int count) {
  Pool& pool = PoolFor(key);
  for (int kept = CountCopies(key, false); kept < count; ++kept) {
    Record& record = Instantiate(prefab, pool, build);
    pool.kept.push_back(record.object);
  }
}

int ObjectPool::CountCopies(const PoolKey& key, bool taken) const {
  const auto it = pools_.find(key.prefab);
  if (it == pools_.end()) return 0;
  const Pool* pool = &it->second;
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const auto& entry) {
    const Record& record = entry.second;
    return record.pool == pool && record.taken == taken && record.object.get() == entry.first &&
           !record.object->IsDestroyPending();
  }));
}

int ObjectPool::PoolCount() const {
  return static_cast<int>(
      std::count_if(pools_.begin(), pools_.end(), [](const auto& entry) { return !entry.first.expired(); }));
}

ObjectPool::Record* ObjectPool::Find(const GameObject& object) {
  auto it = records_.find(&object);
  if (it == records_.end()) return nullptr;
  // A destroyed copy's address may have been reused by an unrelated object.
  if (it->second.object.get() != &object) {
    records_.erase(it);
    return nullptr;
  }
  return &it->second;
}

void ObjectPool::PruneIfGrown() {
  if (records_.size() < pruneAt_) return;
  std::erase_if(records_, [](const auto& entry) { return entry.second.object.get() != entry.first; });
  pruneAt_ = std::max<std::size_t>(64, records_.size() * 2);
}

ObjectPool::Pool& ObjectPool::PoolFor(const PoolKey& key) {
  auto [it, added] = pools_.try_emplace(key.prefab);
  if (added) it->second.name = key.name;
  return it->second;
}

void ObjectPool::DropPoolsOfGonePrefabs() {
  for (auto it = pools_.begin(); it != pools_.end();) {
    if (!it->first.expired()) {
      ++it;
      continue;
    }
    Pool* pool = &it->second;
    for (auto record = records_.begin(); record != records_.end();) {
      if (record->second.pool != pool) {
        ++record;
      } else if (record->second.taken) {
        record->second.pool = nullptr;  // still in use; destroyed when it comes back
        ++record;
      } else {
        record = records_.erase(record);
      }
    }
    if (GameObject* holder = pool->holder.get()) Destroy(*holder);  // and the kept copies under it
    it = pools_.erase(it);
  }
}

GameObject& ObjectPool::Holder(Pool& pool) {
  if (GameObject* holder = pool.holder.get()) return *holder;
  GameObject& holder = Root().CreateChild("[" + pool.name + "]");
  pool.holder = Ref<GameObject>(holder);
  return holder;
}

GameObject& ObjectPool::Root() {
  if (GameObject* root = root_.get()) return *root;
  GameObject& root = world_.scenes().persistentScene().CreateObject("[ObjectPool]");
  root.SetActive(false);
  root_ = Ref<GameObject>(root);
  return root;
}

}  // namespace engine
