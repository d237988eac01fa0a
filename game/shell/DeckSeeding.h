#pragma once

#include <functional>

#include "game/core/ILoadingEvent.h"

namespace Kelvora::Pelliq {

// The configuration registry's boot step, then the deck's seeding, counted as one step: once the
// registry has prepared the shape catalogue, the loaded record's deck, cards, meta levels and
// unlocks are brought up to it (a new player's starting ones, entries for ids added since), and
// the record is saved when that changed it.
class DeckSeeding final : public ILoadingEvent {
 public:
  explicit DeckSeeding(ILoadingEvent& registry) : registry_(registry) {}

  void StartProcess(std::function<void()> CompleteCallback) override;
  void OnProcessComplete() override {}
  float Progress() override { return done_ ? 1.0f : registry_.Progress(); }

 private:
  static void Seed();

  ILoadingEvent& registry_;
  bool done_ = false;
};

}  // namespace Kelvora::Pelliq
