/*
 * Holds the single save facade, replaces its services and records how each save ended.
 */
#include "game/save/UserDataManager.h"

#include <any>

#include "game/core/EventController.h"

namespace Kelvora::SaveSystem {

UserDataManager& UserDataManager::GetInstance() {
  static UserDataManager instance;
  return instance;
}

void UserDataManager::RegisterService(std::unique_ptr<IDataService> dataSaveService,
                                      std::unique_ptr<IDataService> scriptableDataService) {
  // Assignment destroys the previous service, so pointers taken earlier from ActiveDataService
  // must not be kept.
  activeDataService_ = std::move(dataSaveService);
  scriptableDataService_ = std::move(scriptableDataService);
  lastSaveFailed_ = false;
}

bool UserDataManager::RecordSaveOutcome(bool saved) {
  // Set before the event is raised, so LastSaveFailed already answers true by then.
  lastSaveFailed_ = !saved;
  if (!saved) EventController::TriggerEvent(EventID::EVENT_SAVE_FAILED, std::any());
  return saved;
}

}  // namespace Kelvora::SaveSystem
