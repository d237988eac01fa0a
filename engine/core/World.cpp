/*
 * Runs the game a frame at a time and keeps the lists that a frame walks. Components may enter and
 * leave those lists through AddLive and RemoveLive even from a hook being run, so walks go by
 * index, entries that leave are blanked in place, and the gaps close only once no walk is under
 * way. Destruction is put off too: Destroy only queues weak refs, and FlushDestroys frees the
 * targets at the end of Step.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <bit>

namespace engine {

World::World() : routines_(time_), scenes_(std::make_unique<SceneManager>(*this)) {}

// Subsystems go last, so OnDestroy hooks run by the two calls before can still use them.
World::~World() {
  scenes_->UnloadEverything();
  FlushDestroys();
  subsystems_.clear();
}

void World::NotifyApplicationQuitting() {
  if (quitNotified_) return;
  // Set before the signal, so a listener that calls back in here does not raise it twice.
  quitNotified_ = true;
  applicationQuitting_.Invoke();
}

void World::AddLive(Component& component) {
  for (int list = 0; list < Component::kFrameHookCount; ++list) {
    const unsigned hook = 1u << list;
    if ((component.frameHooks_ & hook) == 0) continue;
    LiveList& live = live_[list];
    component.liveIndex_[list] = live.components.size();
    live.components.push_back(&component);
    live.ticking.push_back((component.resting_ & hook) == 0 ? 1 : 0);
    ++live.count;
  }
  ++liveCount_;
  if (!component.started_) pendingStart_.emplace_back(&component);
}

void World::RemoveLive(Component& component) {
  for (int list = 0; list < Component::kFrameHookCount; ++list) {
    if ((component.frameHooks_ & (1u << list)) == 0) continue;
    LiveList& live = live_[list];
    // Blanked, not erased: erasing would shift later entries under a running walk and falsify
    // their stored indexes. The zero flag must go with the null, because ForEachStarted tests only
    // the flag before it dereferences.
    live.components[component.liveIndex_[list]] = nullptr;
    live.ticking[component.liveIndex_[list]] = 0;
    --live.count;
  }
  --liveCount_;
}

// A resting component keeps its place, so it wakes where it was in the order; the walks only
// read the flags of the rest, not the components.
void World::SetTicking(Component& component, Component::FrameHook hook, bool ticking) {
  // A hook is a single bit and its position is the list's index: 4 gives list 2.
  const int list = std::countr_zero(static_cast<unsigned>(hook));
  live_[list].ticking[component.liveIndex_[list]] = ticking ? 1 : 0;
}

void World::CompactLive(int list) {
  LiveList& live = live_[list];
  // Entries may move only when no walk is running, nested ones included. A count equal to the size
  // means there are no gaps.
  if (liveWalkers_ != 0 || live.components.size() == live.count) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < live.components.size(); ++i) {
    Component* component = live.components[i];
    if (component == nullptr) continue;
    component->liveIndex_[list] = kept;
    live.ticking[kept] = live.ticking[i];
    live.components[kept++] = component;
  }
  live.components.resize(kept);
  live.ticking.resize(kept);
}

void World::RunStarts() {
  // Start may enable further components; they start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    // A component disabled before its turn stays queued; going live again queues it a second time,
    // and started_ makes the second entry do nothing.
    Component* component = pendingStart_[i].get();
    if (component == nullptr || component->started_ || !component->live_) continue;
    component->started_ = true;
    component->Start();
  }
  std::erase_if(pendingStart_, [](const Ref<Component>& ref) { return !ref || ref->started_; });
}

template <class Hook>
void World::ForEachStarted(Component::FrameHook which, Hook hook) {
  const int list = std::countr_zero(static_cast<unsigned>(which));
  ++liveWalkers_;
  // The count is fixed here, so components that go live during the walk wait for the next one.
  // live_[list] is looked up afresh at each turn because such an addition may reallocate the
  // vectors.
  const std::size_t count = live_[list].components.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (live_[list].ticking[i] == 0) continue;
    Component* component = live_[list].components[i];
    // A component that went live after this frame's RunStarts gets no hook until its Start has
    // run, next frame at the earliest.
    if (component->started_) hook(*component);
  }
  --liveWalkers_;
  CompactLive(list);
}

template <class Call>
void World::ForEachSubsystem(Call call) {
  // By index: a subsystem created on first use (a pool, the tweener) may be added mid-walk.
  for (std::size_t i = 0; i < subsystems_.size(); ++i) call(*subsystems_[i]);
}

void World::Step(float unscaledSeconds, bool render) {
  time_.BeginFrame(unscaledSeconds);
  ForEachSubsystem([this](Subsystem& subsystem) { subsystem.BeginFrame(*this); });
  scenes_->Advance();
  RunStarts();

  fixedAccumulator_ += time_.deltaTime();
  const float step = time_.fixedDeltaTime();
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The 1e-6 stops
  // rounding from putting off a step that is due, and can leave the accumulator slightly below
  // zero. A step of zero would never end the loop, hence the first test.
  while (step > 0.0f && fixedAccumulator_ + 1e-6 >= step) {
    fixedAccumulator_ -= step;
    ForEachSubsystem([this, step](Subsystem& subsystem) { subsystem.FixedStep(*this, step); });
    ForEachStarted(Component::kFixedUpdate, [](Component& component) { component.FixedUpdate(); });
  }

  ForEachStarted(Component::kUpdate, [](Component& component) { component.Update(); });
  routines_.RunFramePhase();
  ForEachStarted(Component::kLateUpdate, [](Component& component) { component.LateUpdate(); });
  routines_.RunEndOfFramePhase();
  if (render) ForEachSubsystem([this](Subsystem& subsystem) { subsystem.Render(*this); });
  FlushDestroys();
}

void World::Redraw() {
  redrawing_.Invoke();
  ForEachSubsystem([this](Subsystem& subsystem) { subsystem.Render(*this); });
}

void World::Destroy(GameObject& object, float delay) {
  if (delay > 0.0f) {
    delayedDestroys_.push_back({Ref<Object>(&object), time_.timePrecise() + delay});
    return;
  }
  // Keeps an object from being queued twice; a delayed request does not set the flag, so an
  // immediate one can still overtake it.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component, float delay) {
  if (delay > 0.0f) {
    delayedDestroys_.push_back({Ref<Object>(&component), time_.timePrecise() + delay});
    return;
  }
  destroyQueue_.emplace_back(&component);
}

void World::FlushDestroys() {
  const double now = time_.timePrecise();
  for (const DelayedDestroy& delayed : delayedDestroys_) {
    if (delayed.due <= now + 1e-7) destroyQueue_.push_back(delayed.target);
  }
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& delayed) { return delayed.due <= now + 1e-7; });

  // OnDestroy hooks may destroy more; keep going until the queue is empty.
  // The queue and a spare list trade their memory, so a frame that destroys allocates nothing.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> queue;
    queue.swap(spareDestroyQueue_);
    queue.swap(destroyQueue_);
    for (const Ref<Object>& target : queue) {
      Object* object = target.get();
      // An earlier target may have owned this one, in which case the ref has expired.
      if (object == nullptr) continue;
      if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyNow(*gameObject);
      } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyNow(*component);
      }
    }
    queue.clear();
    spareDestroyQueue_.swap(queue);
  }
}

void World::DestroyNow(GameObject& object) {
  if (object.destroyed_) return;
  object.MarkDestroyed();
  object.RunOnDestroy();
  std::unique_ptr<GameObject> owned;
  if (GameObject* parent = object.parent_) {
    auto it = std::find_if(parent->children_.begin(), parent->children_.end(),
                           [&](const auto& child) { return child.get() == &object; });
    if (it != parent->children_.end()) {
      owned = std::move(*it);
      parent->children_.erase(it);
    }
  } else {
    owned = object.scene().TakeRoot(object);
  }
  // `owned` goes out of scope here: components and children are freed and their refs expire.
}

void World::DestroyNow(Component& component) {
  if (component.destroyed_) return;
  component.Deactivate();
  component.destroyed_ = true;
  if (component.awoken_) component.OnDestroy();
  // Comes after OnDestroy, so routines started inside that hook end too.
  routines_.StopAll(component);
  std::unique_ptr<Component> owned = component.gameObject().DetachComponent(component);
}

void Destroy(GameObject& object, float delay) {
  object.world().Destroy(object, delay);
}
void Destroy(Component& component, float delay) {
  component.world().Destroy(component, delay);
}

}  // namespace engine
