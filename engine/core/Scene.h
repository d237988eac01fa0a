#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class World;

// A set of root objects, built by a builder function and loaded into a world. Objects of a
// scene that is not yet active exist but are not awake.
class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  World& world() const { return world_; }
  bool isActive() const { return active_; }

  GameObject& CreateObject(std::string name);
  std::size_t rootCount() const { return roots_.size(); }
  GameObject& GetRoot(std::size_t index) const { return *roots_.at(index); }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class World;
  template <class T>
  friend class Prefab;

  GameObject& CreateHeldObject(std::string name);
  void Activate();
  // Destroys every object of the scene at once, with their OnDisable and OnDestroy hooks.
  void DestroyAllObjects();
  std::unique_ptr<GameObject> TakeRoot(GameObject& object);
  void AdoptRoot(std::unique_ptr<GameObject> object);

  World& world_;
  std::string name_;
  int buildIndex_;
  bool active_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
