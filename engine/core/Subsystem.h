#pragma once

namespace engine {

class World;

// An engine service that takes part in the frame (input, physics, rendering, ...).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Start of the frame, before anything else: input is read here.
  virtual void BeginFrame(World& /*world*/) {}
  // One fixed step, before the components' FixedUpdate.
  virtual void FixedStep(World& /*world*/, float /*step*/) {}
  // After LateUpdate and the end-of-frame routines.
  virtual void Render(World& /*world*/) {}
};

}  // namespace engine
