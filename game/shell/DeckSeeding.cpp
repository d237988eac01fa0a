/*
 * Chains the deck's seeding onto the registry's loading step, so the caller's completion runs only
 * after both. Without a catalogue the seeding is skipped, yet the step still completes.
 */
#include "game/shell/DeckSeeding.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/build/ShapesDBSO.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/ModuleDeck.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Pelliq {

void DeckSeeding::StartProcess(std::function<void()> CompleteCallback) {
  // The lambda keeps a plain this, so the object must still exist when the registry completes.
  registry_.StartProcess([this, complete = std::move(CompleteCallback)] {
    Seed();
    done_ = true;
    if (complete) complete();
  });
}

void DeckSeeding::Seed() {
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const Drovane::ShapesDBSO* shapes = registry != nullptr ? registry->ShapesDB() : nullptr;
  if (shapes == nullptr) {
    engine::Log::Error("DeckSeeding: no shape catalogue; the deck is left as it is");
    return;
  }
  GameDataManager& data = GameDataManager::GetInstance();
  if (Drovane::ModuleDeck::Seed(data.PlayerData(), shapes->GetDeckCatalogue())) data.SaveData();
}

}  // namespace Kelvora::Pelliq
