#include "game/save/UserDataManager.h"

namespace Kelvora::SaveSystem {

UserDataManager& UserDataManager::GetInstance() {
  static UserDataManager instance;
  return instance;
}

void UserDataManager::RegisterService(std::unique_ptr<IDataService> dataSaveService,
                                      std::unique_ptr<IDataService> scriptableDataService) {
  activeDataService_ = std::move(dataSaveService);
  scriptableDataService_ = std::move(scriptableDataService);
}

}  // namespace Kelvora::SaveSystem
