#pragma once

#include "engine/core/Object.h"

namespace engine {

// The one live instance of a singleton component. It is held weakly, so a destroyed instance
// (or the end of a world, as between tests) leaves the slot empty instead of dangling.
template <class T>
class SingletonSlot {
 public:
  static T* Get() { return instance_.get(); }
  // Makes `candidate` the instance unless another one is alive; returns whether it is.
  static bool Claim(T& candidate) {
    if (instance_ && instance_.get() != &candidate) return false;
    instance_ = Ref<T>(candidate);
    return true;
  }
  static void Release(const T& candidate) {
    if (instance_.get() == &candidate) instance_.reset();
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
