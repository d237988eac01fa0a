#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "game/core/DerivativeValue.h"
#include "game/core/ILoadingEvent.h"

namespace Kelvora::Drovane {
class NameReader;
class PlayerRecordsDB;
class DroneDB;
class ShapesDBSO;
class ProgressionDBSO;
class RewardsDB;
class TalentsDB;
class WeaponsDB;
}  // namespace Kelvora::Drovane

namespace Kelvora::Content {
struct SceneContent;
}  // namespace Kelvora::Content

namespace Kelvora::Helper {

// The registry's authored tuning values (content/config.json).
struct SOReferenceSettings {
  bool RecordPlayer = false;
  float BotBuildTimeScale = 1.0f;
  engine::LayerMask RecyclerLayer;
  engine::LayerMask GridCellLayer;
  engine::LayerMask ShapeLayer;
  engine::LayerMask GridUnlockLayer;
  // The pairs of layers whose colliders meet in trigger contacts; unset, every pair meets.
  std::optional<std::vector<std::pair<int, int>>> LayerCollisions;
  int ShapesCount = 0;
  int MaxShapeMergeLevel = 0;
  float DronSpawnRange = 0.0f;
  float ShapeSpawnScale = 0.5f;
  float ShapeSpawnScaleDuration = 0.2f;
  float DroneFormationOffset = 0.2f;
  DerivativeValue ShapeRerollCost;
  int MaxBattleRounds = 0;
  DerivativeValue PlayerXP;
};

// One catalogue the registry hands out. Filling the slot also remembers how to prepare the
// catalogue at the registry's loading step (its `Init`, where it has one), so the registry runs
// it without knowing the catalogue's type.
template <class T>
class CatalogueSlot {
 public:
  CatalogueSlot() = default;
  CatalogueSlot(std::shared_ptr<T> catalogue)  // NOLINT: a catalogue fills its slot implicitly
      : catalogue_(std::move(catalogue)) {
    if constexpr (requires(T & c) { c.Init(); }) {
      if (catalogue_) prepare_ = [c = catalogue_.get()] { c->Init(); };
    }
  }

  T* get() const { return catalogue_.get(); }
  T* operator->() const { return catalogue_.get(); }
  explicit operator bool() const { return catalogue_ != nullptr; }
  friend bool operator==(const CatalogueSlot& slot, std::nullptr_t) { return slot.catalogue_ == nullptr; }

  // Brings the catalogue up to date with the loaded player record; nothing for an empty slot.
  void Prepare() const {
    if (prepare_) prepare_();
  }

 private:
  std::shared_ptr<T> catalogue_;
  std::function<void()> prepare_;
};

// The catalogues the registry hands out; each is filled in as its loader is added.
struct SOReferenceCatalogues {
  CatalogueSlot<Drovane::PlayerRecordsDB> PlayRecordsDB;
  CatalogueSlot<Drovane::DroneDB> DronesDB;
  CatalogueSlot<Drovane::ShapesDBSO> ShapesDB;
  CatalogueSlot<Drovane::ProgressionDBSO> ProgressionDB;
  CatalogueSlot<Drovane::RewardsDB> RewardsData;
  CatalogueSlot<Drovane::TalentsDB> TalentsDB;
  CatalogueSlot<Drovane::WeaponsDB> WeaponsDB;
};

// The one place where global tuning values and catalogues are found. Lives in the init scene,
// survives scene changes, and is a step of the boot loading queue.
class SOReferenceProvider : public engine::Component, public ILoadingEvent {
 public:
  static SOReferenceProvider* Instance();

  // Authoring: the values and references the scene builder sets up.
  void Configure(SOReferenceSettings settings) { settings_ = std::move(settings); }
  void SetCatalogues(SOReferenceCatalogues catalogues) { catalogues_ = std::move(catalogues); }
  void SetFakeNameReader(Drovane::NameReader* reader);
  // What the scene builders take from the content, read at boot with the rest; kept here so that
  // it lives as long as the registry.
  void SetSceneContent(std::shared_ptr<const Content::SceneContent> content) {
    sceneContent_ = std::move(content);
  }

