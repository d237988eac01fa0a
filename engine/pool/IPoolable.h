#pragma once

namespace engine {

// Implemented by components of pooled objects that reset themselves for reuse. A component
// derives from both Component and IPoolable; the pool calls these on the object and its children.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  // After the object has been placed and activated (its OnEnable has run).
  virtual void OnTakenFromPool() {}
  // Before the object is deactivated and put away (its OnDisable runs after this).
  virtual void OnReturnedToPool() {}
};

}  // namespace engine
