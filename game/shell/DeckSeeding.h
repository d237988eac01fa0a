#pragma once

#include <functional>

#include "game/core/ILoadingEvent.h"

namespace Kelvora::Pelliq {

// The boot step after the configuration registry: brings the loaded record's deck, cards, meta
// levels and unlocks up to the shape catalogue (a new player's starting ones, entries for ids
// added since) and saves the record when that changed it.
class DeckSeeding final : public ILoadingEvent {
 public:
  void StartProcess(std::function<void()> CompleteCallback) override;
  void OnProcessComplete() override {}
  float Progress() override { return done_ ? 1.0f : 0.0f; }

 private:
  bool done_ = false;
};

}  // namespace Kelvora::Pelliq
