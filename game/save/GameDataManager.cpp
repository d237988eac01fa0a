#include "game/save/GameDataManager.h"

namespace Kelvora::Pelliq {

GameDataManager& GameDataManager::GetInstance() {
  static GameDataManager instance;
  return instance;
}

}  // namespace Kelvora::Pelliq
