#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

// A scene object: name, tag, layer, active flag, a transform and its components. It owns its
// components and its children; its scene owns it when it is a root object.
class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    layer_ = layer;
    transform_.NotifyWatcher();
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  World& world() const;

  // Set when Destroy was called on the object (it goes at the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    ref.takesTriggerCalls_ = Component::OverridesTriggerHooks<T>();
    ref.frameHooks_ = Component::FrameHooksOf<T>();
    Attach(std::move(component));
    return ref;
  }

  // The first component that is a T, or null. The answer for each T is kept until the components
  // change: the interface asks the same objects for the same types every frame, and a
  // dynamic_cast over every component each time was most of a headless frame.
  template <class T>
  T* GetComponent() const {
    const void* key = &kLookupKey<T>;
    for (const Lookup& lookup : lookups_) {
      if (lookup.type == key) return static_cast<T*>(lookup.found);
    }
    T* found = nullptr;
    for (const auto& component : components_) {
      if ((found = dynamic_cast<T*>(component.get())) != nullptr) break;
    }
    lookups_.push_back({key, found});
    return found;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
  }

  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  std::size_t componentCount() const { return components_.size(); }
  // In the order they were added; for walks that must not build a list (the physics' per-step ones).
  Component& componentAt(std::size_t index) const { return *components_[index]; }

  GameObject& CreateChild(std::string name);
  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject& GetChild(std::size_t index) const { return *children_.at(index); }

 private:
  friend class Transform;
  friend class Scene;
  friend class World;
  friend class Component;
  friend class SceneManager;
  template <class T>
  friend class Prefab;

  GameObject& CreateChild(std::string name, bool held);

  void Attach(std::unique_ptr<Component> component);
  // Recomputes whether the object is active in the hierarchy and calls the lifecycle hooks of
  // its components and children if that changed.
  void RefreshActive();
  bool ParentChainActive() const;
  void Reparent(GameObject* newParent);
  void MoveToScene(Scene& scene);
  // Deactivates the subtree for good (OnDisable) ahead of its OnDestroy hooks.
  void MarkDestroyed();
  void RunOnDestroy();
  std::unique_ptr<Component> DetachComponent(Component& component);

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    for (const auto& child : children_) child->CollectInChildren(found, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool constructionHeld_ = false;  // a prefab being built: awakened when it is complete
  bool destroyPending_ = false;
  bool destroyed_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::size_t rootSlot_ = 0;  // where it sits in its scene's roots while it has no parent
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;

  // One address per type, to tell the kept GetComponent answers apart without comparing type names.
  template <class T>
  static constexpr char kLookupKey = 0;
  struct Lookup {
    const void* type;
    void* found;  // a T*, or null
  };
  mutable std::vector<Lookup> lookups_;  // cleared whenever components_ changes
};

// Shows or hides the object `object` refers to; nothing when it is gone or was never set.
inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* target = object.get()) target->SetActive(active);
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
