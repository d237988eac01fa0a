/*
 * Keeps the object tree and works out which objects are active. SetActive, CreateChild, Reparent
 * and MarkDestroyed change one input, then call RefreshActive, which updates the cached flag, runs
 * the component hooks and goes down to the children. A child reads its parent's cached flag, so
 * the parent must be refreshed first. Destruction has two steps: MarkDestroyed deactivates the
 * subtree, and RunOnDestroy calls the final hooks.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

World& GameObject::world() const {
  return scene_->world();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

bool GameObject::ParentChainActive() const {
  if (constructionHeld_) return false;
  if (parent_ != nullptr) return parent_->activeInHierarchy_;
  return scene_->isActive();
}

void GameObject::RefreshActive() {
  const bool active = activeSelf_ && ParentChainActive() && !destroyed_;
  if (active == activeInHierarchy_) return;
  // Stored before the hooks run, so a hook that calls SetActive is compared with the new state and
  // its nested refresh does a pass of its own.
  activeInHierarchy_ = active;
  // Hooks may add components or children; walk by index and re-read the sizes.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy_ != active) return;  // a hook flipped the object back
    Component& component = *components_[i];
    if (active) {
      component.Activate();
    } else {
      component.Deactivate();
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.gameObject_ = this;
  components_.push_back(std::move(component));
  // A kept null answer for this type would hide the new component; clearing comes before Activate
  // so that Awake can already find it.
  lookups_.clear();
  if (activeInHierarchy_) ref.Activate();
}

std::unique_ptr<Component> GameObject::DetachComponent(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& owned) { return owned.get() == &component; });
  if (it == components_.end()) return nullptr;
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  lookups_.clear();
  return owned;
}

GameObject& GameObject::CreateChild(std::string name) {
  return CreateChild(std::move(name), false);
}

GameObject& GameObject::CreateChild(std::string name, bool held) {
  auto child = std::make_unique<GameObject>(*scene_, std::move(name));
  GameObject& ref = *child;
  ref.parent_ = this;
  // Must be set before the refresh, which would otherwise wake the child at once under an active
  // parent.
  ref.constructionHeld_ = held;
  children_.push_back(std::move(child));
  ref.RefreshActive();
  return ref;
}

void GameObject::MoveToScene(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->MoveToScene(scene);
}

void GameObject::Reparent(GameObject* newParent) {
  if (newParent == parent_) return;
  for (GameObject* ancestor = newParent; ancestor != nullptr; ancestor = ancestor->parent_) {
    if (ancestor == this) return;  // would make the object its own ancestor
  }
  std::unique_ptr<GameObject> self;
  if (parent_ != nullptr) {
    // From the end: a pool takes back the copy it was given last, its holder's last child.
    auto& siblings = parent_->children_;
    const auto it = std::find_if(siblings.rbegin(), siblings.rend(),
                                 [&](const auto& child) { return child.get() == this; });
    // Ownership moves out first; erasing the slot while it still held the object would delete it.
    self = std::move(*it);
    // A reverse iterator's base is one past its element, hence the next: for the last of three
    // children, next(it).base() points at index 2.
    siblings.erase(std::next(it).base());
  } else {
    self = scene_->TakeRoot(*this);
  }
  parent_ = newParent;
  if (newParent != nullptr) {
    if (newParent->scene_ != scene_) MoveToScene(*newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->AdoptRoot(std::move(self));
  }
  RefreshActive();
}

void GameObject::MarkDestroyed() {
  destroyed_ = true;
  RefreshActive();
}

void GameObject::RunOnDestroy() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (component.awoken_ && !component.destroyed_) {
      // Set before the hook, so a second pass skips this component, and Activate and SetEnabled
      // can no longer bring it back to life.
      component.destroyed_ = true;
      component.OnDestroy();
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RunOnDestroy();
}

}  // namespace engine