  Drovane::PlayerRecordsDB* PlayRecordsDB() const { return catalogues_.PlayRecordsDB.get(); }
  bool RecordPlayer() const { return settings_.RecordPlayer; }
  // Record mode, switched after boot: every match then plays to the round limit and the player's
  // moves are recorded.
  void SetRecordPlayer(bool record) { settings_.RecordPlayer = record; }
  // A launch choice: the loading step (Init) leaves record mode at this rather than off.
  void SetRecordAfterBoot(bool record) { recordAfterBoot_ = record; }
  float BotBuildTimeScale() const { return settings_.BotBuildTimeScale; }
  Drovane::DroneDB* DronesDB() const { return catalogues_.DronesDB.get(); }
  Drovane::ShapesDBSO* ShapesDB() const { return catalogues_.ShapesDB.get(); }
  Drovane::ProgressionDBSO* ProgressionDB() const { return catalogues_.ProgressionDB.get(); }
  Drovane::RewardsDB* RewardsData() const { return catalogues_.RewardsData.get(); }
  engine::LayerMask RecyclerLayer() const { return settings_.RecyclerLayer; }
  engine::LayerMask GridCellLayer() const { return settings_.GridCellLayer; }
  engine::LayerMask ShapeLayer() const { return settings_.ShapeLayer; }
  engine::LayerMask GridUnlockLayer() const { return settings_.GridUnlockLayer; }
  int ShapesCount() const { return settings_.ShapesCount; }
  int MaxShapeMergeLevel() const { return settings_.MaxShapeMergeLevel; }
  float DronSpawnRange() const { return settings_.DronSpawnRange; }
  float ShapeSpawnScale() const { return settings_.ShapeSpawnScale; }
  float ShapeSpawnScaleDuration() const { return settings_.ShapeSpawnScaleDuration; }
  float DroneFormationOffset() const { return settings_.DroneFormationOffset; }
  const DerivativeValue& ShapeRerollCost() const { return settings_.ShapeRerollCost; }
  int MaxBattleRounds() const { return settings_.MaxBattleRounds; }
  const DerivativeValue& PlayerXP() const { return settings_.PlayerXP; }
  Drovane::NameReader* FakeNameReader() const { return fakeNameReader_.get(); }
  Drovane::TalentsDB* TalentsDB() const { return catalogues_.TalentsDB.get(); }
  // The damage carriers the weapons fire, with their templates.
  Drovane::WeaponsDB* WeaponsDB() const { return catalogues_.WeaponsDB.get(); }
  const std::vector<std::string>& fakeNames() const { return fakeNames_; }
  // Null until the boot has set it.
  const Content::SceneContent* SceneContent() const { return sceneContent_.get(); }

  // Prepares the catalogues; expects the player record to be loaded already.
  void Init();

  void StartProcess(std::function<void()> CompleteCallback) override;
  void OnProcessComplete() override {}
  float Progress() override { return progress_; }

  // Experience needed at `level`, held at the ends of the int range; -1 means the player's
  // current level.
  int GetPlayerTargetXP(int level) const;
  // A uniformly drawn opponent name; empty (with an error) when no names were loaded.
  std::string GetRandomFakeName() const;
  // Runs `action` once after `delay` seconds of scaled time, on the registry's own routines.
  void CallAfterDelay(std::function<void()> action, float delay);

  void Awake() override;
  void OnDestroy() override;

 private:
  SOReferenceSettings settings_;
  bool recordAfterBoot_ = false;
  SOReferenceCatalogues catalogues_;
  std::shared_ptr<const Content::SceneContent> sceneContent_;
  engine::Ref<Drovane::NameReader> fakeNameReader_;
  std::vector<std::string> fakeNames_;
  float progress_ = 0.0f;
};

}  // namespace Kelvora::Helper
