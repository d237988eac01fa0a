#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
  GameObject& object = CreateHeldObject(std::move(name));
  object.constructionHeld_ = false;
  object.RefreshActive();
  return object;
}

GameObject& Scene::CreateHeldObject(std::string name) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  object->constructionHeld_ = true;
  GameObject& ref = *object;
  PushRoot(std::move(object));
  return ref;
}

std::size_t Scene::rootCount() const {
  CompactRoots();
  return roots_.size();
}

GameObject& Scene::GetRoot(std::size_t index) const {
  CompactRoots();
  return *roots_.at(index);
}

void Scene::Activate() {
  active_ = true;
  // Waking a root may move it out of the scene (an object kept across loads), so the roots are
  // taken as they are before any of them wakes. Roots made meanwhile wake as they are made.
  CompactRoots();
  std::vector<Ref<GameObject>> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) roots.emplace_back(*root);
  for (const Ref<GameObject>& root : roots) {
    if (root && &root->scene() == this) root->RefreshActive();
  }
}

void Scene::DestroyAllObjects() {
  // Hooks may create objects in the scene being torn down; repeat until nothing is left.
  while (rootCount() != 0) {
    std::vector<GameObject*> roots;
    for (const auto& root : roots_) roots.push_back(root.get());
    for (GameObject* root : roots) world_.DestroyNow(*root);
  }
  active_ = false;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& object) {
  const std::size_t slot = object.rootSlot_;
  if (object.parent_ != nullptr || slot >= roots_.size() || roots_[slot].get() != &object) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(roots_[slot]);
  ++gaps_;
  // Many gaps make walks long; closing them costs a pass, so wait until they are half the list.
  if (gaps_ > 32 && gaps_ * 2 > roots_.size()) CompactRoots();
  return owned;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
  object->parent_ = nullptr;
  object->MoveToScene(*this);
  PushRoot(std::move(object));
}

void Scene::PushRoot(std::unique_ptr<GameObject> object) {
  object->rootSlot_ = roots_.size();
  roots_.push_back(std::move(object));
}

void Scene::CompactRoots() const {
  if (gaps_ == 0) return;
  std::size_t kept = 0;
  for (std::unique_ptr<GameObject>& root : roots_) {
    if (!root) continue;
    root->rootSlot_ = kept;
    roots_[kept++] = std::move(root);
  }
  roots_.resize(kept);
  gaps_ = 0;
}

}  // namespace engine
