#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"

namespace Kelvora {

// Something the custom update loop ticks.
class ICustomMono {
 public:
  virtual ~ICustomMono() = default;
  virtual void CustomOnEnable() = 0;
  virtual void CustomOnDisable() = 0;
  virtual void CustomUpdate() = 0;
  virtual void CustomFixedUpdate() = 0;
  virtual void CustomLateUpdate() = 0;
};

// Ticks registered objects from one component instead of each getting its own per-frame call.
// Passes walk the list by index and re-read its length at every step: an object registered
// during a pass is ticked in that pass; one removed during a pass may make it skip the next.
class CustomMonoManager : public engine::Component {
 public:
  static CustomMonoManager* Instance();

  void Register(ICustomMono* customMono);
  void Unregister(ICustomMono* customMono);
  std::size_t RegisteredCount() const { return customMonos ? customMonos->size() : 0; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  template <class Tick>
  void Pass(Tick tick);

  // Created on the first registration.
  std::optional<std::vector<ICustomMono*>> customMonos;
};

// A component ticked by the custom update loop while it is enabled.
class BaseCustomMono : public engine::Component, public ICustomMono {
 public:
  void CustomFixedUpdate() override {}
  void CustomLateUpdate() override {}

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Kelvora
