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
  std::size_t rootCount() const;
  GameObject& GetRoot(std::size_t index) const;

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
  void PushRoot(std::unique_ptr<GameObject> object);
  // Closes the gaps left by taken roots, keeping their order.
  void CompactRoots() const;

  World& world_;
  std::string name_;
  int buildIndex_;
  bool active_ = false;
  // In the order they became roots. Taking one leaves a gap (pooled objects come and go as
  // roots many times a frame, and closing the gap at once moved every later root), closed
  // before the roots are next counted or indexed.
  mutable std::vector<std::unique_ptr<GameObject>> roots_;
  mutable std::size_t gaps_ = 0;
};

}  // namespace engine
