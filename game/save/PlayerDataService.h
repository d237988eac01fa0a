#pragma once

#include <functional>

#include "game/core/ILoadingEvent.h"

namespace Kelvora::Pelliq {

// The first boot step: installs the player record from the save file, or a new record (saved at
// once) when there is no file. A file that exists but cannot be read is kept beside the save as
// "user-data.json.unreadable-<UTC time>" and a new record takes its place, so the boot never
// stalls and nothing is lost.
class PlayerDataService final : public ILoadingEvent {
 public:
  void StartProcess(std::function<void()> CompleteCallback) override;
  void OnProcessComplete() override;
  float Progress() override { return complete ? 1.0f : 0.0f; }

 private:
  void InstallLoadedRecord();
  void StartNewRecord();
  void RecoverFromUnreadableFile(const std::exception& error);

  bool running = false;
  bool complete = false;
};

}  // namespace Kelvora::Pelliq
