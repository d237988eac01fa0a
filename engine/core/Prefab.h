#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// A template: a typed factory, built from authored data, that fills a fresh object with its
// components and children and returns the component the caller wants. Instantiating runs the
// factory; the object is awakened once it is complete. The prefab's address is its identity while
// it lives; those that keep copies beyond that (pools) hold its alive token instead, since a new
// prefab may later be built at a freed one's address.
template <class T>
class Prefab {
 public:
  using Factory = std::function<T&(GameObject& root)>;

  Prefab(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;

  const std::string& name() const { return name_; }
  // Expires when the prefab is destroyed; never shared with another prefab while anyone holds it.
  std::weak_ptr<const void> AliveToken() const { return aliveToken_; }

  T& Instantiate(Scene& scene, Vec3 position = {}, float rotation = 0.0f) const {
    GameObject& root = scene.CreateHeldObject(name_);
    root.transform().SetLocalPosition(position);
    root.transform().SetLocalRotation(rotation);
    return Build(root);
  }

  T& Instantiate(Transform& parent) const {
    GameObject& root = parent.gameObject().CreateChild(name_, /*held=*/true);
    return Build(root);
  }

 private:
  T& Build(GameObject& root) const {
    T& result = factory_(root);
    root.constructionHeld_ = false;
    root.RefreshActive();
    return result;
  }

  std::string name_;
  Factory factory_;
  std::shared_ptr<const void> aliveToken_ = std::make_shared<char>(0);
};

}  // namespace engine
