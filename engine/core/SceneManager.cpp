/*
 * Owns a world's scenes and takes them through building, waking and teardown. Direct loads happen
 * inside the call, while asynchronous loads and unloads are queued and move only when Advance
 * runs. Both routes end in the same Build and Unload steps. The persistent scene is kept outside
 * the loaded list, so a Single load leaves it alone.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> listener) {
  if (done_) {
    listener();
    return;
  }
  completed_.Add(std::move(listener));
}

void AsyncOperation::Complete() {
  progress_ = 1.0f;
  // Set before the listeners run, so one that calls OnCompleted again is served at once instead of
  // joining a list that is about to be cleared.
  done_ = true;
  completed_.Invoke();
  completed_.Clear();
}

SceneManager::SceneManager(World& world) : world_(world) {
  persistent_ = std::make_unique<Scene>(world, "DontDestroyOnLoad", -1);
  persistent_->active_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  builders_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::HasScene(int buildIndex) const {
  return builders_.contains(buildIndex);
}

Scene& SceneManager::Build(int buildIndex, LoadSceneMode mode) {
  const Entry& entry = builders_.at(buildIndex);
  if (mode == LoadSceneMode::Single) {
    while (!loaded_.empty()) Unload(*loaded_.back());
  }
  // Listed before the builder runs, so lookups made while building already find the scene. Scenes
  // are boxed, so the reference below holds even if the list grows.
  loaded_.push_back(std::make_unique<Scene>(world_, entry.name, buildIndex));
  Scene& scene = *loaded_.back();
  entry.builder(scene);
  // Waking waits until the builder has returned, so the first objects to wake find the others in
  // place.
  scene.Activate();
  return scene;
}

Scene& SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!HasScene(buildIndex)) {
    throw std::out_of_range("no scene registered with build index " + std::to_string(buildIndex));
  }
  return Build(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (!HasScene(buildIndex)) {
    Log::Error("Scene with build index {} cannot be loaded: it is not registered", buildIndex);
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  loads_.push_back({buildIndex, mode, operation});
  return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int position) {
  if (position < 0 || position >= sceneCount()) {
    Log::Warning("No loaded scene at position {} to unload", position);
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  // The position is resolved now; scenes that leave the list before the next Advance cannot shift
  // the request onto a neighbour.
  unloads_.push_back({loaded_[static_cast<std::size_t>(position)].get(), operation});
  return operation;
}

Scene& SceneManager::CreateScene(std::string name) {
  loaded_.push_back(std::make_unique<Scene>(world_, std::move(name), -1));
  Scene& scene = *loaded_.back();
  scene.Activate();
  return scene;
}

Scene* SceneManager::FindByBuildIndex(int buildIndex) const {
  for (const auto& scene : loaded_) {
    if (scene->buildIndex() == buildIndex) return scene.get();
  }
  return nullptr;
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
  if (object.parent() != nullptr || &object.scene() == &scene) return;
  std::unique_ptr<GameObject> owned = object.scene().TakeRoot(object);
  if (!owned) return;
  scene.AdoptRoot(std::move(owned));
  // The two scenes may differ in whether they are active, so the object's state is worked out
  // again.
  object.RefreshActive();
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  MoveGameObjectToScene(object, *persistent_);
}

void SceneManager::Unload(Scene& scene) {
  // Objects go first, while their scene is still in the loaded list; the erase then frees the
  // scene, and the caller's reference with it.
  scene.DestroyAllObjects();
  std::erase_if(loaded_, [&](const auto& owned) { return owned.get() == &scene; });
}

void SceneManager::Advance() {
  // Unloads requested before this frame finish now.
  std::vector<PendingUnload> unloads = std::move(unloads_);
  // Requests made by hooks or listeners during the loop land in this emptied list and wait for the
  // next Advance.
  unloads_.clear();
  for (PendingUnload& unload : unloads) {
    // The scene may already be gone, as when it was requested twice; the operation completes all
    // the same.
    const bool stillLoaded = std::any_of(loaded_.begin(), loaded_.end(),
                                         [&](const auto& owned) { return owned.get() == unload.scene; });
    if (stillLoaded) Unload(*unload.scene);
    unload.operation->Complete();
  }

  // Loads are read one frame step at a time; a held-back load waits at 0.9.
  std::vector<PendingLoad> loads = std::move(loads_);
  loads_.clear();
  for (PendingLoad& load : loads) {
    AsyncOperation& operation = *load.operation;
    if (operation.progress_ < 0.9f) {
      // At the default step of 0.3, three calls give 0.3, 0.6 and 0.9, and the fourth builds. The
      // clamp makes the last value exactly the one the test above compares with.
      operation.progress_ = std::min(0.9f, operation.progress_ + loadProgressPerFrame_);
      loads_.push_back(std::move(load));
      continue;
    }
    if (!operation.allowSceneActivation) {
      loads_.push_back(std::move(load));
      continue;
    }
    // Built before completion is announced, so listeners find the scene loaded and active.
    Build(load.buildIndex, load.mode);
    operation.Complete();
  }
}

void SceneManager::UnloadEverything() {
  while (!loaded_.empty()) Unload(*loaded_.back());
  persistent_->DestroyAllObjects();
  // Loads still queued are dropped without completing, so their listeners do not run.
  loads_.clear();
  unloads_.clear();
}

}  // namespace engine
