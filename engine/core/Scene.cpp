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
  roots_.push_back(std::move(object));
  return ref;
}

void Scene::Activate() {
  active_ = true;
  // Waking a root may move it out of the scene (an object kept across loads), so the roots are
  // taken as they are before any of them wakes. Roots made meanwhile wake as they are made.
  std::vector<Ref<GameObject>> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) roots.emplace_back(*root);
  for (const Ref<GameObject>& root : roots) {
    if (root && &root->scene() == this) root->RefreshActive();
  }
}

void Scene::DestroyAllObjects() {
  // Hooks may create objects in the scene being torn down; repeat until nothing is left.
  while (!roots_.empty()) {
    std::vector<GameObject*> roots;
    for (const auto& root : roots_) roots.push_back(root.get());
    for (GameObject* root : roots) world_.DestroyNow(*root);
  }
  active_ = false;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& object) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [&](const auto& root) { return root.get() == &object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
  object->parent_ = nullptr;
  object->MoveToScene(*this);
  roots_.push_back(std::move(object));
}

}  // namespace engine
