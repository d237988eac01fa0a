#pragma once

#include <functional>

namespace Kelvora {

// One step of the boot loading queue.
class ILoadingEvent {
 public:
  virtual ~ILoadingEvent() = default;
  // Begins the step; it calls `CompleteCallback` once when done, possibly before returning.
  virtual void StartProcess(std::function<void()> CompleteCallback) = 0;
  // The step's own completion hook; the queue never calls it.
  virtual void OnProcessComplete() = 0;
  // 0 to 1, polled every frame while the step is the active one.
  virtual float Progress() = 0;
};

}  // namespace Kelvora
