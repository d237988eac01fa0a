#include "game/shell/DeckSeeding.h"

#include "engine/core/Log.h"
#include "game/build/ShapesDBSO.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/ModuleDeck.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Pelliq {

void DeckSeeding::StartProcess(std::function<void()> CompleteCallback) {
  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const Drovane::ShapesDBSO* shapes = registry != nullptr ? registry->ShapesDB() : nullptr;
  if (shapes == nullptr) {
    engine::Log::Error("DeckSeeding: no shape catalogue; the deck is left as it is");
  } else {
    GameDataManager& data = GameDataManager::GetInstance();
    if (Drovane::ModuleDeck::Seed(data.PlayerData(), shapes->GetDeckCatalogue())) data.SaveData();
  }
  done_ = true;
  if (CompleteCallback) CompleteCallback();
}

}  // namespace Kelvora::Pelliq
