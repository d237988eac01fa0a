#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace engine {

class World;

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { Single, Additive };

// An asynchronous scene load or unload, observed on the main thread.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // A load with activation held back stops at 0.9 until this is set.
  bool allowSceneActivation = true;
  // Runs once when the operation is done; added after that, it runs at once.
  void OnCompleted(std::function<void()> listener);

 private:
  friend class SceneManager;
  void Complete();

  float progress_ = 0.0f;
  bool done_ = false;
  Signal<> completed_;
};

// Scenes by build index. Loads run over several frames (progress rises each frame up to 0.9,
// then the scene is built and activated); unloads finish on the next frame.
class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  bool HasScene(int buildIndex) const;

  // Builds and activates a registered scene at once.
  Scene& LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode);
  // Unloads the scene at `position` of the loaded list; null (and a warning) if there is none.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(int position);

  // An empty, active scene that is not built from a builder (tests, tools).
  Scene& CreateScene(std::string name);

  int sceneCount() const { return static_cast<int>(loaded_.size()); }
  Scene& GetSceneAt(int position) const { return *loaded_.at(static_cast<std::size_t>(position)); }
  Scene* FindByBuildIndex(int buildIndex) const;

  // Moves a root object (with its children) to the roots of `scene`.
  void MoveGameObjectToScene(GameObject& object, Scene& scene);
  // Moves a root object to the scene that is never unloaded.
  void DontDestroyOnLoad(GameObject& object);
  Scene& persistentScene() { return *persistent_; }

  // How far a load advances per frame while it is being read (0.9 / step frames to ready).
  void SetLoadProgressPerFrame(float step) { loadProgressPerFrame_ = step; }

  // Advances pending loads and unloads; the world calls this once per frame.
  void Advance();
  // Destroys every scene (world teardown).
  void UnloadEverything();

 private:
  struct PendingLoad {
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
  };
  struct PendingUnload {
    Scene* scene;
    std::shared_ptr<AsyncOperation> operation;
  };

  Scene& Build(int buildIndex, LoadSceneMode mode);
  void Unload(Scene& scene);

  World& world_;
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  std::map<int, Entry> builders_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  std::vector<PendingLoad> loads_;
  std::vector<PendingUnload> unloads_;
  float loadProgressPerFrame_ = 0.3f;
};

}  // namespace engine
