#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/physics/Collider2D.h"

namespace Kelvora::Drovane::Gameplay {

// Passes the trigger contacts of the collider on its object to whoever listens: a drone's
// detection area and a pulse wave's ring sit on child objects, and their owners react here.
class CollisionDetector2D : public engine::Component {
 public:
  // The first physics step of an overlap.
  engine::Signal<engine::Collider2D&> OnContactEntered;
  // Every later step while the overlap lasts.
  engine::Signal<engine::Collider2D&> OnContactStayed;

  void OnTriggerEnter2D(engine::Collider2D& other) override { OnContactEntered.Invoke(other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { OnContactStayed.Invoke(other); }
};

}  // namespace Kelvora::Drovane::Gameplay
