/*
 * Keeps a list of raw pointers and ticks it from one component's Update, FixedUpdate and
 * LateUpdate, all through Pass. BaseCustomMono joins the list when enabled and leaves it when
 * disabled, finding the manager through the singleton slot that Awake claims. The manager owns
 * none of the objects, so each must be off the list before it is destroyed.
 */
#include "game/core/CustomMonoManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"

namespace Kelvora {

using Slot = engine::SingletonSlot<CustomMonoManager>;

CustomMonoManager* CustomMonoManager::Instance() {
  return Slot::Get();
}

void CustomMonoManager::Awake() {
  // A second manager removes itself (the component, not its object).
  if (!Slot::Claim(*this)) engine::Destroy(*this);
}

void CustomMonoManager::OnDestroy() {
  Slot::Release(*this);
}

// Duplicates are not filtered: an object registered twice is ticked twice a pass, and Unregister
// takes out one entry at a time.
void CustomMonoManager::Register(ICustomMono* customMono) {
  if (!customMonos) customMonos.emplace();
  customMonos->push_back(customMono);
}

void CustomMonoManager::Unregister(ICustomMono* customMono) {
  if (!customMonos) return;
  auto it = std::find(customMonos->begin(), customMonos->end(), customMono);
  if (it != customMonos->end()) customMonos->erase(it);
}

template <class Tick>
void CustomMonoManager::Pass(Tick tick) {
  if (!customMonos) return;
  // An index survives a tick that registers an object and makes the vector reallocate; an iterator
  // would not.
  for (std::size_t i = 0; i < customMonos->size(); ++i) tick(*(*customMonos)[i]);
}

void CustomMonoManager::Update() {
  Pass([](ICustomMono& mono) { mono.CustomUpdate(); });
}

void CustomMonoManager::FixedUpdate() {
  Pass([](ICustomMono& mono) { mono.CustomFixedUpdate(); });
}

void CustomMonoManager::LateUpdate() {
  Pass([](ICustomMono& mono) { mono.CustomLateUpdate(); });
}

// CustomOnEnable runs with or without a manager. Without one, the object stays unticked until it
// is enabled again, as a manager that appears later does not look for it.
void BaseCustomMono::OnEnable() {
  if (CustomMonoManager* manager = CustomMonoManager::Instance()) {
    manager->Register(this);
  } else {
    engine::Log::Warning("No CustomMonoManager: \"{}\" is not ticked", gameObject().name());
  }
  CustomOnEnable();
}

void BaseCustomMono::OnDisable() {
  // Leaves the list before the hook runs. Unregister ignores an object that was never registered.
  if (CustomMonoManager* manager = CustomMonoManager::Instance()) manager->Unregister(this);
  CustomOnDisable();
}

}  // namespace Kelvora
