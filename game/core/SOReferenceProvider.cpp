/*
 * Runs the registry through its life: Awake claims the singleton slot, StartProcess runs Init as a
 * loading step, and OnDestroy releases the slot. Init loads the names that GetRandomFakeName draws
 * from and fills in a missing XP target in the player's data.
 */
#include "game/core/SOReferenceProvider.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SafeNumbers.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/core/NameReader.h"
#include "game/save/GameDataManager.h"

namespace Kelvora::Helper {
namespace {

using Slot = engine::SingletonSlot<SOReferenceProvider>;

}  // namespace

SOReferenceProvider* SOReferenceProvider::Instance() {
  return Slot::Get();
}

void SOReferenceProvider::Awake() {
  // Without the claim this object removes itself, and returns before it can be made to outlive the
  // scene.
  if (!Slot::Claim(*this)) {
    engine::Destroy(gameObject());
    return;
  }
  if (gameObject().parent() == nullptr) world().scenes().DontDestroyOnLoad(gameObject());
}

void SOReferenceProvider::OnDestroy() {
  Slot::Release(*this);
}

void SOReferenceProvider::SetFakeNameReader(Drovane::NameReader* reader) {
  fakeNameReader_ = reader;
}

void SOReferenceProvider::Init() {
  // Whatever the authored value, record mode is on only when the run was launched to record.
  settings_.RecordPlayer = recordAfterBoot_;
  // Both branches replace the list, so names from an earlier Init do not linger.
  if (Drovane::NameReader* reader = fakeNameReader_.get()) {
    fakeNames_ = reader->ReadNamesFromResources();
  } else {
    engine::Log::Error("SOReferenceProvider: no name reader assigned");
    fakeNames_.clear();
  }
  catalogues_.ShapesDB.Prepare();
  catalogues_.TalentsDB.Prepare();
  SaveSystem::UserDataBlob& playerData = Pelliq::GameDataManager::GetInstance().PlayerData();
  // Zero stands for a target not yet set; any other stored value is kept.
  if (playerData.TargetXP == 0) playerData.TargetXP = GetPlayerTargetXP(-1);
}

void SOReferenceProvider::StartProcess(std::function<void()> CompleteCallback) {
  progress_ = 0.0f;
  Init();
  // Init runs synchronously, so progress goes straight from 0 to 1, and it is already 1 when the
  // callback runs.
  progress_ = 1.0f;
  if (CompleteCallback) CompleteCallback();
}

int SOReferenceProvider::GetPlayerTargetXP(int level) const {
  if (level == -1) level = Pelliq::GameDataManager::GetInstance().PlayerData().XPLevel;
  // Rounded as a float, then clamped: 3e9 gives 2147483647, where a plain cast would be undefined.
  // A curve that overflows float has already fallen back to its base value.
  return engine::SaturatingCast<int>(settings_.PlayerXP.GetValueByLevel(level, true));
}

std::string SOReferenceProvider::GetRandomFakeName() const {
  if (fakeNames_.empty()) {
    engine::Log::Error("SOReferenceProvider: no opponent names to choose from");
    return {};
  }
  // The empty list has returned above, so the range holds at least one index.
  const int index = engine::Random::Shared().Range(0, static_cast<int>(fakeNames_.size()));
  return fakeNames_[static_cast<std::size_t>(index)];
}

void SOReferenceProvider::CallAfterDelay(std::function<void()> action, float delay) {
  Invoke("CallAfterDelay", delay, std::move(action));
}

}  // namespace Kelvora::Helper
